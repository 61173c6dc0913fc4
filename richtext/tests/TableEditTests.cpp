// Table editing with undo: the caption through the row commands, refusals, the cell limit, spans
// across inserted and deleted rows, the spans a cell may take, the attribute record's two kinds
// of undo, set widths across a column change, the roles given to new cells, and the flow's and
// the view's table commands. Every edit is undone and redone.
#include "TableEditDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testhost::Grid;
using testhost::TableDoc;

namespace {

DTableFormat FormatOf(DTable& table)
{
    void* record = table.GetAttr();
    DTableFormat f = *static_cast<DTableFormat*>(record);
    table.FreeAttr(record);
    return f;
}

// The last edit, recorded as one action, leaves `after`; undo gives `before` back, redo `after`.
void ExpectUndoRedo(TableDoc& doc, const std::string& before, const std::string& after)
{
    EXPECT_EQ(doc.Dump(), after);
    doc.history.TakeNew();
    ASSERT_NE(doc.history.Undo(doc.flow), nullptr);
    EXPECT_EQ(doc.Dump(), before);
    ASSERT_NE(doc.history.Redo(doc.flow), nullptr);
    EXPECT_EQ(doc.Dump(), after);
}

} // namespace

TEST(TableEdit, RowCommandsOnTheCaptionRowAddAndRemoveTheCaption)
{
    TableDoc doc(2, 2);
    const std::string plain = doc.Dump();
    doc.Table().MoveTo(0, 1); // before the first row: there is no caption yet
    doc.flow.InsertTableRow(UNDO_ACTION, nullptr);
    Grid& table = doc.Table();
    ASSERT_NE(table.GetCell(0, 1), nullptr);
    EXPECT_EQ(table.GetRows(), 2);
    EXPECT_EQ(table.GetCaptionAlign(), DTable::kCaptionAbove);
    const std::string captioned = doc.Dump();
    ExpectUndoRedo(doc, plain, captioned);

    table.MoveTo(0, 1); // on the caption
    EXPECT_EQ(table.Row(), 0);
    doc.flow.DeleteTableRow(UNDO_ACTION, nullptr);
    EXPECT_EQ(table.GetCell(0, 1), nullptr);
    EXPECT_EQ(table.GetRows(), 2);
    ExpectUndoRedo(doc, captioned, plain);
}

TEST(TableEdit, CommandsThatWouldBreakTheTableAreRefused)
{
    struct Case {
        const char* name;
        int rows, columns;
        void (DWord::*command)(UNDO_MODE, void**);
    } cases[] = {
        { "last row", 1, 3, &DWord::DeleteTableRow },
        { "last column", 3, 1, &DWord::DeleteTableColumn },
        { "rows without columns", 2, 0, &DWord::InsertTableRow },
        { "row past the cell limit", 50, 100, &DWord::InsertTableRow },
        { "column past the cell limit", 100, 50, &DWord::InsertTableColumn },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDoc doc(c.rows, c.columns);
        doc.Table().MoveTo(1, 1);
        const std::string before = doc.Dump();
        (doc.flow.*c.command)(UNDO_ACTION, nullptr);
        EXPECT_EQ(doc.Dump(), before);
    }
}

TEST(TableEdit, HundredColumnsTakeRowsUpToTheCellLimit)
{
    TableDoc doc(49, 100);
    doc.Table().MoveTo(1, 1);
    doc.flow.InsertTableRow(UNDO_ACTION, nullptr);
    EXPECT_EQ(doc.Table().GetRows(), 50);
    doc.flow.InsertTableRow(UNDO_ACTION, nullptr);
    EXPECT_EQ(doc.Table().GetRows(), 50);
    EXPECT_EQ(doc.UndoAll(), 2);
    EXPECT_EQ(doc.Table().GetRows(), 49);
}

TEST(TableEdit, ARowInsertedInsideASpanExtendsItOnce)
{
    TableDoc doc(3, 3);
    Grid& table = doc.Table();
    table.Span(1, 1, 1, 1); // rows 1-2, columns 1-2
    const std::string before = doc.Dump();
    table.MoveTo(2, 3);
    doc.flow.InsertTableRow(UNDO_ACTION, nullptr);
    int rowSpan = 0, columnSpan = 0;
    table.GetCell(1, 1)->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
    EXPECT_EQ(rowSpan, 2);
    EXPECT_EQ(columnSpan, 1);
    EXPECT_EQ(table.GetCell(2, 1), nullptr);
    EXPECT_EQ(table.GetCell(2, 2), nullptr);
    EXPECT_NE(table.GetCell(2, 3), nullptr);
    EXPECT_EQ(table.Row(), 3); // still on the cell it stood on
    ExpectUndoRedo(doc, before, doc.Dump());
}

TEST(TableEdit, DeletingTheTopRowOfASpanMovesTheCellDownAndKeepsIt)
{
    // The history kept, undone and dropped, or done and dropped: the moved cell is the table's
    // throughout (the sanitizer build sees any release of it).
    for (int ending = 0; ending < 3; ++ending) {
        SCOPED_TRACE(ending);
        TableDoc doc(4, 2);
        Grid& table = doc.Table();
        table.Span(1, 1, 0, 2); // rows 1-3
        DWord* spanning = table.GetCell(1, 1);
        const std::string before = doc.Dump();
        table.MoveTo(1, 2);
        doc.flow.DeleteTableRow(UNDO_ACTION, nullptr);
        EXPECT_EQ(table.GetRows(), 3);
        ASSERT_EQ(table.GetCell(1, 1), spanning);
        int rowSpan = 0;
        spanning->GetSpecialAttr(nullptr, nullptr, nullptr, &rowSpan);
        EXPECT_EQ(rowSpan, 1);
        const std::string after = doc.Dump();
        ExpectUndoRedo(doc, before, after);
        if (ending == 1)
            doc.UndoAll();
        if (ending > 0)
            doc.m_view.frames.clear();
        EXPECT_EQ(doc.Table().GetCell(1, 1), spanning);
    }
}

TEST(TableEdit, WithoutUndoAMovedCellIsKeptAndTheOthersDeleted)
{
    TableDoc doc(3, 2);
    Grid& table = doc.Table();
    table.Span(1, 1, 0, 1);
    DWord* spanning = table.GetCell(1, 1);
    table.MoveTo(1, 2);
    table.DeleteRow(UNDO_NONE, nullptr);
    EXPECT_EQ(table.GetCell(1, 1), spanning);
    EXPECT_EQ(table.GetRows(), 2);
    EXPECT_TRUE(doc.m_view.frames.empty());
}

TEST(TableEdit, ColumnsInsertedAndDeletedAcrossSpans)
{
    TableDoc doc(3, 3);
    Grid& table = doc.Table();
    table.Span(1, 1, 1, 1); // rows 1-2, columns 1-2
    DWord* spanning = table.GetCell(1, 1);
    const std::string before = doc.Dump();

    // A column inserted before column 2 falls inside the span: it widens, once.
    table.MoveTo(3, 2);
    doc.flow.InsertTableColumn(UNDO_ACTION, nullptr);
    EXPECT_EQ(table.GetColumns(), 4);
    int columnSpan = -1, rowSpan = -1;
    spanning->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
    EXPECT_EQ(columnSpan, 2);
    EXPECT_EQ(table.GetCell(2, 2), nullptr);
    EXPECT_NE(table.GetCell(3, 2), nullptr);
    EXPECT_EQ(table.Column(), 3); // still on the cell it stood on
    ExpectUndoRedo(doc, before, doc.Dump());
    doc.UndoAll();

    // Deleting the spanning cell's first column moves it right and narrows it.
    table.MoveTo(1, 1);
    doc.flow.DeleteTableColumn(UNDO_ACTION, nullptr);
    EXPECT_EQ(table.GetColumns(), 2);
    EXPECT_EQ(table.GetCell(1, 1), spanning);
    spanning->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
    EXPECT_EQ(columnSpan, 0);
    EXPECT_EQ(rowSpan, 1);
    doc.history.TakeNew();
    ASSERT_NE(doc.history.Undo(doc.flow), nullptr);
    EXPECT_EQ(doc.Dump(), before);
}

TEST(TableEdit, ACellMaySpanOnlyOverPlainCells)
{
    struct Case {
        const char* name;
        int spanRow, spanColumn, extraColumns, extraRows; // a spanning cell elsewhere
        int wantColumns, wantRows, gotColumns, gotRows;
    } cases[] = {
        { "a span below ends the area above it", 3, 1, 1, 0, 1, 2, 1, 1 },
        { "a span to the right ends the columns", 2, 2, 1, 0, 1, 2, 0, 2 },
        { "nothing in the way", 3, 3, 0, 0, 2, 2, 2, 2 },
        { "never past the table", 3, 3, 0, 0, 5, 9, 2, 2 },
        { "negative spans are none", 3, 3, 0, 0, -1, -4, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDoc doc(3, 3);
        Grid& table = doc.Table();
        table.Span(c.spanRow, c.spanColumn, c.extraColumns, c.extraRows);
        table.MoveTo(1, 1);
        int columns = c.wantColumns, rows = c.wantRows;
        table.GetCellMaxSpans(columns, rows);
        EXPECT_EQ(columns, c.gotColumns);
        EXPECT_EQ(rows, c.gotRows);
    }
}

TEST(TableEdit, SettingSpansAbsorbsCellsAndShrinkingThemMakesNewOnes)
{
    TableDoc doc(3, 3);
    Grid& table = doc.Table();
    const std::string before = doc.Dump();
    table.MoveTo(2, 2);
    table.SetCellSpans(1, 1, nullptr, UNDO_ACTION, nullptr);
    EXPECT_EQ(table.GetCell(2, 3), nullptr);
    EXPECT_EQ(table.GetCell(3, 3), nullptr);
    EXPECT_EQ(table.GetCell(3, 2), nullptr);
    const std::string spanned = doc.Dump();
    ExpectUndoRedo(doc, before, spanned);

    doc.history.TakeNew();
    table.SetCellSpans(0, 1, nullptr, UNDO_ACTION, nullptr);
    EXPECT_NE(table.GetCell(2, 3), nullptr);
    EXPECT_NE(table.GetCell(3, 3), nullptr);
    EXPECT_EQ(table.GetCell(3, 2), nullptr);
    EXPECT_EQ(doc.UndoAll(), 2);
    EXPECT_EQ(doc.Dump(), before);
}

TEST(TableEdit, SetAttrRecordsOneStepOfTheRightKind)
{
    TableDoc doc(2, 3);
    DTable* original = &doc.Table();
    const std::string before = doc.Dump();

    // Border and alignment only: the table itself changes, one step.
    DTableFormat f = FormatOf(*original);
    f.nBorder = 3;
    f.nAlign = 2;
    original->SetAttr(&f, UNDO_ACTION, nullptr);
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    EXPECT_EQ(doc.m_view.frames.back()->GetStepCount(), 1);
    EXPECT_EQ(&doc.Table(), original);
    EXPECT_EQ(doc.Table().GetBorder(), 3);
    ExpectUndoRedo(doc, before, doc.Dump());
    const std::string bordered = doc.Dump();

    // A column more: a copy takes the table's place, one step.
    f.nColumns = 4;
    doc.history.TakeNew();
    original->SetAttr(&f, UNDO_ACTION, nullptr);
    ASSERT_EQ(doc.m_view.frames.size(), 2u);
    EXPECT_EQ(doc.m_view.frames.back()->GetStepCount(), 1);
    EXPECT_NE(&doc.Table(), original);
    EXPECT_EQ(doc.Table().GetColumns(), 4);
    EXPECT_EQ(original->GetColumns(), 3);
    const std::string wider = doc.Dump();
    doc.history.TakeNew();
    ASSERT_NE(doc.history.Undo(doc.flow), nullptr);
    EXPECT_EQ(&doc.Table(), original);
    EXPECT_EQ(doc.Dump(), bordered);
    ASSERT_NE(doc.history.Redo(doc.flow), nullptr);
    EXPECT_EQ(doc.Dump(), wider);
}

TEST(TableEdit, AStructuralChangeReplacesTheTableItWasMadeOn)
{
    TableDoc doc(2, 2);
    auto* second = new Grid(&doc.flow);
    doc.flow.Append(second);
    second->Fill(1, 1);
    DTable* first = &doc.Table();
    doc.CaretOnTable(); // the caret stands on the first table
    DTableFormat f = FormatOf(*second);
    f.nRows = 3;
    second->SetAttr(&f, UNDO_ACTION, nullptr);
    EXPECT_EQ(&doc.Table(), first);
    EXPECT_EQ(first->GetRows(), 2);
    EXPECT_EQ(second->GetRows(), 1); // kept for undo; its copy has the rows
    doc.UndoAll();
    EXPECT_EQ(first->GetRows(), 2);
}

TEST(TableEdit, AFixedWidthFollowsTheColumnsOverheadAndPercentNeedsAParent)
{
    TableDoc doc(2, 3);
    Grid& table = doc.Table();
    table.SetCellPadding(2);
    table.SetCellSpacing(1);
    table.SetSizes(300, DTable::kUnitFixed);
    DTableFormat f = FormatOf(table);
    f.nColumns = 4;
    table.SetAttr(&f, UNDO_NONE, nullptr);
    EXPECT_EQ(table.Width(), 305);
    EXPECT_EQ(table.GetColumns(), 4);

    // A table in no flow has no parent width: a percent stays as it was.
    Grid alone(nullptr);
    alone.Fill(1, 2);
    alone.SetSizes(40, DTable::kUnitPercent);
    f = FormatOf(alone);
    f.nColumns = 3;
    alone.SetAttr(&f, UNDO_NONE, nullptr);
    EXPECT_EQ(alone.Width(), 40);
    EXPECT_EQ(alone.GetColumns(), 3);
}

TEST(TableEdit, NewRowsAreToldTheirRoles)
{
    TableDoc doc(4, 2);
    Grid& grid = doc.Table();
    grid.SetFooter(1);
    DTableFormat f = FormatOf(grid);
    f.nRows = 6;
    grid.roles.clear();
    grid.SetAttr(&f, UNDO_NONE, nullptr);
    EXPECT_EQ(grid.roles, (std::vector<std::string> { "B4,1", "B4,2", "F6,1", "F6,2" }));

    // A record whose header and footer would not fit in its rows is refused.
    f.nHeaderRows = 4;
    f.nFooterRows = 3;
    grid.SetAttr(&f, UNDO_NONE, nullptr);
    EXPECT_EQ(grid.GetHeaderRows(), 0);
}

TEST(TableEdit, RowsInsertedIntoAFooterAndTheirUndoKeepTheCounts)
{
    TableDoc doc(5, 1);
    Grid& table = doc.Table();
    table.SetFooter(2);
    table.RowHeights()[4] = 40; // the first footer row has a set height
    const std::string before = doc.Dump();
    table.MoveTo(5, 1);
    table.roles.clear();
    doc.flow.InsertTableRow(UNDO_ACTION, nullptr); // between the two footer rows
    EXPECT_EQ(table.GetFooterRows(), 3);
    EXPECT_EQ(table.roles, (std::vector<std::string> { "F5,1" }));
    doc.history.TakeNew();
    table.MoveTo(4, 1);
    doc.flow.DeleteTableRow(UNDO_ACTION, nullptr);
    EXPECT_EQ(table.GetFooterRows(), 2);
    EXPECT_EQ(doc.UndoAll(), 2);
    EXPECT_EQ(doc.Dump(), before);
}

TEST(TableEdit, CellAlignAndHeaderFlagsWithUndo)
{
    TableDoc doc(2, 2);
    Grid& table = doc.Table();
    table.MoveTo(2, 1);
    DWord* cell = table.GetCell(2, 1);
    const std::string before = doc.Dump();
    doc.flow.SetTableCellAlign(0x40, nullptr, UNDO_ACTION, nullptr);
    doc.flow.SetTableCellHeader(1, nullptr, UNDO_ACTION, nullptr);
    int align = 0, header = 0;
    cell->GetSpecialAttr(&align, &header, nullptr, nullptr);
    EXPECT_EQ(align, 0x40);
    EXPECT_EQ(header, 1);
    EXPECT_EQ(table.roles, (std::vector<std::string> { "H2,1" }));
    EXPECT_EQ(doc.UndoAll(), 2);
    EXPECT_EQ(doc.Dump(), before);
}

TEST(TableEdit, TheViewForwardsTableCommandsToTheFlowHoldingTheCell)
{
    TableDoc doc(2, 2);
    Grid& table = doc.Table();
    table.MoveTo(1, 1);
    doc.m_view.SetCurrentWordID(table.GetCell(1, 1));
    ASSERT_EQ(doc.m_view.GetCurrentWord(), table.GetCell(1, 1));
    doc.m_view.InsertTableColumn(UNDO_NONE, nullptr); // records an action all the same
    EXPECT_EQ(table.GetColumns(), 3);
    EXPECT_EQ(doc.m_view.frames.size(), 1u);

    // Not on a table: nothing.
    TableDoc plain(1, 1);
    plain.flow.SetCaretPosition(plain.At(1));
    plain.m_view.InsertTableRow(UNDO_NONE, nullptr);
    EXPECT_EQ(plain.Table().GetRows(), 1);
}

namespace {

// A host's table whose record carries a field of its own after the engine's.
struct TaggedFormat : DTableFormat {
    int tag;
};

class Tagged : public Grid {
public:
    using Grid::Grid;
    DPiece* Copy() const override { return new Tagged(*this); }
    void* GetAttr() override
    {
        auto* f = new TaggedFormat {};
        void* engine = DTable::GetAttr();
        *static_cast<DTableFormat*>(f) = *static_cast<DTableFormat*>(engine);
        DTable::FreeAttr(engine);
        f->tag = tag;
        return f;
    }
    void FreeAttr(void* record) override { delete static_cast<TaggedFormat*>(record); }
    void SetAttr(void* record, UNDO_MODE mode, void** out) override
    {
        DTable::SetAttr(record, mode, out);
        tag = static_cast<TaggedFormat*>(record)->tag;
    }
    int tag = 0;
};

} // namespace

TEST(TableEdit, UndoOfAttributesKeepsAHostsWholeRecord)
{
    testhost::Doc doc("ab|");
    testhost::UndoHistory history(doc.m_view);
    auto* table = new Tagged(&doc.flow);
    doc.flow.Append(table);
    table->Fill(1, 2);
    auto* f = static_cast<TaggedFormat*>(table->GetAttr());
    f->tag = 7;
    f->nBorder = 1;
    table->SetAttr(f, UNDO_ACTION, nullptr);
    table->FreeAttr(f);
    history.TakeNew();
    ASSERT_NE(history.Undo(doc.flow), nullptr);
    EXPECT_EQ(table->tag, 0);
    EXPECT_EQ(table->GetBorder(), 0);
    ASSERT_NE(history.Redo(doc.flow), nullptr);
    EXPECT_EQ(table->tag, 7);
    EXPECT_EQ(table->GetBorder(), 1);
}
