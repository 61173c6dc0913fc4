// Tables selected whole, by row and by column; the rectangles of rows and columns over spans; the
// cell edges the mouse may drag; edge drags that set a column width or row height; frame drags
// that resize the table with one undo step, a cancelled one changing nothing.
#include "DragWindowTest.h"
#include "FlowDoc.h"
#include <wordhost/UndoHistory.h>

#include <jvword32/DBoxTracker.h>
#include <jvword32/DSelect.h>
#include <jvword32/DTable.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>
#include <windows.h>

#include <pravane/gdi/Rects.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A table whose cells the test places itself: `cell`-sized cells side by side from (0, 0), each
// column and row set to that size, the table exactly as large as its cells.
class GridTable : public testhost::Table {
public:
    using testhost::Table::Table;
    DPiece* Copy() const override { return new GridTable(*this); }

    void Lay(int rows, int columns, SIZE cell)
    {
        Fill(rows, columns);
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= columns; ++column) {
                RECT r { (column - 1) * cell.cx, (row - 1) * cell.cy, column * cell.cx, row * cell.cy };
                GetCell(row, column)->Resize(&r, 0);
                m_pColumnWidths[column - 1] = cell.cx;
                m_pRowHeights[row] = cell.cy;
            }
        }
        SetLogSize(columns * cell.cx, rows * cell.cy, 0, 1);
    }
    // The cell at (row, column) spans `extraColumns` more columns and `extraRows` more rows; the
    // cells it covers go and it takes their place.
    void Span(int row, int column, int extraColumns, int extraRows)
    {
        DWord* cell = GetCell(row, column);
        RECT r;
        cell->GetRect(&r);
        for (int i = row; i <= row + extraRows; ++i) {
            for (int j = column; j <= column + extraColumns; ++j) {
                DWord* covered = GetCell(i, j);
                if (covered == cell)
                    continue;
                RECT c;
                covered->GetRect(&c);
                r = RECT { std::min(r.left, c.left), std::min(r.top, c.top), std::max(r.right, c.right),
                    std::max(r.bottom, c.bottom) };
                delete covered;
                SetCell(nullptr, i, j);
            }
        }
        cell->Resize(&r, 0);
        cell->SetSpecialAttr(nullptr, nullptr, &extraColumns, &extraRows);
    }
    DWord* AddCaption()
    {
        m_nCaptionAlign = kCaptionAbove;
        m_pCaption = CreateCell(1);
        return m_pCaption;
    }
    void SetUnits(int width, int height)
    {
        m_nWidthUnit = width;
        m_nHeightUnit = height;
    }
    void SetWidthValue(int width) { m_nWidth = width; }
    int WidthValue() const { return m_nWidth; }
    int ColumnWidth(int column) const { return m_pColumnWidths[column - 1]; }
    int RowHeight(int row) const { return m_pRowHeights[row]; }
    int SelectedRow() const { return m_nSelRow; }
    int SelectedColumn() const { return m_nSelColumn; }
    void MakeCurrent(int row, int column) { GetCurrentCell().SetPosition(row, column); }
};

struct TableDoc : testhost::Doc {
    TableDoc(int rows, int columns, SIZE cell = { 100, 20 })
        : Doc("ab")
    {
        table = static_cast<GridTable*>(flow.Append(new GridTable(&flow)));
        table->Lay(rows, columns, cell);
    }
    std::vector<DWord*>& MultiSelect() { return m_view.GetMultiSelect(); }
    SIZE Size() { return table->GetLogSize(); }
    GridTable* table;
};

} // namespace

TEST(TableSelection, RowsColumnsAndTheWholeTableSelectTheirCells)
{
    TableDoc doc(2, 3);
    GridTable& t = *doc.table;
    t.MakeCurrent(2, 2);
    t.SelectRow();
    EXPECT_EQ(t.SelectedRow(), 2);
    EXPECT_TRUE(t.IsSelected());
    EXPECT_EQ(doc.MultiSelect(), (std::vector<DWord*> { t.GetCell(2, 1), t.GetCell(2, 2), t.GetCell(2, 3) }));
    ASSERT_NE(doc.flow.GetSelect().GetBoxRect(), nullptr);
    EXPECT_EQ(doc.flow.GetSelect().GetFirstPoint()->GetPiece(), &t);
    // The highlight is the row's rectangle, relative to the table's.
    DPoint at = doc.flow.GetCaretPosition();
    ASSERT_TRUE(t.GetContextLocation(at));
    RECT table;
    t.GetRect(nullptr, at, &table);
    RECT row;
    t.GetRowLength(2, &row);
    EXPECT_TRUE(gdi::Equal(*doc.flow.GetSelect().GetBoxRect(), gdi::Offset(row, -table.left, -table.top)));
    EXPECT_EQ(t.GetCurrentCell().GetColumn(), 0); // no current cell while selected
    EXPECT_EQ(t.GetCurrentCell().GetRow(), 2);

    // DeSelect clears the table's state and the list; the view's selection goes with it.
    doc.flow.HideSelection();
    EXPECT_FALSE(t.IsSelected());
    EXPECT_TRUE(doc.MultiSelect().empty());

    t.MakeCurrent(1, 3);
    t.SelectColumn();
    EXPECT_EQ(t.SelectedColumn(), 3);
    EXPECT_EQ(doc.MultiSelect(), (std::vector<DWord*> { t.GetCell(1, 3), t.GetCell(2, 3) }));
    t.DeSelect();

    DWord* caption = t.AddCaption();
    t.SelectAll();
    EXPECT_TRUE(t.IsSelected());
    EXPECT_EQ(doc.MultiSelect().size(), 7u);
    EXPECT_EQ(doc.MultiSelect().front(), caption);
    t.DeSelect();
    EXPECT_FALSE(t.IsSelected());

    // The caption row of a table with a caption selects nothing.
    t.MakeCurrent(0, 1);
    t.SelectRow();
    EXPECT_FALSE(t.IsSelected());
    EXPECT_TRUE(doc.MultiSelect().empty());
}

TEST(TableSelection, KeysReplaceATableSelectedWholeAsOneActionAndBeepOverARowOrColumn)
{
    struct Key {
        UINT msg;
        WPARAM code;
        const char* content; // after the key, with the table selected whole
        const char* action;
    };
    const Key keys[] = {
        { WM_CHAR, 'x', "|abx$", "Replace" },
        { WM_KEYDOWN, VK_DELETE, "|ab$", "Replace" },
        { WM_KEYDOWN, VK_RETURN, "|ab|$", "New Paragraph" },
    };
    struct Selection {
        const char* name;
        void (DTable::*select)();
    };
    const Selection selections[] = { { "whole", &DTable::SelectAll }, { "row", &DTable::SelectRow },
        { "column", &DTable::SelectColumn } };
    for (const Selection& selection : selections) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(selection.name) + " " + key.content);
            TableDoc doc(2, 2);
            GridTable& t = *doc.table;
            testhost::UndoHistory history(doc.m_view);
            // The caret stands in a cell, as after a click there, when the table is selected.
            DWord* cell = t.GetCell(2, 1);
            t.MakeCurrent(2, 1);
            doc.m_view.SetCurrentWordID(cell);
            doc.m_view.GetCaret().AttachWord(cell);
            (t.*selection.select)();
            testkit::ClearUiLog();
            doc.m_view.GetCaret().ProcessMessages(nullptr, key.msg, key.code, 0);
            EXPECT_TRUE(cell->IsEmpty()); // nothing went into the cell under the selection
            if (selection.select != &DTable::SelectAll) {
                EXPECT_EQ(doc.Content(), "|ab#$");
                EXPECT_TRUE(history.TakeNew().empty());
                EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::Beep).size(), 1u);
                continue;
            }
            EXPECT_EQ(doc.Content(), key.content);
            EXPECT_EQ(history.TakeNew(), std::vector<std::string> { key.action });
            EXPECT_TRUE(testkit::UiLogOf(testkit::UiEventKind::Beep).empty());
            ASSERT_NE(history.Undo(doc.flow), nullptr);
            EXPECT_EQ(doc.Content(), "|ab#$");
        }
    }
}

TEST(TableSelection, RowAndColumnRectanglesReachCellsThatSpanIntoThem)
{
    // 100 x 20 cells; (1,2) spans two columns, (1,1) two rows.
    TableDoc doc(3, 3);
    GridTable& t = *doc.table;
    t.Span(1, 2, 1, 0);
    t.Span(1, 1, 0, 1);
    struct Case {
        int row;
        RECT want;
    };
    const Case rows[] = {
        { 1, { 0, 0, 300, 40 } }, // the last position is the span's own cell
        { 2, { 0, 20, 300, 40 } }, // (2,1) covered: its top and bottom come from (2,2) and (2,3)
        { 3, { 0, 40, 300, 60 } },
    };
    for (const Case& c : rows) {
        SCOPED_TRACE(c.row);
        RECT r;
        EXPECT_EQ(t.GetRowLength(c.row, &r), 300);
        EXPECT_TRUE(gdi::Equal(r, c.want));
    }
    // A row whose last position a span covers ends at that span's right edge.
    TableDoc covered(2, 2);
    covered.table->Span(1, 2, 0, 1);
    EXPECT_EQ(covered.table->GetRowLength(2, nullptr), 200);

    // A column ends at the bottom of the last row, spans reaching into it included.
    TableDoc tall(2, 1);
    tall.table->Span(1, 1, 0, 1);
    RECT column;
    EXPECT_EQ(tall.table->GetColumnHeight(1, 1, &column), 40);
    EXPECT_EQ(column.right, 100);
    TableDoc one(1, 2);
    EXPECT_EQ(one.table->GetColumnHeight(1, 2, &column), 20);
    EXPECT_EQ(column.bottom, 20);
}

TEST(TableSelection, EdgesOfAutomaticSizesNeedControlAndTheCaptionHasNone)
{
    TableDoc doc(1, 1); // the cell spans x 0..100, y 0..20
    GridTable& t = *doc.table;
    struct Case {
        int widthUnit, heightUnit;
        POINT p;
        UINT keys;
        SELECT want;
    };
    const Case cases[] = {
        { DTable::kUnitAuto, DTable::kUnitAuto, { 98, 10 }, 0, SELECT_NONE },
        { DTable::kUnitAuto, DTable::kUnitAuto, { 98, 10 }, MK_CONTROL, SELECT_RIGHT },
        { DTable::kUnitAuto, DTable::kUnitAuto, { 2, 10 }, 0, SELECT_NONE },
        { DTable::kUnitAuto, DTable::kUnitFixed, { 50, 18 }, 0, SELECT_BOTTOM },
        { DTable::kUnitFixed, DTable::kUnitAuto, { 2, 10 }, 0, SELECT_LEFT },
        { DTable::kUnitFixed, DTable::kUnitAuto, { 50, 2 }, 0, SELECT_NONE },
        { DTable::kUnitPercent, DTable::kUnitAuto, { 98, 10 }, 0, SELECT_RIGHT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " keys " << c.keys);
        t.SetUnits(c.widthUnit, c.heightUnit);
        POINT p = c.p;
        EXPECT_EQ(t.GetSelect(t.GetCell(1, 1), c.keys, &p, 0), c.want);
    }
    DWord* caption = t.AddCaption();
    RECT r { 0, -20, 100, 0 };
    caption->Resize(&r, 0);
    POINT p { 98, -10 };
    EXPECT_EQ(t.GetSelect(caption, MK_CONTROL, &p, 0), SELECT_NONE);
}

TEST(TableSelection, TheFrameOffersTheHandlesOfSetSizesOnly)
{
    TableDoc doc(1, 1);
    struct Case {
        int widthUnit, heightUnit;
        UINT want;
    };
    const Case cases[] = {
        { DTable::kUnitAuto, DTable::kUnitAuto, 1 },
        { DTable::kUnitFixed, DTable::kUnitAuto, 0x110140 },
        { DTable::kUnitAuto, DTable::kUnitPercent, 0x1100A0 },
        { DTable::kUnitPercent, DTable::kUnitFixed, 0x1101E0 },
    };
    for (const Case& c : cases) {
        doc.table->SetUnits(c.widthUnit, c.heightUnit);
        EXPECT_EQ(doc.table->CanTrackRect(), c.want);
    }
}

TEST(TableSelection, ADraggedCellEdgeSetsTheColumnOrRowAsOneAction)
{
    TableDoc doc(2, 2); // 100 x 20 cells
    GridTable& t = *doc.table;
    testhost::UndoHistory history(doc.m_view);
    DWord* cell = t.GetCell(1, 2); // border x 100..200, y 0..20
    const SIZE padding { 2, 2 };
    struct Case {
        POINT p;
        SELECT edge;
        int wantWidth, wantHeight; // of column 2 and row 1
    };
    const Case cases[] = {
        { { 250, 10 }, SELECT_RIGHT, 146, 20 }, // 250 - 100 - 2 * 2
        { { 90, 10 }, SELECT_RIGHT, 100, 20 }, // left of the cell: no width
        { { 60, 10 }, SELECT_LEFT, 136, 20 }, // 200 - 60 - 4
        { { 198, 10 }, SELECT_LEFT, 1, 20 }, // within the padding of the far edge: the narrowest width
        { { 150, 45 }, SELECT_BOTTOM, 100, 41 },
        { { 150, 5 }, SELECT_TOP, 100, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " edge " << c.edge);
        t.MakeCurrent(1, 2);
        t.ChangeSizes(cell, padding, c.p, c.edge, 0, UNDO_ACTION, nullptr);
        EXPECT_EQ(t.ColumnWidth(2), c.wantWidth);
        EXPECT_EQ(t.RowHeight(1), c.wantHeight);
        const std::vector<std::string> names = history.TakeNew();
        EXPECT_EQ(names.size(), c.wantWidth == 100 && c.wantHeight == 20 ? 0u : 1u);
        if (!names.empty()) {
            EXPECT_EQ(names[0], "Resize Column");
            t.MakeCurrent(2, 1); // undo puts the cell back before it replays
            history.Undo(doc.flow);
            EXPECT_EQ(t.ColumnWidth(2), 100);
            EXPECT_EQ(t.RowHeight(1), 20);
            EXPECT_EQ(t.GetCurrentCell().GetColumn(), 2);
            history.Redo(doc.flow);
            EXPECT_EQ(t.ColumnWidth(2), c.wantWidth);
            EXPECT_EQ(t.RowHeight(1), c.wantHeight);
            history.Undo(doc.flow);
        }
    }
    // Given a cell, SetCellSize sizes it and leaves the current cell where it was.
    t.MakeCurrent(2, 1);
    t.SetCellSize({ 70, 30 }, 0, t.GetCell(1, 2), UNDO_NONE, nullptr);
    EXPECT_EQ(t.ColumnWidth(2), 70);
    EXPECT_EQ(t.RowHeight(1), 30);
    EXPECT_EQ(t.ColumnWidth(1), 100);
    EXPECT_EQ(t.GetCurrentCell().GetRow(), 2);
    EXPECT_EQ(t.GetCurrentCell().GetColumn(), 1);
}

TEST(TableSelection, AWholeTableCellResizeGrowsTheTableAndUndoesBoth)
{
    TableDoc doc(1, 2);
    GridTable& t = *doc.table;
    t.SetUnits(DTable::kUnitFixed, DTable::kUnitAuto);
    t.SetWidthValue(200);
    testhost::UndoHistory history(doc.m_view);
    t.MakeCurrent(1, 1);
    t.SetCellSize({ 130, 20 }, 1, nullptr, UNDO_ACTION, nullptr);
    EXPECT_EQ(t.ColumnWidth(1), 130);
    EXPECT_EQ(t.WidthValue(), 230);
    EXPECT_EQ(doc.Size().cx, 230);
    EXPECT_EQ(history.TakeNew(), std::vector<std::string> { "Resize Column" });
    history.Undo(doc.flow);
    EXPECT_EQ(t.ColumnWidth(1), 100);
    EXPECT_EQ(t.WidthValue(), 200);
    EXPECT_EQ(doc.Size().cx, 200);
    history.Redo(doc.flow);
    EXPECT_EQ(t.ColumnWidth(1), 130);
    EXPECT_EQ(t.WidthValue(), 230);
    EXPECT_EQ(doc.Size().cx, 230);
}

TEST(TableSelection, AFrameDragIsOneStepThatUndoesToTheSizeBeforeIt)
{
    TableDoc doc(2, 2); // 200 x 40
    GridTable& t = *doc.table;
    t.SetUnits(DTable::kUnitFixed, DTable::kUnitFixed);
    testhost::UndoHistory history(doc.m_view);
    // The tracker reports each rectangle before the mouse moved it on, then the final one.
    t.UpdateTracking({ 10, 10, 210, 50 }, 0);
    t.UpdateTracking({ 10, 10, 240, 50 }, 0);
    t.UpdateTracking({ 10, 10, 260, 70 }, 0);
    EXPECT_EQ(doc.Size().cx, 250);
    EXPECT_TRUE(history.TakeNew().empty());
    t.UpdateTracking({ 10, 10, 290, 80 }, 1);
    EXPECT_EQ(doc.Size().cx, 280);
    EXPECT_EQ(doc.Size().cy, 70);
    EXPECT_EQ(t.WidthValue(), 280);
    EXPECT_EQ(history.TakeNew(), std::vector<std::string> { "Resize Table" });

    history.Undo(doc.flow);
    EXPECT_EQ(doc.Size().cx, 200);
    EXPECT_EQ(doc.Size().cy, 40);
    EXPECT_EQ(t.WidthValue(), 200);
    history.Redo(doc.flow); // the dragged size, not the one before the last update
    EXPECT_EQ(doc.Size().cx, 280);
    EXPECT_EQ(doc.Size().cy, 70);
    history.Undo(doc.flow);
    history.Redo(doc.flow);
    EXPECT_EQ(doc.Size().cx, 280);
}

TEST(TableSelection, ACancelledFrameDragChangesNothingAndTheNextStartsAfresh)
{
    TableDoc doc(2, 2); // 200 x 40
    GridTable& t = *doc.table;
    t.SetUnits(DTable::kUnitFixed, DTable::kUnitAuto);
    t.SetWidthValue(200);
    testhost::UndoHistory history(doc.m_view);
    t.UpdateTracking({ 0, 0, 200, 40 }, 0);
    t.UpdateTracking({ 0, 0, 260, 40 }, 0);
    EXPECT_EQ(doc.Size().cx, 260);
    // Escape: the tracker gives its rectangle back and the drag ends there.
    t.UpdateTracking({ 0, 0, 200, 40 }, 1);
    EXPECT_EQ(doc.Size().cx, 200);
    EXPECT_EQ(t.WidthValue(), 200);
    EXPECT_TRUE(history.TakeNew().empty());

    // The table changes between drags; the next drag starts from its new size.
    t.SetCellSize({ 150, 20 }, 1, t.GetCell(1, 1), UNDO_NONE, nullptr);
    ASSERT_EQ(doc.Size().cx, 250);
    t.UpdateTracking({ 0, 0, 250, 40 }, 0);
    t.UpdateTracking({ 0, 0, 300, 40 }, 1);
    EXPECT_EQ(doc.Size().cx, 300);
    EXPECT_EQ(history.TakeNew().size(), 1u);
    history.Undo(doc.flow);
    EXPECT_EQ(doc.Size().cx, 250);
}

TEST(TableSelection, APercentWidthStopsAtTheWholeParent)
{
    TableDoc doc(1, 2);
    RECT page { 0, 0, 400, 300 };
    doc.flow.Resize(&page, 0);
    GridTable& t = *doc.table;
    RECT parent;
    ASSERT_TRUE(t.GetParentRect(&parent));
    const int parentWidth = gdi::Width(parent);
    ASSERT_GT(parentWidth, 0);
    t.SetUnits(DTable::kUnitPercent, DTable::kUnitAuto);
    t.SetWidthValue(50);
    RECT rect { 0, 0, 200, 20 };
    SIZE change { parentWidth, 0 }; // wider than the parent
    EXPECT_EQ(t.ResizeTableCells(&rect, &change, 1, 1), 0);
    EXPECT_EQ(t.WidthValue(), 100);
    EXPECT_EQ(rect.right, 200); // not grown

    // Without a parent width the percentage stays as it was, never -1.
    TableDoc narrow(1, 2);
    RECT none { 0, 0, 0, 300 };
    narrow.flow.Resize(&none, 0);
    GridTable& loose = *narrow.table;
    loose.SetUnits(DTable::kUnitPercent, DTable::kUnitAuto);
    loose.SetWidthValue(40);
    change = SIZE { 10, 0 };
    EXPECT_EQ(loose.ResizeTableCells(&rect, &change, 1, 1), 1);
    EXPECT_EQ(loose.WidthValue(), 40);
}

namespace {

// A window for the frame's modal drag, focused so that Escape reaches the loop.
class TableFrameDrag : public DragWindowTest {
protected:
    POINT Screen(POINT p, int dx) { return DragWindowTest::Screen(p.x + dx, p.y); }
};

} // namespace

TEST_F(TableFrameDrag, EscapeTakesTheTableBackAndARealDragIsOneAction)
{
    TableDoc doc(2, 2); // 200 x 40
    GridTable& t = *doc.table;
    t.SetUnits(DTable::kUnitFixed, DTable::kUnitAuto);
    t.SetWidthValue(200);
    testhost::UndoHistory history(doc.m_view);
    static_cast<DBox&>(t).Select(nullptr, RECT { 0, 0, 200, 40 });
    ASSERT_NE(t.GetTracker(), nullptr);
    RECT handle;
    ASSERT_TRUE(t.GetTracker()->GetHandleRect(5, &handle)); // the right middle handle
    const POINT grab { (handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2 };

    testkit::MouseMove(Screen(grab, 30));
    testkit::MouseMove(Screen(grab, 60)); // the table follows to 230 wide
    testkit::KeyDown(VK_ESCAPE);
    EXPECT_EQ(t.Track(m_window, grab), 0);
    testkit::KeyUp(VK_ESCAPE);
    testkit::PumpMessages();
    EXPECT_EQ(doc.Size().cx, 200);
    EXPECT_EQ(t.WidthValue(), 200);
    EXPECT_TRUE(history.TakeNew().empty());

    testkit::MouseMove(Screen(grab, 40));
    testkit::MouseMove(Screen(grab, 80));
    testkit::MouseUp(testkit::MouseButton::Left, Screen(grab, 80));
    EXPECT_EQ(t.Track(m_window, grab), 1);
    EXPECT_EQ(doc.Size().cx, 280);
    EXPECT_EQ(history.TakeNew(), std::vector<std::string> { "Resize Table" });
    history.Undo(doc.flow);
    EXPECT_EQ(doc.Size().cx, 200);
    EXPECT_EQ(t.WidthValue(), 200);
}

TEST(TableSelection, ADraggedRightOrBottomEdgeSpansTheCellsItPassesAsOneAction)
{
    struct Case {
        POINT p;
        SELECT edge;
        int wantColumnSpan, wantRowSpan;
    };
    // 100 x 20 cells; the drag starts on the cell at (1, 1).
    const Case cases[] = {
        { { 250, 10 }, SELECT_RIGHT, 2, 0 }, // into the third column
        { { 150, 10 }, SELECT_RIGHT, 1, 0 },
        { { 90, 10 }, SELECT_RIGHT, 0, 0 }, // within its own column
        { { 50, 45 }, SELECT_BOTTOM, 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " edge " << c.edge);
        TableDoc doc(3, 3);
        GridTable& t = *doc.table;
        testhost::UndoHistory history(doc.m_view);
        DWord* cell = t.GetCell(1, 1);
        t.MakeCurrent(1, 1);
        t.ChangeSpans(cell, { 2, 2 }, c.p, c.edge, UNDO_ACTION, nullptr);
        int columnSpan = -1, rowSpan = -1;
        cell->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
        EXPECT_EQ(columnSpan, c.wantColumnSpan);
        EXPECT_EQ(rowSpan, c.wantRowSpan);
        EXPECT_EQ(t.GetCell(1 + c.wantRowSpan, 1 + c.wantColumnSpan) == nullptr,
            c.wantColumnSpan + c.wantRowSpan > 0);
        EXPECT_EQ(history.TakeNew(), (std::vector<std::string> { "Change Spans" }));
        history.Undo(doc.flow);
        cell->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
        EXPECT_EQ(columnSpan, 0);
        EXPECT_EQ(rowSpan, 0);
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 3; ++column)
                EXPECT_NE(t.GetCell(row, column), nullptr);
    }
}
