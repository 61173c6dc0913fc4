// Replace-all over a flow of 10,000 paragraphs holding 1 MB of text, one match in each paragraph
// (10,000 replacements) recorded as one undo action, beside finding every match in the same
// flow: the floor a replace-all cannot beat, since it finds them too.
#include "BenchText.h"
#include <wordhost/WordHost.h>

#include <jvword32/DFrProcess.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUndo.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// The reference host's flow with the search step a request runs opened to the benchmark.
class SearchFlow : public wordhost::Flow {
public:
    using DWord::SearchString;
};

std::unique_ptr<SearchFlow> LargeFlow()
{
    auto flow = std::make_unique<SearchFlow>();
    for (int i = 0; i < kParagraphs; ++i)
        flow->AddParagraph(ParagraphText(i).c_str());
    return flow;
}

void ReplaceAll(benchmark::State& state)
{
    std::unique_ptr<SearchFlow> done; // freed outside the figure
    for (auto _ : state) {
        state.PauseTiming();
        done.reset();
        auto flow = LargeFlow();
        DFrProcess job(0);
        job.m_fr.Flags = FR_DOWN | FR_REPLACEALL | FR_MATCHCASE;
        std::strcpy(job.m_findWhat, "words");
        std::strcpy(job.m_replaceWith, "WORDS!");
        DPoint position = flow->GetCaretPosition();
        state.ResumeTiming();
        DUndoState scope(UNDO_OR_FLOW, nullptr, "ReplaceAll", &position);
        flow->SearchString(&job, position, scope.GetMode(), scope.GetHolder());
        scope.Exit(flow.get(), 1);
        if (job.m_replaceAllCount != kParagraphs)
            state.SkipWithError("not every match was replaced");
        done = std::move(flow);
    }
    state.SetItemsProcessed(state.iterations() * kParagraphs);
}
BENCHMARK(ReplaceAll)->Unit(benchmark::kMillisecond);

void FindAll(benchmark::State& state)
{
    const auto flow = LargeFlow();
    for (auto _ : state) {
        const auto matches = flow->FindAll("words", FR_MATCHCASE);
        if (matches.size() != size_t(kParagraphs))
            state.SkipWithError("not every match was found");
        benchmark::DoNotOptimize(matches.data());
    }
    state.SetItemsProcessed(state.iterations() * kParagraphs);
}
BENCHMARK(FindAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
