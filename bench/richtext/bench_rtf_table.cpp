// RTF tables of one column imported into a flow, 1,200 and 4,800 rows: the cost of a row should
// not grow with the rows before it, so the long table costs about four times the short one.
#include <wordhost/WordHost.h>

#include <pravane/kernel/Guards.h>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::string OneColumnTable(int rows)
{
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int row = 1; row <= rows; ++row)
        rtf += "\\trowd\\trgaph108\\cellx2880\\pard\\intbl Row " + std::to_string(row) + "\\cell\\row\n";
    return rtf + "\\pard After the table.\\par}";
}

void ImportOneColumnTable(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string rtf = OneColumnTable(rows);
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, rtf.size()));
    {
        const kernel::GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Get(), rtf.data(), rtf.size());
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto flow = std::make_unique<wordhost::Flow>();
        flow->AddParagraph();
        state.ResumeTiming();
        if (!flow->ImportText(block.Get(), UNDO_NONE, nullptr))
            state.SkipWithError("the table was not imported");
        state.PauseTiming();
        flow.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
    state.SetComplexityN(rows);
}

} // namespace

BENCHMARK(ImportOneColumnTable)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
