// Documents of one-column tables: tables of 1,000 rows, 1,000 / 4,000 / 16,000 cells in all, and
// tables of 1,200 rows, 4 and 16 of them. Every cell is a flow the view shows, so nothing a
// paint or a key does for one flow may walk the view's flows again. Opening (the RTF imported,
// shown in an active view over a window, laid out and painted, then closed) should cost about
// the number of cells, and a key typed after the tables with its paint the same at every size.
#include "TypingView.h"

#include <pravane/kernel/Guards.h>

#include <testkit/Input.h>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::string OneColumnTables(int tables, int rows)
{
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int table = 1; table <= tables; ++table) {
        rtf += "\\pard Table " + std::to_string(table) + ":\\par\n";
        for (int row = 1; row <= rows; ++row)
            rtf += "\\trowd\\trgaph108\\cellx2880\\pard\\intbl Row " + std::to_string(row) + "\\cell\\row\n";
    }
    return rtf + "\\pard After the tables.\\par}";
}

// The document read from its RTF and shown, the caret after the tables.
class Document {
public:
    explicit Document(const std::string& rtf)
    {
        kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, rtf.size()));
        {
            const kernel::GlobalLockGuard lock(block.Get());
            std::memcpy(lock.Get(), rtf.data(), rtf.size());
        }
        flow.AddParagraph();
        imported = flow.ImportText(block.Get(), UNDO_NONE, nullptr) != 0;
        flow.AddParagraph();
        run = flow.AddText("x");
        shown = std::make_unique<TypingView>(flow, *run);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    wordhost::Flow flow;
    wordhost::Text* run = nullptr;
    std::unique_ptr<TypingView> shown; // made after the flow, so gone before it
    bool imported = false;
};

void Describe(benchmark::State& state)
{
    state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
}

void OpenAndClose(benchmark::State& state)
{
    const std::string rtf
        = OneColumnTables(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const Document doc(rtf);
        if (!doc.imported) {
            state.SkipWithError("the tables were not imported");
            break;
        }
    }
    Describe(state);
}

void TypeAfterTheTables(benchmark::State& state)
{
    Document doc(OneColumnTables(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    const int before = doc.run->GetStrLength();
    for (auto _ : state) {
        testkit::TypeText("x");
        testkit::PumpMessages();
    }
    if (doc.run->GetStrLength() != before + static_cast<int>(state.iterations()))
        state.SkipWithError("the keys did not all go into the paragraph after the tables");
    Describe(state);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({ "tables", "rows" });
    for (const int tables : { 1, 4, 16 })
        bench->Args({ tables, 1000 });
    for (const int tables : { 4, 16 })
        bench->Args({ tables, 1200 });
}

} // namespace

BENCHMARK(OpenAndClose)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeAfterTheTables)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
