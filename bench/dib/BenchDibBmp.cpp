// An 8-megapixel bitmap file read and drawn at its own size through the DIB library
// (dib_bmp_draw), whole process, beside Pillow reading the same file into an image of its own
// (python3: Image.open(file).load()), in the same run. Each side runs as a process of its own;
// the figures are the child's CPU time (user and system) and its peak memory, the median of
// several runs, and the run ends with ours as a ratio of Pillow's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 3264;
constexpr int kHeight = 2448; // 8 megapixels, as a camera of that size takes them
const char* const kPython = "/usr/bin/python3";

void PutLE(std::ofstream& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.put(static_cast<char>(value >> 8 * i));
}

// A 24-bit bottom-up bitmap file of smooth colour with noise, made once and the same every run.
std::string PictureFile()
{
    const fs::path path = fs::temp_directory_path() / "bench_dib_bmp-8mp.bmp";
    const uint32_t stride = (kWidth * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * kHeight;
    if (fs::exists(path) && fs::file_size(path) == 54 + imageSize)
        return path.string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    PutLE(out, 0x4D42, 2);
    PutLE(out, 54 + imageSize, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    for (uint32_t field : { 40u, uint32_t(kWidth), uint32_t(kHeight) })
        PutLE(out, field, 4);
    PutLE(out, 1, 2);
    PutLE(out, 24, 2);
    for (uint32_t field : { 0u, imageSize, 2835u, 2835u, 0u, 0u })
        PutLE(out, field, 4);
    std::mt19937 random(20261215);
    std::vector<char> row(stride, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned noise = random() & 15;
            row[3 * x] = static_cast<char>((x * 255 / kWidth + noise) & 0xFF);
            row[3 * x + 1] = static_cast<char>((y * 255 / kHeight + noise) & 0xFF);
            row[3 * x + 2] = static_cast<char>(((x + y) * 255 / (kWidth + kHeight)) & 0xFF);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return path.string();
}

std::string BinDir()
{
    return fs::canonical("/proc/self/exe").parent_path().string();
}

struct ProcessCost {
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

// Runs the program to its end; false when it cannot start or fails.
bool RunMeasured(std::vector<std::string> args, ProcessCost& cost)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args)
{
    ProcessCost cost;
    for (auto _ : state) {
        if (!RunMeasured(args, cost)) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(cost.cpuSeconds);
    }
    state.counters["peak_MB"] = cost.peakMegabytes;
}

void BM_ReadDraw_dib(benchmark::State& state)
{
    Measure(state, { BinDir() + "/dib_bmp_draw", PictureFile() });
}

void BM_ReadDraw_Pillow(benchmark::State& state)
{
    Measure(state,
        { kPython, "-c", "import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).load()",
            PictureFile() });
}

// Whole processes on a shared machine: single runs, medians of several.
void Runs(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(9);
}
BENCHMARK(BM_ReadDraw_Pillow)->Apply(Runs);
BENCHMARK(BM_ReadDraw_dib)->Apply(Runs);

// Prints the runs as usual, then ours as a ratio of Pillow's: the median CPU time and the median
// peak memory of the repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Figures& f = m_figures[run.run_name.function_name];
            f.cpu.push_back(run.GetAdjustedRealTime()); // the manual time: the child's CPU
            if (const auto it = run.counters.find("peak_MB"); it != run.counters.end())
                f.peak.push_back(it->second.value);
        }
    }

    void PrintRatio() const
    {
        const auto ours = m_figures.find("BM_ReadDraw_dib"), floor = m_figures.find("BM_ReadDraw_Pillow");
        if (ours == m_figures.end() || floor == m_figures.end())
            return;
        const double cpu = Median(ours->second.cpu) / Median(floor->second.cpu);
        const double peak = Median(ours->second.peak) / Median(floor->second.peak);
        std::printf(
            "BM_ReadDraw_dib takes %.2fx the CPU time and %.2fx the peak memory of BM_ReadDraw_Pillow\n", cpu,
            peak);
    }

private:
    struct Figures {
        std::vector<double> cpu;
        std::vector<double> peak;
    };
    static double Median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    std::map<std::string, Figures> m_figures;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
