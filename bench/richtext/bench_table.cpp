// A table of 200 rows and 10 columns inside a flow in a view: laid out whole (every cell's lines,
// the column and row solvers, the placement) and drawn, beside a letter typed into one cell and
// taken back, each time the cell laid out again and the table re-placed around it as the cell's
// driver has it when the cell's size changes. Typing should cost the cell and one pass over the
// measured cells, not a layout of every cell.
#include <wordhost/WordHost.h>

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <pravane/gdi/Guards.h>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <string>

namespace {

constexpr int kRows = 200;
constexpr int kColumns = 10;

// The host's table with a way to forget what it solved.
class Table : public wordhost::Table {
public:
    using wordhost::Table::Table;
    void ForgetLayout()
    {
        m_pCalcWidths = FreeVector(m_pCalcWidths);
        m_pCalcHeights = FreeVector(m_pCalcHeights);
        SetLogSize(SIZE {}, 0, 1);
    }
    wordhost::Flow* Cell(int row, int column) { return static_cast<wordhost::Flow*>(GetCell(row, column)); }
};

class Document {
public:
    Document()
    {
        view.SetWindowDC(m_memory.Get());
        view.AttachWord(&flow, 0, nullptr);
        RECT area { 0, 0, 800, 600 };
        view.SetScrollRect(area);
        flow.Resize(&area, 0);
        flow.AddParagraph("A table of 200 rows:");
        table = static_cast<Table*>(flow.Append(new Table(&flow)));
        table->Fill(kRows, kColumns);
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                wordhost::Flow* cell = table->Cell(row, column);
                cell->AddParagraph();
                cell->AddText(("r" + std::to_string(row) + " c" + std::to_string(column)).c_str());
            }
        }
        typedRun = table->Cell(kRows / 2, kColumns / 2)->AddText(" typed");
        FullLayout();
    }
    ~Document() { view.DetachWord(&flow); }

    void FullLayout()
    {
        table->ForgetLayout();
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_CURRENT, nullptr, nullptr, nullptr, 1);
    }
    // One letter into the cell, its driver's re-layout and redraw, and the table's resize the
    // driver hands the cell's new size to.
    void Type(char c)
    {
        typedRun->Insert(nullptr, 1, 1, 0, &c, 1, UNDO_NONE, nullptr);
        Relayout(ACTION_CHARACTER | ACTION_INSERT, c);
    }
    void TakeBack()
    {
        typedRun->Delete(nullptr, 1, 0, 1, UNDO_NONE, nullptr);
        Relayout(ACTION_CHARACTER | ACTION_DELETE, 0);
    }

    wordhost::Flow flow;
    wordhost::View view;
    Table* table = nullptr;
    wordhost::Text* typedRun = nullptr;

private:
    void Relayout(ACTION_FLAG flags, char c)
    {
        wordhost::Flow* cell = table->Cell(kRows / 2, kColumns / 2);
        DPoint at(cell->GetContext(), cell);
        typedRun->GetContextLocation(at);
        at.SetOffset(c ? 1 : 0);
        // Quiet, so that the driver leaves the hand-over to the table to this benchmark.
        cell->Update(flags | ACTION_QUIET, REDRAW_ALL, nullptr, &at, nullptr, 1);
        table->Resize(cell);
    }

    gdi::GdiObject<HDC> m_memory { CreateCompatibleDC(nullptr) };
};

void LayOutTheWholeTable(benchmark::State& state)
{
    Document doc;
    for (auto _ : state)
        doc.FullLayout();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows * kColumns);
}

void TypeIntoOneCell(benchmark::State& state)
{
    Document doc;
    for (auto _ : state) {
        doc.Type('x');
        doc.TakeBack();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

} // namespace

BENCHMARK(LayOutTheWholeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeIntoOneCell)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
