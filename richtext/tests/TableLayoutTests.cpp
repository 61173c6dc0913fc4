// Table layout: the default cell unit measured for each view's device and zoom, and the sizes a
// host may offer for a new table.
#include "FlowDoc.h"

#include <jvword32/DTable.h>
#include <jvword32/DText.h>

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// The test host's table with the layout's protected parts in reach.
class Table : public testhost::Table {
public:
    using DWordObject::GetDefaultUnits;
    using testhost::Table::Table;
};

// A flow of one paragraph holding a table, shown in a view `width` wide.
struct TableDoc : testhost::Doc {
    explicit TableDoc(int width = 400)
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
    TableDoc doc;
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
        TableDoc probe;
        SIZE unit;
        probe.table->GetDefaultUnits(&unit);
        TableDoc doc(c.units * unit.cx + unit.cx / 2);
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
    TableDoc doc;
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
