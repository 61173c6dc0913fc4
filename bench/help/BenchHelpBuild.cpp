// helpbuild over a folder of generated help pages, whole process, beside the floor: parsing the
// same pages with libxml2 alone (xmllint --html --noout), in the same run. At 1,000 to 8,000
// pages in one folder, so that the sizes show whether the build grows linearly; each run
// reports the CPU time of the processes it started (cpu_ms) beside the wall time:
//  - Build: a fresh folder, no data files yet;
//  - Rebuild: the data files already there and the pages unchanged.
// The pages hold 400 words each from the american-english word list, drawn with the falling
// frequencies of real text, three keywords, a title and a see-also link; the same every run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWordsPerPage = 400;
const char* const kWordList = "/usr/share/dict/american-english";

std::string BinDir()
{
    return fs::canonical("/proc/self/exe").parent_path().string();
}

// The folder of `pages` pages (made once per size), with its pages in topics/.
std::string PagesFolder(int pages)
{
    const fs::path folder = fs::temp_directory_path() / ("bench_help-" + std::to_string(pages));
    if (fs::exists(folder / "ready"))
        return folder.string();
    fs::remove_all(folder);
    fs::create_directories(folder / "topics");
    std::vector<std::string> words;
    std::ifstream list(kWordList);
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.find('\'') == std::string::npos)
            words.push_back(line);
    }
    std::mt19937 random(1994);
    std::shuffle(words.begin(), words.end(), random);
    std::vector<double> weights(words.size());
    for (size_t i = 0; i < words.size(); ++i)
        weights[i] = 1.0 / static_cast<double>(i + 1);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    const auto name = [](int page) { return "page" + std::to_string(page) + ".htm"; };
    for (int page = 0; page < pages; ++page) {
        std::ofstream out(folder / "topics" / name(page));
        out << "<html><head><title>" << words[pick(random)] << ' ' << page << "</title>"
            << "<meta name=\"keywords\" content=\"" << words[pick(random)] << ", " << words[pick(random)]
            << ", " << words[pick(random)] << "\">"
            << "<link rel=\"see-also\" href=\"" << name((page + 1) % pages) << "\" title=\"Next\"></head>\n"
            << "<body><h1>Topic " << page << "</h1>\n<p>";
        for (int w = 0; w < kWordsPerPage; ++w)
            out << words[pick(random)] << (w % 12 == 11 ? ".\n" : " ");
        out << "</p></body></html>\n";
    }
    std::ofstream(folder / "ready") << "";
    return folder.string();
}

void RemoveDataFiles(const std::string& folder)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".tfs" || extension == ".idx" || extension == ".wls")
            fs::remove(entry.path());
    }
}

double ChildrenCpuMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the command, adding its CPU time (user and system, of it and its children) to cpu_ms.
void Run(benchmark::State& state, const std::string& command)
{
    const double before = ChildrenCpuMilliseconds();
    if (std::system(command.c_str()) != 0)
        state.SkipWithError(("failed: " + command).c_str());
    state.counters["cpu_ms"].value += ChildrenCpuMilliseconds() - before;
}

void Report(benchmark::State& state)
{
    state.counters["pages/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Build_helpbuild(benchmark::State& state)
{
    const std::string folder = PagesFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDataFiles(folder);
        state.ResumeTiming();
        Run(state, BinDir() + "/helpbuild " + folder);
    }
    Report(state);
}

void BM_Rebuild_helpbuild(benchmark::State& state)
{
    const std::string folder = PagesFolder(static_cast<int>(state.range(0)));
    if (std::system((BinDir() + "/helpbuild " + folder).c_str()) != 0)
        state.SkipWithError("the first build failed");
    for (auto _ : state)
        Run(state, BinDir() + "/helpbuild " + folder);
    Report(state);
}

void BM_Parse_xmllint(benchmark::State& state)
{
    const std::string folder = PagesFolder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Run(state, "xmllint --html --noout " + folder + "/topics/*.htm 2>/dev/null");
    Report(state);
}

// Whole processes on a shared machine: the median of several single runs.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)
        ->Arg(2000)
        ->Arg(4000)
        ->Arg(8000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(7);
    b->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Parse_xmllint)->Apply(Sizes);
BENCHMARK(BM_Build_helpbuild)->Apply(Sizes);
BENCHMARK(BM_Rebuild_helpbuild)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
