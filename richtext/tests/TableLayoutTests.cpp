// Table layout: the default cell unit measured for each view's device and zoom, and the sizes a
// host may offer for a new table.
#include "FlowDoc.h"

#include <jvword32/DTable.h>
#include <jvword32/DText.h>
#include <jvword32/DUpdateWord.h>

#include <testkit/PixelCanvas.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The test host's table with the layout's protected parts in reach.
class Table : public testhost::Table {
public:
    using DWordObject::GetDefaultUnits;
    using DWordObject::GetTextSize;
    using testhost::Table::Table;

    std::vector<int> Widths() const
    {
        return m_pCalcWidths ? std::vector<int>(m_pCalcWidths, m_pCalcWidths + m_nColumns)
                             : std::vector<int> {};
    }
    // The rows' heights, the caption's first.
    std::vector<int> Heights() const
    {
        return m_pCalcHeights ? std::vector<int>(m_pCalcHeights, m_pCalcHeights + m_nRows + 1)
                              : std::vector<int> {};
    }
    void SetWidth(int value, int unit)
    {
        m_nWidth = value;
        m_nWidthUnit = unit;
    }
    void SetHeight(int value, int unit)
    {
        m_nHeight = value;
        m_nHeightUnit = unit;
    }
    // Cells made anew, as a structural edit makes them: what was solved for the old rows goes.
    void Refill(int rows, int columns)
    {
        m_pCalcWidths = FreeVector(m_pCalcWidths);
        m_pCalcHeights = FreeVector(m_pCalcHeights);
        Fill(rows, columns);
    }
    void SetColumnWidth(int column, int width) { m_pColumnWidths[column - 1] = width; }
    void SetRowHeight(int row, int height) { m_pRowHeights[row] = height; }
    testhost::Flow* AddCaption(int below)
    {
        m_pCaption = CreateCell(1);
        m_nCaptionAlign = below ? 0 : kCaptionAbove;
        const int align = below ? 8 : 0;
        m_pCaption->SetSpecialAttr(&align, nullptr, nullptr, nullptr);
        return Flow(0, 1);
    }
    testhost::Flow* Flow(int row, int column) { return static_cast<testhost::Flow*>(GetCell(row, column)); }
    // Fills a cell with paragraphs of the unit font, one unit a byte, split at '|'.
    void Write(int row, int column, const std::string& paragraphs)
    {
        testhost::Flow* cell = Flow(row, column);
        size_t from = 0;
        for (;;) {
            const size_t bar = paragraphs.find('|', from);
            cell->AddParagraph();
            cell->AddText(paragraphs.substr(from, bar == std::string::npos ? bar : bar - from).c_str(),
                testhost::UnitFormat());
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
    }
    // The size the flow's line breaker asks for.
    SIZE Lay()
    {
        SIZE size = GetLogSize();
        CalcLogSize(nullptr, 0, 0, &size);
        return size;
    }
    RECT Rect(int row, int column)
    {
        RECT r;
        Flow(row, column)->GetRect(&r);
        return r;
    }
    RECT BorderRect(int row, int column)
    {
        RECT r;
        Flow(row, column)->GetBorderRect(&r);
        return r;
    }
};

// A flow of one paragraph holding a table, shown in a view `width` wide.
struct LayoutTableDoc : testhost::Doc {
    explicit LayoutTableDoc(int width = 400)
    {
        flow.AddParagraph("a");
        table = static_cast<Table*>(flow.Append(new Table(&flow)));
        RECT rect { 0, 0, width, 300 };
        m_view.SetScrollRect(rect);
        flow.Resize(&rect, 0);
    }
    // The unit as the engine's rule gives it: a blank of the host's default text, plus one, by its
    // line height, measured in the view's DC as it stands.
    SIZE ExpectedUnit()
    {
        testhost::Text blank(" ", &flow);
        HDC dc = flow.GetWordDC();
        DMetrics m;
        blank.GetMetrics(WP_METRICS_DIRECT, dc, flow.IsTextOutMode(), 0, &m);
        flow.ReleaseWordDC(dc);
        return SIZE { m.width + 1, m.height + m.leading };
    }
    Table* table;
};

} // namespace

TEST(TableUnits, TheUnitIsMeasuredForEachViewsZoom)
{
    LayoutTableDoc doc;
    SIZE unit;
    doc.table->GetDefaultUnits(&unit);
    const SIZE plain = doc.ExpectedUnit();
    EXPECT_GT(plain.cx, 1);
    EXPECT_GT(plain.cy, 0);
    EXPECT_EQ(unit.cx, plain.cx);
    EXPECT_EQ(unit.cy, plain.cy);

    // The same view zoomed out, three logical units to a pixel, as a preview or a printer at
    // another scale would be: the unit is measured again, not taken from the first measure.
    HDC dc = doc.m_view.GetDC();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 3, 3, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    const SIZE zoomed = doc.ExpectedUnit();
    ASSERT_TRUE(zoomed.cx != plain.cx || zoomed.cy != plain.cy);
    doc.table->GetDefaultUnits(&unit);
    EXPECT_EQ(unit.cx, zoomed.cx);
    EXPECT_EQ(unit.cy, zoomed.cy);

    SetMapMode(dc, MM_TEXT);
    doc.table->GetDefaultUnits(&unit);
    EXPECT_EQ(unit.cx, plain.cx);

    Table alone;
    alone.GetDefaultUnits(&unit);
    EXPECT_EQ(unit.cx, 0);
    EXPECT_EQ(unit.cy, 0);
}

TEST(TableUnits, TheOfferedColumnsFitTheParentWidth)
{
    struct Case {
        int units; // the parent's width in default units, plus half a unit
        int wantColumns;
    };
    const Case cases[] = { { 10, 10 }, { 49, 49 }, { 50, 50 }, { 80, 50 }, { 0, 50 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        LayoutTableDoc probe;
        SIZE unit;
        probe.table->GetDefaultUnits(&unit);
        LayoutTableDoc doc(c.units * unit.cx + unit.cx / 2);
        int rows = 0;
        int columns = 0;
        SIZE got {};
        EXPECT_EQ(doc.table->GetMaxDimensions(&rows, &columns, &got), 1);
        EXPECT_EQ(columns, c.wantColumns);
        EXPECT_EQ(rows, 100); // the platform's free memory holds far more rows
        EXPECT_EQ(got.cx, unit.cx);
        EXPECT_EQ(got.cy, unit.cy);
    }

    // Rows are worked out only together with the columns; every output may be left out.
    LayoutTableDoc doc;
    int rows = 0;
    EXPECT_EQ(doc.table->GetMaxDimensions(&rows, nullptr, nullptr), 1);
    EXPECT_EQ(rows, 100);
    EXPECT_EQ(doc.table->GetMaxDimensions(nullptr, nullptr, nullptr), 1);

    Table alone;
    int columns = 0;
    EXPECT_EQ(alone.GetMaxDimensions(&rows, &columns, nullptr), 0);
    EXPECT_EQ(rows, 100);
    EXPECT_EQ(columns, 50);
}

namespace {

struct ColumnsCase {
    int parentWidth;
    int widthUnit;
    int width;
    std::vector<int> set; // set column widths, 0 automatic
    std::vector<int> want;
};

} // namespace

TEST(TableSolver, ColumnsShareTheWidthByContentAndSetWidths)
{
    // Column 1 holds 17 units unwrapped whose widest word is 8, column 2 21 units and 10.
    const ColumnsCase cases[] = {
        { 400, DTable::kUnitAuto, 0, { 0, 0 }, { 17, 21 } }, // room for both unwrapped
        { 30, DTable::kUnitAuto, 0, { 0, 0 }, { 13, 17 } }, // slack shared: 8 + 9 * 12/20, 10 + 11 * 12/20
        { 10, DTable::kUnitAuto, 0, { 0, 0 }, { 8, 10 } }, // never below the widest word
        { 400, DTable::kUnitFixed, 60, { 0, 0 }, { 27, 33 } }, // stretched by 60/38
        { 400, DTable::kUnitFixed, 60, { 20, 0 }, { 20, 40 } }, // the automatic column takes the room
        { 400, DTable::kUnitFixed, 60, { 20, 10 }, { 40, 20 } }, // all set: scaled by 60/30
        { 400, DTable::kUnitFixed, 20, { 0, 0 }, { 9, 11 } }, // narrower than unwrapped: slack shared
        { 400, DTable::kUnitFixed, 12, { 0, 0 }, { 8, 10 } }, // narrower than the words: the minimum
        { 200, DTable::kUnitPercent, 30, { 0, 0 }, { 27, 33 } }, // 30% of 200
    };
    for (const ColumnsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << c.parentWidth << " unit " << c.widthUnit << " width "
                                        << c.width << " set " << c.set[0] << "," << c.set[1]);
        LayoutTableDoc doc(c.parentWidth);
        doc.table->Fill(1, 2);
        doc.table->Write(1, 1, "aaaaaaaa bbbbbbbb");
        doc.table->Write(1, 2, "cccccccccc dddddddddd");
        doc.table->SetWidth(c.width, c.widthUnit);
        doc.table->SetColumnWidth(1, c.set[0]);
        doc.table->SetColumnWidth(2, c.set[1]);
        const SIZE size = doc.table->Lay();
        EXPECT_EQ(doc.table->Widths(), c.want);
        EXPECT_EQ(size.cx, c.want[0] + c.want[1]); // no border, padding or spacing
    }
}

TEST(TableSolver, SetWidthsWiderThanTheTableShrinkToFit)
{
    LayoutTableDoc doc;
    doc.table->Fill(1, 2);
    doc.table->Write(1, 1, "a");
    doc.table->Write(1, 2, "b");
    doc.table->SetWidth(60, DTable::kUnitFixed);
    doc.table->SetColumnWidth(1, 80);
    doc.table->SetColumnWidth(2, 40);
    doc.table->Lay();
    EXPECT_EQ(doc.table->Widths(), (std::vector<int> { 40, 20 }));
}

TEST(TableSolver, ASpanningCellSharesWhatItLacksByTheColumnsWidths)
{
    LayoutTableDoc doc;
    doc.table->Fill(2, 2);
    doc.table->SetCellPadding(2);
    doc.table->SetCellSpacing(1); // five units between two columns
    doc.table->Write(1, 1, std::string(130, 'x'));
    doc.table->Span(1, 1, 1, 0);
    doc.table->Write(2, 1, std::string(10, 'a'));
    doc.table->Write(2, 2, std::string(20, 'b'));
    doc.table->Lay();
    // 125 wanted over 30: 10 + 95 * 10/30 and 20 + 95 * 20/30.
    EXPECT_EQ(doc.table->Widths(), (std::vector<int> { 42, 83 }));

    // Placed, the spanning cell reaches over both columns and the space between them.
    RECT parent;
    doc.table->GetParentRect(&parent);
    RECT rect { 0, 0, 0, 0 };
    ASSERT_EQ(doc.table->SetWordObjectRects(parent, &rect, 1), 1);
    const RECT spanning = doc.table->Rect(1, 1);
    EXPECT_EQ(gdi::Width(spanning), 130);
    EXPECT_EQ(doc.table->Rect(2, 2).right, spanning.right);
    EXPECT_EQ(gdi::Width(rect), 2 * 2 * 2 + 3 * 1 + 42 + 83);

    // A span past the last column is cut back to it, in the cell too.
    doc.table->Flow(1, 1)->SetSpecialAttr(nullptr, nullptr, std::array<int, 1> { 5 }.data(), nullptr);
    doc.table->Lay();
    int columnSpan = 0;
    doc.table->Flow(1, 1)->GetSpecialAttr(nullptr, nullptr, &columnSpan, nullptr);
    EXPECT_EQ(columnSpan, 1);
}

TEST(TableSolver, AWiderCaptionWidensTheColumnsToItsWidthExactly)
{
    LayoutTableDoc doc;
    doc.table->Fill(1, 2);
    doc.table->Write(1, 1, "aaaaa aaaaa"); // 11 unwrapped, 5 at least
    doc.table->Write(1, 2, "bbbbbbbbbb"); // 10
    testhost::Flow* caption = doc.table->AddCaption(0);
    caption->AddParagraph();
    caption->AddText(std::string(60, 'c').c_str(), testhost::UnitFormat());
    const SIZE size = doc.table->Lay();
    // The extra 39 goes by the columns' widths: 11 + 20 and 10 + 19.
    EXPECT_EQ(doc.table->Widths(), (std::vector<int> { 31, 29 }));
    EXPECT_EQ(size.cx, 60);
    RECT r;
    caption->GetRect(&r);
    EXPECT_EQ(gdi::Width(r), 60);
}

TEST(TableSolver, ASetTableHeightGoesToTheAutomaticRows)
{
    LayoutTableDoc doc; // 300 high
    doc.table->Fill(3, 1);
    doc.table->Write(1, 1, "a"); // one line, 10 high
    doc.table->Write(2, 1, "a|b"); // 20
    doc.table->Write(3, 1, "c");
    doc.table->SetRowHeight(3, 30);
    doc.table->SetHeight(40, DTable::kUnitPercent); // 120 of 300
    const SIZE size = doc.table->Lay();
    // 60 more: 10 + 60 * 10/30 and 20 + 60 * 20/30; the set row keeps 30.
    EXPECT_EQ(doc.table->Heights(), (std::vector<int> { 0, 30, 60, 30 }));
    EXPECT_EQ(size.cy, 120);
}

TEST(TableSolver, ColumnsAndRowsSolvedToNothingTakeNoRoom)
{
    // Column 3 and row 2 hold no cell of their own: the spans over them start in column 2 and
    // row 1.
    LayoutTableDoc doc;
    doc.table->Fill(2, 3);
    doc.table->SetCellPadding(2);
    doc.table->SetCellSpacing(1);
    doc.table->Span(1, 2, 1, 1);
    doc.table->Span(1, 1, 0, 1);
    doc.table->Write(1, 1, "aaaa");
    doc.table->Write(1, 2, "bbbbbbbb");
    doc.table->Lay();
    const std::vector<int> widths = doc.table->Widths();
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths[2], 0);
    EXPECT_EQ(doc.table->Heights()[2], 0);
    for (int w : widths)
        EXPECT_GE(w, 0);

    RECT parent;
    doc.table->GetParentRect(&parent);
    RECT rect { 0, 0, 0, 0 };
    doc.table->SetWordObjectRects(parent, &rect, 1);
    // The table ends one padding and spacing past column 2; row 1 alone makes its height.
    EXPECT_EQ(rect.right, doc.table->BorderRect(1, 2).right + 1);
    EXPECT_EQ(rect.bottom, doc.table->BorderRect(1, 2).bottom + 1);
}

TEST(TablePlacement, CellsStandInsideBorderPaddingAndSpacing)
{
    LayoutTableDoc doc;
    doc.table->Fill(2, 2);
    doc.table->SetBorder(1); // padding 2 + 1 under a border
    doc.table->SetCellPadding(2);
    doc.table->SetCellSpacing(1);
    doc.table->Write(1, 1, "a|b|c|d"); // 40 high
    doc.table->Write(1, 2, "x|y"); // 20 high
    doc.table->Write(2, 1, "p|q");
    doc.table->Write(2, 2, "r|s");
    doc.table->Lay();
    const std::vector<int> w = doc.table->Widths();
    const std::vector<int> h = doc.table->Heights();
    ASSERT_EQ(h, (std::vector<int> { 0, 40, 20 }));

    struct Case {
        int align;
        LONG wantTop; // below the row's top
    };
    const Case cases[] = { { 0, 0 }, { 0x40, 10 }, { 8, 20 } }; // top, middle, bottom
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        doc.table->Flow(1, 2)->SetSpecialAttr(&c.align, nullptr, nullptr, nullptr);
        RECT parent;
        doc.table->GetParentRect(&parent);
        RECT rect { 10, 20, 0, 0 };
        ASSERT_EQ(doc.table->SetWordObjectRects(parent, &rect, 1), 1);
        // Border 1, padding 3, spacing 1 before the first cell.
        const RECT first = doc.table->Rect(1, 1);
        EXPECT_EQ(first.left, 15);
        EXPECT_EQ(first.top, 25);
        EXPECT_EQ(doc.table->Rect(1, 2).left, 15 + w[0] + 3 + 1 + 3);
        EXPECT_EQ(doc.table->Rect(1, 2).top, 25 + c.wantTop);
        EXPECT_EQ(doc.table->Rect(2, 1).top, 25 + 40 + 3 + 1 + 3);
        const RECT frame = doc.table->BorderRect(1, 2);
        EXPECT_EQ(frame.top, 22);
        EXPECT_EQ(frame.bottom, 25 + 40 + 3);
        EXPECT_EQ(gdi::Width(rect), 2 * 1 + 2 * 2 * 3 + 3 * 1 + w[0] + w[1]);
        EXPECT_EQ(gdi::Height(rect), 2 * 1 + 2 * 2 * 3 + 3 * 1 + 40 + 20);
    }
}

TEST(TablePlacement, ACaptionBelowFollowsTheLastRowOrTheTablesTop)
{
    LayoutTableDoc doc;
    doc.table->SetCellPadding(2);
    doc.table->SetCellSpacing(1);
    testhost::Flow* caption = doc.table->AddCaption(1);
    caption->AddParagraph();
    caption->AddText("caption", testhost::UnitFormat());
    RECT parent;
    doc.table->GetParentRect(&parent);

    // No cells yet: the caption starts at the table's top, not at the flow's.
    doc.table->Lay();
    RECT rect { 10, 50, 0, 0 };
    ASSERT_EQ(doc.table->SetWordObjectRects(parent, &rect, 1), 1);
    RECT r;
    caption->GetRect(&r);
    EXPECT_EQ(r.top, 50 + 2 + 1);
    EXPECT_EQ(gdi::Height(r), 10);
    EXPECT_EQ(rect.bottom, r.bottom + 2 + 1);

    // Under the rows, a padding and a spacing below the last one.
    doc.table->Refill(1, 1);
    doc.table->Write(1, 1, "a");
    doc.table->Lay();
    rect = RECT { 10, 50, 0, 0 };
    ASSERT_EQ(doc.table->SetWordObjectRects(parent, &rect, 1), 1);
    const RECT last = doc.table->BorderRect(1, 1);
    caption->GetRect(&r);
    EXPECT_EQ(r.top, last.bottom + 1 + 2 + 1);
    EXPECT_EQ(rect.bottom, r.bottom + 2 + 1);
}

TEST(TableDrawing, TheRaisedBorderSurroundsTheCellsAndLeavesTheCaptionOut)
{
    for (const int below : { 1, 0 }) {
        SCOPED_TRACE(below ? "caption below" : "caption above");
        LayoutTableDoc doc;
        testkit::PixelCanvas canvas(400, 300);
        doc.m_view.SetWindowDC(canvas.dc());
        doc.table->Fill(2, 2);
        doc.table->SetBorder(2);
        for (int row = 1; row <= 2; ++row) {
            for (int column = 1; column <= 2; ++column)
                doc.table->Write(row, column, "cell");
        }
        testhost::Flow* caption = doc.table->AddCaption(below);
        caption->AddParagraph();
        caption->AddText("caption", testhost::UnitFormat());
        doc.flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);

        // Border 2 and padding 1 under it, no spacing: the table's corner is two pixels out
        // from the first cell's frame, its cells' frames end two pixels inside its bottom.
        const RECT first = doc.table->BorderRect(1, 1);
        const RECT last = doc.table->BorderRect(2, 2);
        const LONG left = first.left - 2;
        const LONG top = first.top - 2;
        const LONG right = last.right + 2;
        const LONG bottom = last.bottom + 2;
        const LONG middle = (left + right) / 2;
        const uint32_t light = 0xE0E0E0;
        const uint32_t dark = 0x606060;
        EXPECT_EQ(canvas.Pixel(middle, top), light);
        EXPECT_EQ(canvas.Pixel(middle, top + 1), light);
        EXPECT_EQ(canvas.Pixel(left, (top + bottom) / 2), light);
        EXPECT_EQ(canvas.Pixel(middle, bottom - 1), dark);
        EXPECT_EQ(canvas.Pixel(middle, bottom - 2), dark);
        EXPECT_EQ(canvas.Pixel(right - 1, (top + bottom) / 2), dark);
        EXPECT_EQ(doc.table->Flow(1, 1)->GetBorderType(), BORDER_3D);

        // The caption is drawn outside the border, which crosses none of its lines.
        RECT r;
        caption->GetRect(&r);
        if (below)
            EXPECT_GT(r.top, bottom);
        else
            EXPECT_LT(r.bottom, top);
        for (LONG y = r.top; y < r.bottom; ++y) {
            EXPECT_NE(canvas.Pixel(middle, y), light) << y;
            EXPECT_NE(canvas.Pixel(middle, y), dark) << y;
        }
        bool inked = false;
        for (LONG x = r.left; x < r.right; ++x)
            inked = inked || canvas.Pixel(x, r.top + testhost::kUnitAscent - 1) != 0xFFFFFF;
        EXPECT_TRUE(inked);
    }
}

TEST(TablePlacement, ACaptionWidenedWithTheTableIsMeasuredAtItsNewWidth)
{
    LayoutTableDoc doc;
    doc.table->Fill(1, 1);
    doc.table->Write(1, 1, std::string(60, 'x'));
    testhost::Flow* caption = doc.table->AddCaption(1);
    caption->AddParagraph();
    caption->AddText("a b c d e f", testhost::UnitFormat()); // wraps at the first, narrow width
    doc.table->Lay();
    RECT r;
    caption->GetRect(&r);
    EXPECT_NEAR(gdi::Width(r), 60, 1); // grown by the same on both sides, about its centre
    EXPECT_EQ(doc.table->Heights()[0], 10); // one line
}

TEST(TableDrawing, ALayoutMeasuresATableSizedByItsContentAgain)
{
    LayoutTableDoc doc;
    testkit::PixelCanvas canvas(400, 300);
    doc.m_view.SetWindowDC(canvas.dc());
    doc.table->Fill(1, 2);
    doc.table->Write(1, 1, "cell");
    doc.table->Write(1, 2, "wider cell");
    doc.flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);
    const SIZE measured = doc.table->GetLogSize();
    ASSERT_GT(measured.cx, 0);

    // A size the content does not give, then a layout: the table starts again from its cells.
    doc.table->SetLogSize(5, 5, 0, 1);
    doc.flow.GetUpdate()->InvalidateWrap();
    doc.flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);
    EXPECT_EQ(doc.table->GetLogSize().cx, measured.cx);
    EXPECT_EQ(doc.table->GetLogSize().cy, measured.cy);
}
