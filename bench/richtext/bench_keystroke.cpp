// Typing into a laid-out flow of 10,000 paragraphs (about 1 MB of text) shown in a view over a
// window: one character typed in the middle paragraph and taken back again, each edit laid out
// and redrawn by the flow's driver, and the same keys sent through the view's window procedure.
// Beside them the floor, laying out that one paragraph alone twice, and a full layout of the flow.
// A keystroke should cost what its paragraph costs, not what the document does; so should its
// undo, timed apart from the keystroke it undoes at 10 and at 10,000 paragraphs.
#include "BenchText.h"
#include "LaidOutFlow.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kTypedAt = 40; // bytes into the middle paragraph's run

std::vector<std::string> Paragraphs(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(ParagraphText(i));
    return texts;
}

class Document : public LaidOutFlow {
public:
    explicit Document(int paragraphs = kParagraphs)
        : LaidOutFlow(Paragraphs(paragraphs), static_cast<size_t>(paragraphs / 2))
    {
    }
};

void TypeInTheMiddle(benchmark::State& state)
{
    Document doc;
    for (auto _ : state) {
        doc.Type('x', kTypedAt);
        doc.TakeBack(kTypedAt);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

void TypeThroughTheWindowProcedure(benchmark::State& state)
{
    Document doc;
    doc.Activate(kTypedAt);
    for (auto _ : state) {
        doc.Send(WM_CHAR, 'x');
        doc.Send(WM_KEYDOWN, VK_BACK);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

// One key typed as an undoable action; its undo runs untimed.
void TypeOneKey(benchmark::State& state)
{
    Document doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        doc.Type('x', kTypedAt, UNDO_ACTION);
        state.PauseTiming();
        doc.Undo();
        state.ResumeTiming();
    }
}

// The undo of one typed key, with the host's refresh; the key is typed untimed.
void UndoOneKey(benchmark::State& state)
{
    Document doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        doc.Type('x', kTypedAt, UNDO_ACTION);
        state.ResumeTiming();
        doc.Undo();
    }
}

void LayOutOneParagraphTwice(benchmark::State& state)
{
    Document doc;
    for (auto _ : state) {
        doc.LayOutEditedParagraph();
        doc.LayOutEditedParagraph();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

void LayOutTheWholeFlow(benchmark::State& state)
{
    Document doc;
    for (auto _ : state)
        doc.FullLayout();
}

} // namespace

BENCHMARK(TypeInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeThroughTheWindowProcedure)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeOneKey)->Arg(10)->Arg(kParagraphs)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoOneKey)->Arg(10)->Arg(kParagraphs)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayOutOneParagraphTwice)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayOutTheWholeFlow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
