// The grid as a container drives it: made by class id, its properties by dispatch id, and its
// events (order included) through an event sink map while an editor sits over a cell.
#include "GridModel.h"
#include "GridPaint.h"

#include <pravane/gdi/Guards.h>
#include <pravane/grid/Grid.h>

#include <classlib/Afx.h>
#include <classlib/ControlHost.h>
#include <classlib/Controls.h>
#include <classlib/Wnd.h>

#include <testkit/Input.h>
#include <testkit/PixelCanvas.h>
#include <testkit/Pump.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace outside;
constexpr UINT kGridId = 1080;

// The container: a popup holding the grid and an edit that logs the cell current when it loses
// the focus, as an in-place editor commits.
class Container : public CWnd {
public:
    void OnRowColChange() { log.push_back("change " + CellName()); }
    void OnMouseDown(short button, short shift, long x, long y)
    {
        log.push_back("down " + std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(x)
            + "," + std::to_string(y));
    }
    void OnDblClick() { log.push_back("dblclick"); }
    void OnKeyDown(short key, short shift)
    {
        log.push_back("key " + std::to_string(key) + " " + std::to_string(shift));
    }

    std::string CellName()
    {
        return std::to_string(Get<SHORT>(GridDispRow)) + "," + std::to_string(Get<SHORT>(GridDispCol));
    }
    template <class T>
    T Get(DISPID dispid)
    {
        T value {};
        constexpr VARTYPE vt = sizeof(T) == 2 ? VT_I2 : VT_I4;
        grid.GetProperty(dispid, vt, &value);
        return value;
    }
    LONG GetIndexed(DISPID dispid, short index)
    {
        LONG value = 0;
        grid.InvokeHelper(
            dispid, DISPATCH_PROPERTYGET, VT_I4, &value, reinterpret_cast<const BYTE*>(VTS_I2), index);
        return value;
    }
    void PutIndexed(DISPID dispid, short index, LONG value)
    {
        grid.InvokeHelper(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
            reinterpret_cast<const BYTE*>(VTS_I2 VTS_I4), index, value);
    }
    void Put(DISPID dispid, short value) { grid.SetProperty(dispid, VT_I2, value); }
    void PutText(const char* text) { grid.SetProperty(GridDispText, VT_BSTR, text); }
    CString Text()
    {
        CString text;
        grid.GetProperty(GridDispText, VT_BSTR, &text);
        return text;
    }
    // The selection as "rows r1-r2 cols c1-c2".
    std::string Selection()
    {
        return "rows " + std::to_string(Get<SHORT>(GridDispSelStartRow)) + "-"
            + std::to_string(Get<SHORT>(GridDispSelEndRow)) + " cols "
            + std::to_string(Get<SHORT>(GridDispSelStartCol)) + "-"
            + std::to_string(Get<SHORT>(GridDispSelEndCol));
    }
    // A point inside a cell, in screen coordinates, from the grid's own geometry.
    POINT CellPoint(short row, short col)
    {
        const LONG x = GetIndexed(GridDispColPos, col) / kGridTwipsPerPixel + 3;
        const LONG y = GetIndexed(GridDispRowPos, row) / kGridTwipsPerPixel + 3;
        return testkit::ClientPoint(grid.m_hWnd, x, y);
    }

    CWnd grid;
    CEdit editor;
    std::vector<std::string> log;
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(Container, CWnd)
    ON_EVENT(Container, kGridId, GridEventRowColChange, OnRowColChange, VTS_NONE)
    ON_EVENT(Container, kGridId, GridEventMouseDown, OnMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(Container, kGridId, GridEventDblClick, OnDblClick, VTS_NONE)
    ON_EVENT(Container, kGridId, GridEventKeyDown, OnKeyDown, VTS_I2 VTS_I2)
END_EVENTSINK_MAP()

// The editor's focus loss, logged as a commit would see it.
class LoggingEdit : public CEdit {
public:
    explicit LoggingEdit(Container& owner)
        : m_owner(owner)
    {
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KILLFOCUS)
            m_owner.log.push_back("commit " + m_owner.CellName());
        return CEdit::WindowProc(message, wParam, lParam);
    }

private:
    Container& m_owner;
};

class GridTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterGridControl());
        ASSERT_TRUE(c.CreateEx(
            0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 320), nullptr, 0));
        ASSERT_TRUE(
            c.grid.CreateControl(kGridClsid, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &c, kGridId));
        c.Put(GridDispRows, 5);
        c.Put(GridDispCols, 5);
        testkit::PumpMessages();
        c.log.clear();
    }
    void TearDown() override
    {
        c.DestroyWindow();
        testkit::PumpMessages();
    }

    Container c;
};

TEST_F(GridTest, PropertiesReadBackAndMeasureInTwips)
{
    EXPECT_EQ(c.Get<SHORT>(GridDispRows), 5);
    EXPECT_EQ(c.Get<SHORT>(GridDispCols), 5);
    // Widths as the chart page sets them, whole pixels at 15 twips each.
    for (const LONG width : { 780L, 735L }) {
        SCOPED_TRACE(width);
        for (short col = 0; col < 5; ++col)
            c.PutIndexed(GridDispColWidth, col, width);
        EXPECT_EQ(c.GetIndexed(GridDispColWidth, 2), width);
        EXPECT_EQ(c.GetIndexed(GridDispColPos, 0), 0);
        EXPECT_EQ(c.GetIndexed(GridDispColPos, 3), 3 * width);
    }
    const LONG height = c.GetIndexed(GridDispRowHeight, 1);
    EXPECT_EQ(height % kGridTwipsPerPixel, 0);
    EXPECT_EQ(c.GetIndexed(GridDispRowPos, 2), 2 * height);

    // Texts belong to the current cell.
    c.Put(GridDispRow, 2);
    c.Put(GridDispCol, 3);
    c.PutText("12.50");
    c.Put(GridDispRow, 0);
    c.PutText("Label");
    EXPECT_EQ(std::string(c.Text()), "Label");
    c.Put(GridDispRow, 2);
    EXPECT_EQ(std::string(c.Text()), "12.50");

    // Kept and read back, nothing more.
    c.Put(GridDispHighLow, 1);
    EXPECT_EQ(c.Get<SHORT>(GridDispHighLow), 1);
    c.grid.SetProperty(GridDispFlag, VT_BOOL, TRUE);
    BOOL flag = FALSE;
    c.grid.GetProperty(GridDispFlag, VT_BOOL, &flag);
    EXPECT_TRUE(flag);
    c.grid.SetProperty(GridDispScrollBars, VT_I4, 2L);
    EXPECT_EQ(c.Get<LONG>(GridDispScrollBars), 2);

    // Out of range: refused, and nothing changes.
    struct Refused {
        DISPID dispid;
        short value;
    };
    for (const Refused r : { Refused { GridDispRows, 0 }, Refused { GridDispCols, 10002 },
             Refused { GridDispRow, 5 }, Refused { GridDispCol, -1 } }) {
        SCOPED_TRACE(r.dispid);
        bool thrown = false;
        try {
            c.Put(r.dispid, r.value);
        } catch (COleException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
    }
    EXPECT_EQ(c.CellName(), "2,3");
    EXPECT_EQ(c.Get<SHORT>(GridDispRows), 5);
}

TEST_F(GridTest, TheLargestTableScrollsAndPositionsFollow)
{
    c.Put(GridDispRows, kGridMaxCount);
    c.Put(GridDispCols, kGridMaxCount);
    c.Put(GridDispRow, 10000);
    c.Put(GridDispCol, 10000);
    c.PutText("last");
    EXPECT_EQ(std::string(c.Text()), "last");
    c.UpdateWindow();
    // Ctrl+End from a focused grid scrolls the last cell into view and says so once.
    c.grid.SetFocus();
    c.Put(GridDispRow, 1);
    c.Put(GridDispCol, 1);
    c.log.clear();
    testkit::PressKey(VK_END, testkit::Modifiers::Control);
    testkit::PumpMessages();
    EXPECT_EQ(c.CellName(), "10000,10000");
    ASSERT_GE(c.log.size(), 2u);
    EXPECT_EQ(c.log.back(), "change 10000,10000");
    const LONG top = c.GetIndexed(GridDispRowPos, 10000) / kGridTwipsPerPixel;
    const LONG left = c.GetIndexed(GridDispColPos, 10000) / kGridTwipsPerPixel;
    CRect client;
    c.grid.GetClientRect(&client);
    EXPECT_GT(top, 0);
    EXPECT_LE(top + c.GetIndexed(GridDispRowHeight, 10000) / kGridTwipsPerPixel, client.bottom);
    EXPECT_LE(left + c.GetIndexed(GridDispColWidth, 10000) / kGridTwipsPerPixel, client.right);
    // A row scrolled away lies above the fixed row's bottom.
    EXPECT_LT(c.GetIndexed(GridDispRowPos, 1), 0);

    // Shrinking takes the current cell along, and says so.
    c.log.clear();
    c.Put(GridDispRows, 3);
    EXPECT_EQ(c.CellName(), "2,10000");
    EXPECT_EQ(c.log, std::vector<std::string> { "change 2,10000" });
}

TEST_F(GridTest, HeaderClicksAndShiftSelect)
{
    struct Step {
        short row, col;
        testkit::Modifiers modifiers;
        const char* current;
        const char* selection;
    };
    constexpr testkit::Modifiers none = testkit::Modifiers::None, shift = testkit::Modifiers::Shift;
    const Step steps[] = {
        { 0, 2, none, "1,2", "rows 1-4 cols 2-2" }, // a column's header
        { 0, 4, shift, "1,2", "rows 1-4 cols 2-4" }, // and Shift to another's
        { 3, 0, none, "3,1", "rows 3-3 cols 1-4" }, // a row's header
        { 1, 0, shift, "3,1", "rows 1-3 cols 1-4" }, { 2, 2, none, "2,2", "rows 2-2 cols 2-2" }, // a cell
        { 4, 3, shift, "2,2", "rows 2-4 cols 2-3" },
        { 1, 1, shift, "2,2", "rows 1-2 cols 1-2" }, // back past the anchor
        { 0, 0, none, "1,1", "rows 1-4 cols 1-4" }, // the corner: everything
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.row << ',' << s.col);
        testkit::Click(testkit::MouseButton::Left, c.CellPoint(s.row, s.col), s.modifiers);
        testkit::PumpMessages();
        EXPECT_EQ(c.CellName(), s.current);
        EXPECT_EQ(c.Selection(), s.selection);
    }

    // Dragging extends from where the button went down.
    testkit::MouseDown(testkit::MouseButton::Left, c.CellPoint(1, 1));
    testkit::MouseMove(c.CellPoint(3, 2));
    testkit::MouseUp(testkit::MouseButton::Left, c.CellPoint(3, 2));
    testkit::PumpMessages();
    EXPECT_EQ(c.CellName(), "1,1");
    EXPECT_EQ(c.Selection(), "rows 1-3 cols 1-2");
}

TEST_F(GridTest, KeysMoveTheCurrentCellAndRaiseTheChange)
{
    c.grid.SetFocus();
    c.Put(GridDispRow, 2);
    c.Put(GridDispCol, 2);
    struct Press {
        int vk;
        testkit::Modifiers modifiers;
        const char* current;
        const char* selection;
    };
    constexpr testkit::Modifiers none = testkit::Modifiers::None, shift = testkit::Modifiers::Shift;
    const Press presses[] = {
        { VK_RIGHT, none, "2,3", "rows 2-2 cols 3-3" },
        { VK_DOWN, none, "3,3", "rows 3-3 cols 3-3" },
        { VK_DOWN, shift, "3,3", "rows 3-4 cols 3-3" }, // Shift extends; the current cell stays
        { VK_LEFT, shift, "3,3", "rows 3-4 cols 2-3" },
        { VK_HOME, none, "3,1", "rows 3-3 cols 1-1" },
        { VK_LEFT, none, "3,1", "rows 3-3 cols 1-1" }, // no further than the first scrolled cell
        { VK_END, none, "3,4", "rows 3-3 cols 4-4" },
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.vk);
        const std::string before = c.CellName();
        c.log.clear();
        testkit::PressKey(p.vk, p.modifiers);
        testkit::PumpMessages();
        EXPECT_EQ(c.CellName(), p.current);
        EXPECT_EQ(c.Selection(), p.selection);
        // The key is reported first (after Shift's own), then the move when the cell moved.
        const auto key = std::find_if(c.log.begin(), c.log.end(),
            [&](const std::string& e) { return e.rfind("key " + std::to_string(p.vk) + " ", 0) == 0; });
        ASSERT_NE(key, c.log.end());
        const std::vector<std::string> after(key + 1, c.log.end());
        EXPECT_EQ(after,
            before == p.current ? std::vector<std::string> {}
                                : std::vector<std::string> { std::string("change ") + p.current });
    }
}

TEST_F(GridTest, AClickCommitsTheFocusedEditorBeforeTheCellMoves)
{
    LoggingEdit editor(c);
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 50, 20), &c, 2345));
    c.Put(GridDispRow, 1);
    c.Put(GridDispCol, 1);
    editor.SetFocus();
    c.log.clear();

    testkit::Click(testkit::MouseButton::Left, c.CellPoint(3, 2));
    testkit::PumpMessages();
    ASSERT_EQ(c.log.size(), 3u);
    EXPECT_EQ(c.log[0], "commit 1,1"); // the editor still sees its own cell
    EXPECT_EQ(c.log[1], "change 3,2");
    EXPECT_EQ(c.log[2].rfind("down 1 0 ", 0), 0u);

    // A double click adds its own event after the mouse-down.
    editor.SetFocus();
    c.log.clear();
    const POINT pt = c.CellPoint(2, 2);
    testkit::Click(testkit::MouseButton::Left, pt);
    testkit::Click(testkit::MouseButton::Left, pt);
    testkit::PumpMessages();
    ASSERT_FALSE(c.log.empty());
    EXPECT_EQ(c.log.front(), "commit 3,2");
    EXPECT_EQ(c.log.back(), "dblclick");

    // Properties move the current cell with the same event; setting it again raises none.
    c.log.clear();
    c.Put(GridDispRow, 4);
    c.Put(GridDispRow, 4);
    c.Put(GridDispCol, 1);
    EXPECT_EQ(c.log, (std::vector<std::string> { "change 4,2", "change 4,1" }));
    editor.DestroyWindow();
}

// The pixels PaintGrid leaves in a client area of this size, with the dialog font.
std::vector<uint32_t> Painted(const GridModel& model, SIZE client)
{
    const testkit::PixelCanvas canvas(client.cx, client.cy);
    EXPECT_TRUE(canvas.dc());
    if (!canvas.dc())
        return {};
    const gdi::ScopedSelect font(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
    PaintGrid(canvas.dc(), model, client, GridFocus::With);
    return canvas.Pixels();
}

// How many records PaintGrid leaves in an enhanced metafile: a handful for every cell it draws.
UINT RecordsPainted(const GridModel& model, SIZE client)
{
    const HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(recorder);
    if (!recorder)
        return 0;
    SelectObject(recorder, GetStockObject(DEFAULT_GUI_FONT));
    PaintGrid(recorder, model, client, GridFocus::With);
    const HENHMETAFILE picture = CloseEnhMetaFile(recorder);
    ENHMETAHEADER header {};
    EXPECT_NE(GetEnhMetaFileHeader(picture, sizeof header, &header), 0u);
    DeleteEnhMetaFile(picture);
    return header.nRecords;
}

// Rows and columns under a pixel (hidden ones) show nothing, and painting passes over them:
// 3,000 rows by 300 columns, all but four rows and three columns of no size, draw the pixels and
// as many drawing calls as the grid of just those.
TEST(GridPaintTest, RowsAndColumnsOfNoSizePaintAsIfAbsent)
{
    constexpr SIZE kClient { 200, 120 };
    constexpr int kFirst = 150; // the first row and column with a size
    GridModel hidden;
    ASSERT_TRUE(hidden.SetRows(3000));
    ASSERT_TRUE(hidden.SetCols(300));
    for (int row = 1; row < hidden.Rows(); ++row)
        ASSERT_TRUE(hidden.SetRowHeight(row, row >= kFirst && row < kFirst + 4 ? 255 : 0));
    for (int col = 1; col < hidden.Cols(); ++col)
        ASSERT_TRUE(
            hidden.SetColWidth(col, col >= kFirst && col < kFirst + 3 ? 960 : kGridTwipsPerPixel - 1));
    GridModel plain;
    ASSERT_TRUE(plain.SetRows(5));
    ASSERT_TRUE(plain.SetCols(4));
    const auto inHidden = [&](int i) { return i == 0 ? 0 : kFirst + i - 1; };
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            const std::string text = std::to_string(row * 10 + col) + ".5";
            plain.SetText({ row, col }, text);
            hidden.SetText({ inHidden(row), inHidden(col) }, text);
        }
    }
    ASSERT_TRUE(plain.SetCurrent({ 2, 2 }));
    ASSERT_TRUE(hidden.SetCurrent({ inHidden(2), inHidden(2) }));
    plain.Select({ 1, 1 }, { 3, 2 });
    hidden.Select({ inHidden(1), inHidden(1) }, { inHidden(3), inHidden(2) });

    const std::vector<uint32_t> want = Painted(plain, kClient);
    EXPECT_TRUE(Painted(hidden, kClient) == want);
    EXPECT_EQ(RecordsPainted(hidden, kClient), RecordsPainted(plain, kClient));
    // The selection's highlight is in the picture, so a blank one cannot pass.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlightPixel
        = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
    EXPECT_NE(
        std::count_if(want.begin(), want.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == highlightPixel; }),
        0);
}

} // namespace
