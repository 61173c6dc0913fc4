// Long paragraphs: the same 40,960 words laid out as 2,560 paragraphs of 16 words and as 16
// paragraphs of 2,560, and one key typed (and taken back) in the middle of a paragraph of 100
// and of 20,000 characters. Laying out text should cost what its amount costs, however it is
// cut into paragraphs, and a keystroke should not cost what its paragraph's length does.
#include "LaidOutFlow.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kWords = 40960;

// Words of varied lengths, the same on every run.
std::string Words(int first, int count)
{
    static const char* const kWordList[] = { "layout", "of", "a", "paragraph", "takes", "time", "in",
        "proportion", "to", "its", "length", "and", "never", "more", "than", "that" };
    std::string text;
    for (int i = first; i < first + count; ++i) {
        if (!text.empty())
            text += ' ';
        text += kWordList[(i * 7 + i / 16) % 16];
    }
    return text;
}

void LayOutFixedText(benchmark::State& state)
{
    const int perParagraph = static_cast<int>(state.range(0));
    std::vector<std::string> paragraphs;
    for (int first = 0; first < kWords; first += perParagraph)
        paragraphs.push_back(Words(first, perParagraph));
    LaidOutFlow doc(paragraphs, 0);
    for (auto _ : state)
        doc.FullLayout();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWords);
}

// A paragraph of `length` bytes between two short ones.
std::vector<std::string> AroundOne(int length)
{
    std::string text = Words(0, length);
    text.resize(static_cast<size_t>(length));
    return { Words(100, 16), text, Words(200, 16) };
}

void TypeInParagraph(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    LaidOutFlow doc(AroundOne(length), 1);
    const int at = length / 2;
    for (auto _ : state) {
        doc.Type('x', at);
        doc.TakeBack(at);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

} // namespace

BENCHMARK(LayOutFixedText)->Arg(16)->Arg(2560)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeInParagraph)->Arg(100)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
