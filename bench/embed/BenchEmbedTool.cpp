// A 50 MB stream in a compound file on disk, whole processes in one run: embedtool packing it
// and reading it back out, against copying the bytes to a plain file and reading that with dd
// (the floor); and olefile reading the stream from our file against the file gsf createole made of
// the same bytes. The figures are the children's CPU time (user and system), the median of
// several runs, and the run ends with each pair as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kStreamBytes = 50u << 20;
const char* const kPython = "/usr/bin/python3";
constexpr char kReadStream[]
    = "import sys, olefile\nolefile.OleFileIO(sys.argv[1]).openstream('Data').read()";

// The folder of the run's files, with the stream's bytes as "Data", made once.
fs::path Folder()
{
    const fs::path folder = fs::temp_directory_path() / "bench_embedtool";
    const fs::path data = folder / "Data";
    if (fs::exists(data) && fs::file_size(data) == kStreamBytes)
        return folder;
    fs::create_directories(folder);
    std::mt19937 random(20261216);
    std::vector<uint32_t> words(kStreamBytes / 4);
    for (uint32_t& word : words)
        word = random();
    std::ofstream(data, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(kStreamBytes));
    return folder;
}

std::string BinDir()
{
    return fs::canonical("/proc/self/exe").parent_path().string();
}

// Runs the program to its end in `folder`, standard output to `out` when given; its CPU seconds,
// or nothing when it cannot start or fails.
std::optional<double> RunMeasured(
    std::vector<std::string> args, const fs::path& folder, const char* out = nullptr)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (out)
        posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Each iteration runs the steps in order; its time is their CPU time together.
void Measure(
    benchmark::State& state, const std::vector<std::pair<std::vector<std::string>, const char*>>& steps)
{
    const fs::path folder = Folder();
    for (auto _ : state) {
        double total = 0;
        for (const auto& [args, out] : steps) {
            const std::optional<double> cpu = RunMeasured(args, folder, out);
            if (!cpu) {
                state.SkipWithError(("failed: " + args[0]).c_str());
                return;
            }
            total += *cpu;
        }
        state.SetIterationTime(total);
    }
}

void BM_PackCat_embedtool(benchmark::State& state)
{
    const std::string tool = BinDir() + "/embedtool";
    Measure(state,
        { { { tool, "pack", "Data", "Data", "ours.cfb" }, nullptr },
            { { tool, "cat", "ours.cfb", "Data" }, "/dev/null" } });
}

void BM_CopyRead_plain(benchmark::State& state)
{
    // dd copies through its own buffer, as embedtool does; cp and cat may have the kernel copy
    // between files without the bytes passing through the program.
    Measure(state,
        { { { "dd", "if=Data", "of=plain.bin", "bs=1M", "status=none" }, nullptr },
            { { "dd", "if=plain.bin", "bs=1M", "status=none" }, "/dev/null" } });
}

void BM_ReadStream_olefile_ours(benchmark::State& state)
{
    const std::string tool = BinDir() + "/embedtool";
    if (!RunMeasured({ tool, "pack", "Data", "Data", "ours.cfb" }, Folder())) {
        state.SkipWithError("embedtool pack failed");
        return;
    }
    Measure(state, { { { kPython, "-c", kReadStream, "ours.cfb" }, nullptr } });
}

void BM_ReadStream_olefile_gsf(benchmark::State& state)
{
    if (!RunMeasured({ "gsf", "createole", "theirs.cfb", "Data" }, Folder(), "/dev/null")) {
        state.SkipWithError("gsf createole failed");
        return;
    }
    Measure(state, { { { kPython, "-c", kReadStream, "theirs.cfb" }, nullptr } });
}

// Whole processes on a shared machine: single runs, medians of several.
void Runs(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);
}
BENCHMARK(BM_CopyRead_plain)->Apply(Runs);
BENCHMARK(BM_PackCat_embedtool)->Apply(Runs);
BENCHMARK(BM_ReadStream_olefile_gsf)->Apply(Runs);
BENCHMARK(BM_ReadStream_olefile_ours)->Apply(Runs);

// Prints the runs as usual, then each of ours as a ratio of its floor: median CPU times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_cpu[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
    }

    void PrintRatio(const std::string& ours, const std::string& floor) const
    {
        const auto a = m_cpu.find(ours), b = m_cpu.find(floor);
        if (a != m_cpu.end() && b != m_cpu.end())
            std::printf("%s takes %.2fx the CPU time of %s\n", ours.c_str(),
                Median(a->second) / Median(b->second), floor.c_str());
    }

private:
    static double Median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    std::map<std::string, std::vector<double>> m_cpu;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_PackCat_embedtool", "BM_CopyRead_plain");
    reporter.PrintRatio("BM_ReadStream_olefile_ours", "BM_ReadStream_olefile_gsf");
    benchmark::Shutdown();
    return 0;
}
