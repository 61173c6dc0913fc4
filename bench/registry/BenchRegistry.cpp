// Lists every value of one key by index, as callers of RegEnumValue do, at 2,000, 4,000 and
// 8,000 values. Each doubling should about double the time of a whole listing; the last lines
// give those ratios from the medians, so a quadratic walk shows as a ratio near 4.
#include <win32/Registry.h>
#include <win32/WinError.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kSmallest = 2000;

std::vector<std::filesystem::path>& ScratchFolders()
{
    static std::vector<std::filesystem::path> folders;
    return folders;
}

// A key of `count` values in a registry folder of its own, made once per count.
HKEY KeyWithValues(int count)
{
    static std::map<int, HKEY> keys;
    if (auto found = keys.find(count); found != keys.end())
        return found->second;
    const auto folder = std::filesystem::temp_directory_path()
        / ("bench_registry-" + std::to_string(getpid()) + "-" + std::to_string(count));
    ScratchFolders().push_back(folder);
    setenv("PRAVANE_REGISTRY_DIR", folder.c_str(), 1);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Listed", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        std::abort();
    for (DWORD i = 0; i < static_cast<DWORD>(count); ++i) {
        const std::string name = "value" + std::to_string(i);
        if (RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i)
            != ERROR_SUCCESS)
            std::abort();
    }
    keys[count] = key;
    return key;
}

void ListValues(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    HKEY key = KeyWithValues(count);
    for (auto _ : state) {
        char name[32];
        DWORD index = 0;
        for (;; ++index) {
            DWORD length = sizeof name;
            if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
        }
        if (index != static_cast<DWORD>(count))
            state.SkipWithError("listing stopped early");
    }
}
BENCHMARK(ListValues)
    ->Arg(kSmallest)
    ->Arg(2 * kSmallest)
    ->Arg(4 * kSmallest)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Keeps the medians so that the doubling ratios can be printed at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                m_medians.push_back(run.GetAdjustedRealTime());
        }
    }
    void PrintRatios() const
    {
        for (size_t i = 1; i < m_medians.size(); ++i)
            std::printf("listing %d values / %d values: %.2f\n", kSmallest << i, kSmallest << (i - 1),
                m_medians[i] / m_medians[i - 1]);
    }

private:
    std::vector<double> m_medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    for (const auto& folder : ScratchFolders())
        std::filesystem::remove_all(folder);
    return 0;
}
