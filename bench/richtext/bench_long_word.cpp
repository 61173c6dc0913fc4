// Typing one unbroken word: each key goes through the window's queue to the engine's window
// procedure of an active view, which edits, lays out and redraws, as a person's typing would. The
// word never wraps, so its one line grows with every key, and the view follows the caret along
// it. 2,000 and 8,000 keys: a key should cost the same however long the word already is, so the
// longer run should cost about four times the shorter, not sixteen.
#include "TypingView.h"

#include <testkit/Input.h>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// An empty paragraph typed into through an active view.
class Document {
public:
    Document()
    {
        flow.AddParagraph();
        run = flow.AddText("x");
        shown.emplace(flow, *run);
    }

    void Key()
    {
        testkit::TypeText("x");
        testkit::PumpMessages();
    }

    wordhost::Flow flow;
    wordhost::Text* run = nullptr;
    std::optional<TypingView> shown;
};

void TypeOneLongWord(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Document> doc;
        doc.emplace();
        state.ResumeTiming();
        for (int n = 0; n < keys; ++n)
            doc->Key();
        state.PauseTiming();
        if (doc->run->GetStrLength() != keys + 1) {
            state.SkipWithError("the keys did not all go into the one word");
            break;
        }
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["time_per_key"]
        = benchmark::Counter(static_cast<double>(keys) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(TypeOneLongWord)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
