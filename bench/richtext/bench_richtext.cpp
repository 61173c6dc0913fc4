// Builds a flow of 10,000 paragraphs holding 1 MB of text, stores it in a block document and
// reads it back into a new flow, beside the floor: the same text bytes written to a file and
// read back plainly. The ratio of the medians is what the engine costs over moving the bytes.
#include <wordhost/WordHost.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kParagraphs = 10000;
constexpr size_t kParagraphBytes = 100; // 10,000 x 100 bytes: 1 MB of text

std::string ScratchPath(const char* name)
{
    return (
        std::filesystem::temp_directory_path() / ("bench_richtext-" + std::to_string(getpid()) + "-" + name))
        .string();
}

std::vector<std::string> Paragraphs()
{
    std::vector<std::string> texts;
    for (int i = 0; i < kParagraphs; ++i) {
        std::string text = "Paragraph " + std::to_string(i) + " holds a few words of text";
        while (text.size() < kParagraphBytes)
            text += " and more";
        text.resize(kParagraphBytes);
        texts.push_back(text);
    }
    return texts;
}

void FlowBuildStoreRead(benchmark::State& state)
{
    const std::vector<std::string> texts = Paragraphs();
    const std::string path = ScratchPath("flow.wdc");
    for (auto _ : state) {
        wordhost::Flow flow;
        for (const std::string& text : texts)
            flow.AddParagraph(text.c_str());
        if (!wordhost::WriteDocument(path, flow))
            state.SkipWithError("write failed");
        wordhost::Flow read;
        if (!wordhost::ReadDocument(path, read))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read.GetContext());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kParagraphs * kParagraphBytes);
}

void PlainTextWriteRead(benchmark::State& state)
{
    const std::vector<std::string> texts = Paragraphs();
    const std::string path = ScratchPath("plain.txt");
    for (auto _ : state) {
        {
            std::ofstream out(path, std::ios::binary);
            for (const std::string& text : texts)
                out << text << '\n';
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        benchmark::DoNotOptimize(read.data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kParagraphs * kParagraphBytes);
}

} // namespace

BENCHMARK(FlowBuildStoreRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PlainTextWriteRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
