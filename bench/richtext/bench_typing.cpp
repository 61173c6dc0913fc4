// Typing 10,000 keystrokes into a 1 MB flow shown in an active view over a window: each key goes
// through the window's queue to the engine's window procedure, which edits, lays out, redraws and
// records the action, as a person's typing would. Sentences with an Enter every 80 keys go into
// the middle of 10,000 paragraphs of 100 bytes. Beside it the floor: laying out one paragraph of
// that size alone. A keystroke should cost about what its paragraph costs, not the document.
#include "BenchText.h"
#include "TypingView.h"
#include <wordhost/LayoutPaint.h>
#include <wordhost/WordHost.h>

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>

#include <pravane/gdi/Guards.h>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <optional>
#include <string>

namespace {

constexpr int kKeystrokes = 10000;
constexpr int kKeysPerParagraph = 80; // the last one an Enter
constexpr char kSentence[] = "The quick brown fox jumps over the lazy dog. ";

// The flow in an active view, the caret at the end of the middle paragraph.
class Document {
public:
    Document()
    {
        for (int i = 0; i < kParagraphs; ++i) {
            flow.AddParagraph();
            wordhost::Text* run = flow.AddText(ParagraphText(i).c_str());
            if (i == kParagraphs / 2)
                middleRun = run;
        }
        shown.emplace(flow, *middleRun);
    }

    // One keystroke: into the queue, then through the window procedure.
    void Key(int n)
    {
        if (n % kKeysPerParagraph == kKeysPerParagraph - 1) {
            testkit::PressKey(VK_RETURN);
        } else {
            const char c = kSentence[n % (sizeof kSentence - 1)];
            testkit::TypeText(std::string_view(&c, 1));
        }
        testkit::PumpMessages();
    }
    int Paragraphs()
    {
        DPoint p(flow.GetContext(), &flow);
        p.GoToHead();
        int count = 1;
        while (p.NextBreak() && !IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING))
            ++count;
        return count;
    }
    void LayOutMiddleParagraph()
    {
        DPaint paint = wordhost::LayoutPaint(flow, shown->View().GetDC());
        DPoint at(flow.GetContext(), &flow);
        middleRun->GetContextLocation(at);
        flow.GetUpdate()->Wrap(ACTION_CHARACTER, &paint, &at, 1, 0);
        shown->View().ReleaseDC(paint.dc);
    }

    wordhost::Flow flow;
    wordhost::Text* middleRun = nullptr;
    std::optional<TypingView> shown;
};

void TypeTenThousandKeys(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Document> doc;
        doc.emplace();
        state.ResumeTiming();
        for (int n = 0; n < kKeystrokes; ++n)
            doc->Key(n);
        state.PauseTiming();
        if (doc->Paragraphs() != kParagraphs + kKeystrokes / kKeysPerParagraph) {
            state.SkipWithError("the keys did not split paragraphs as typed");
            break;
        }
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["keys_per_second"]
        = benchmark::Counter(static_cast<double>(kKeystrokes) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
    state.counters["time_per_key"]
        = benchmark::Counter(static_cast<double>(kKeystrokes) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LayOutOneParagraph(benchmark::State& state)
{
    Document doc;
    for (auto _ : state)
        doc.LayOutMiddleParagraph();
}

} // namespace

BENCHMARK(TypeTenThousandKeys)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LayOutOneParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
