// Edits that reach over a whole document, through the window's queue to an active view as a
// person's keys would: Select all (Ctrl+Home, Ctrl+Shift+End) and Delete over 10,000, 20,000 and
// 40,000 paragraphs, and the undo of it; Ctrl+Shift+End over one paragraph of 1,000, 2,000 and
// 4,000 lines ended by line breaks (as a text file imports), and a key typed at its end. Each
// should cost about the paragraphs or lines it touches: four times the size about four times the
// cost, and the key about the same at every size.
#include "TypingView.h"

#include <wordhost/UndoHistory.h>

#include <testkit/Input.h>
#include <testkit/Keyboard.h>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

// A flow of `paragraphs` paragraphs, or of one paragraph of `lines` lines, shown in an active
// view with the caret at the end of the first run.
class Document {
public:
    // `paragraphs` paragraphs of one line each, each of `lines` more lines after line breaks.
    Document(int paragraphs, int lines)
    {
        wordhost::Text* first = nullptr;
        for (int p = 0; p < paragraphs; ++p) {
            flow.AddParagraph();
            m_last = flow.AddText(("Paragraph " + std::to_string(p) + " of a long document.").c_str());
            first = first ? first : m_last;
            for (int line = 0; line < lines; ++line) {
                flow.Append(new wordhost::LineBreak);
                m_last = flow.AddText(("Line " + std::to_string(line) + " of a plain text file.").c_str());
            }
        }
        shown.emplace(flow, *first);
        history.emplace(shown->View());
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void Press(int key, testkit::Modifiers modifiers = testkit::Modifiers::None)
    {
        testkit::PressKey(key, modifiers);
        testkit::PumpMessages();
    }
    int RunLength() const { return m_last->GetStrLength(); }

    wordhost::Flow flow;
    std::optional<TypingView> shown; // made after the flow, so gone before it
    std::optional<wordhost::UndoHistory> history;

private:
    wordhost::Text* m_last = nullptr;
};

void Describe(benchmark::State& state, const char* what)
{
    state.counters[what] = static_cast<double>(state.range(0));
}

void SelectAllAndDelete(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Document> doc;
        doc.emplace(static_cast<int>(state.range(0)), 0);
        doc->Press(VK_HOME, testkit::Modifiers::Control);
        state.ResumeTiming();
        doc->Press(VK_END, testkit::Modifiers::Control | testkit::Modifiers::Shift);
        doc->Press(VK_DELETE);
        state.PauseTiming();
        if (doc->history->TakeNew().size() != 1)
            state.SkipWithError("the delete was not one action");
        doc.reset();
        testkit::ResetKeyboard();
        state.ResumeTiming();
    }
    Describe(state, "paragraphs");
}

void UndoTheDelete(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Document> doc;
        doc.emplace(static_cast<int>(state.range(0)), 0);
        doc->Press(VK_HOME, testkit::Modifiers::Control);
        doc->Press(VK_END, testkit::Modifiers::Control | testkit::Modifiers::Shift);
        doc->Press(VK_DELETE);
        doc->history->TakeNew();
        state.ResumeTiming();
        const bool undone = doc->history->Undo(doc->flow) != nullptr;
        testkit::PumpMessages();
        state.PauseTiming();
        if (!undone)
            state.SkipWithError("nothing to undo");
        doc.reset();
        testkit::ResetKeyboard();
        state.ResumeTiming();
    }
    Describe(state, "paragraphs");
}

void SelectToTheEnd(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Document> doc;
        doc.emplace(1, static_cast<int>(state.range(0)));
        doc->Press(VK_HOME, testkit::Modifiers::Control);
        state.ResumeTiming();
        doc->Press(VK_END, testkit::Modifiers::Control | testkit::Modifiers::Shift);
        state.PauseTiming();
        doc.reset();
        testkit::ResetKeyboard();
        state.ResumeTiming();
    }
    Describe(state, "lines");
}

void KeyAtTheEnd(benchmark::State& state)
{
    std::optional<Document> doc;
    doc.emplace(1, static_cast<int>(state.range(0)));
    doc->Press(VK_END, testkit::Modifiers::Control);
    const int before = doc->RunLength();
    for (auto _ : state) {
        testkit::TypeText("x");
        testkit::PumpMessages();
    }
    if (doc->RunLength() != before + static_cast<int>(state.iterations()))
        state.SkipWithError("the keys did not all go to the end of the paragraph");
    doc.reset();
    testkit::ResetKeyboard();
    Describe(state, "lines");
}

} // namespace

BENCHMARK(SelectAllAndDelete)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(UndoTheDelete)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SelectToTheEnd)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyAtTheEnd)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
