// The grid's behaviour: property changes, mouse, keys and scrolling, and the order of its
// events. A click takes the focus before anything else (a container's editor over the grid
// loses it and finishes with its cell first), then moves the current cell and raises
// RowColChange, then MouseDown.
#include "GridControl.h"

#include "GridPaint.h"

#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>

#include <algorithm>

namespace outside {
namespace {

// Turns window input and property changes into changes of the grid model, then brings the window,
// the scroll bars and the container's event sink into line with it. The model holds cells, sizes,
// current cell, selection and scroll position; this class adds the anchor that Shift and drags
// extend from, and the kind of drag under way. Most changes run inside Moving, which compares the
// model before and after and raises RowColChange on a difference. Events can run container code
// that destroys the window, so the mouse and key handlers ask IsWindow before going on.
constexpr int kWheelDelta = 120;
constexpr int kWheelRows = 3;

} // namespace

GridControl::GridControl(HWND hwnd)
    : m_hwnd(hwnd)
{
}

// A client rectangle starts at 0, 0, so right and bottom are its width and height. The rectangle
// is zeroed first, so a failing call gives an empty size.
SIZE GridControl::ClientSize() const
{
    RECT rc {};
    GetClientRect(m_hwnd, &rc);
    return { rc.right, rc.bottom };
}

// Runs the change, then compares current cell and scroll position with what they were. A change of
// the selection, a size or a text alone passes unnoticed, so callers that make one have to repaint
// themselves. The event comes last, when the model and scroll bars are settled, and goes out once
// however many steps the change took.
template <class Change>
void GridControl::Moving(Change change)
{
    const GridCell before = m_model.Current();
    const int top = m_model.TopRow(), left = m_model.LeftCol();
    change();
    if (m_model.Current() == before && m_model.TopRow() == top && m_model.LeftCol() == left)
        return;
    Invalidate();
    UpdateScrollBars();
    if (m_sink)
        m_sink->RowColChange();
}

// No erasing is asked for, which avoids flicker but means that whatever the painting leaves out
// keeps its old pixels.
void GridControl::Invalidate()
{
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

bool GridControl::SetRows(int rows)
{
    bool done = false;
    // A new row count can leave the current cell and scroll position alone, and Moving then does
    // nothing more. The bars' range and the picture still depend on the count, so both are
    // refreshed afterwards in any case.
    Moving([&] { done = m_model.SetRows(rows); });
    UpdateScrollBars();
    Invalidate();
    return done;
}

bool GridControl::SetCols(int cols)
{
    bool done = false;
    Moving([&] { done = m_model.SetCols(cols); });
    UpdateScrollBars();
    Invalidate();
    return done;
}

void GridControl::SetText(std::string text)
{
    m_model.SetText(m_model.Current(), std::move(text));
    Invalidate();
}

bool GridControl::SetRow(int row)
{
    bool done = false;
    Moving([&] {
        done = m_model.SetCurrent({ row, m_model.Current().col });
        // The anchor is read back from the model and not taken from the argument, so it matches
        // the current cell even if the model refused the row. The next Shift selection starts from
        // there.
        m_anchor = m_model.Current();
    });
    return done;
}

bool GridControl::SetCol(int col)
{
    bool done = false;
    Moving([&] {
        done = m_model.SetCurrent({ m_model.Current().row, col });
        m_anchor = m_model.Current();
    });
    return done;
}

// A new height changes how many rows fit, and with it the last possible top row. Scrolling to the
// present position with the current client size lets the model correct it, and doing so inside
// Moving reports a shift as RowColChange.
bool GridControl::SetRowHeight(int row, LONG twips)
{
    bool done = false;
    Moving([&] {
        done = m_model.SetRowHeight(row, twips);
        const SIZE client = ClientSize();
        m_model.ScrollTo(m_model.TopRow(), m_model.LeftCol(), client);
    });
    UpdateScrollBars();
    Invalidate();
    return done;
}

bool GridControl::SetColWidth(int col, LONG twips)
{
    bool done = false;
    Moving([&] {
        done = m_model.SetColWidth(col, twips);
        const SIZE client = ClientSize();
        m_model.ScrollTo(m_model.TopRow(), m_model.LeftCol(), client);
    });
    UpdateScrollBars();
    Invalidate();
    return done;
}

// The value is a set of bits, 1 for horizontal and 2 for vertical, which UpdateScrollBars tests
// one by one. Anything outside 0 to 3 is refused and leaves the old setting.
bool GridControl::SetScrollBars(LONG bars)
{
    if (bars < 0 || bars > 3)
        return false;
    m_scrollBars = static_cast<GridScrollBars>(bars);
    UpdateScrollBars();
    return true;
}

// Decides which bars are needed, shows or hides them, then corrects the scroll position for the
// room that is left and sets both ranges.
void GridControl::UpdateScrollBars()
{
    // Showing a bar resizes the client area, which comes back here through WM_SIZE.
    if (m_inScrollBars)
        return;
    m_inScrollBars = true;
    const auto allows
        = [&](GridScrollBars bar) { return (static_cast<LONG>(m_scrollBars) & static_cast<LONG>(bar)) != 0; };
    // Suppose the rows do not fit but the columns just do. The first pass shows the vertical bar,
    // which narrows the client area; the second measures again and finds that a horizontal bar is
    // now needed too.
    for (int pass = 0; pass < 2; ++pass) {
        // A second pass settles a bar that the other one's room made necessary.
        const SIZE client = ClientSize();
        const DWORD style = static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE));
        // Scrolled rows start at 1, so a last top row of 1 means that everything fits.
        const bool needV = allows(GridScrollBars::Vertical) && m_model.MaxTopRow(client.cy) > 1;
        const bool needH = allows(GridScrollBars::Horizontal) && m_model.MaxLeftCol(client.cx) > 1;
        // Called on a difference only, since each showing or hiding resizes the client area.
        if (needV != ((style & WS_VSCROLL) != 0))
            ShowScrollBar(m_hwnd, SB_VERT, needV);
        if (needH != ((style & WS_HSCROLL) != 0))
            ShowScrollBar(m_hwnd, SB_HORZ, needH);
    }
    const SIZE client = ClientSize();
    m_model.ScrollTo(m_model.TopRow(), m_model.LeftCol(), client);
    SCROLLINFO si {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Positions are rows and columns from the first scrolled one; one page is one position.
    si.nMin = 1;
    // With a page of 1 the thumb can reach nMax itself. If the last top row is 8, the positions
    // run from 1 to 8 and need no conversion to rows.
    si.nMax = m_model.MaxTopRow(client.cy);
    si.nPage = 1;
    si.nPos = m_model.TopRow();
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    si.nMax = m_model.MaxLeftCol(client.cx);
    si.nPos = m_model.LeftCol();
    SetScrollInfo(m_hwnd, SB_HORZ, &si, TRUE);
    // Cleared after SetScrollInfo, because that call can show or hide a bar too and so lead back
    // here.
    m_inScrollBars = false;
}

bool GridControl::ScrollTo(int topRow, int leftCol)
{
    const int top = m_model.TopRow(), left = m_model.LeftCol();
    m_model.ScrollTo(topRow, leftCol, ClientSize());
    return m_model.TopRow() != top || m_model.LeftCol() != left;
}

void GridControl::OnPaint()
{
    const user::PaintDC paint(m_hwnd);
    if (!paint)
        return;
    // Declared after the paint DC and so destroyed before it: the font is dealt with while the DC
    // is still valid.
    const gdi::ScopedSelect font(
        paint.Get(), m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    PaintGrid(
        paint.Get(), m_model, ClientSize(), GetFocus() == m_hwnd ? GridFocus::With : GridFocus::Without);
}

void GridControl::OnSize()
{
    UpdateScrollBars();
    Invalidate();
}

// Works out a target row or column and leaves its limits to the model: paging up by 5 from row 2
// asks for -3. Other codes, such as the one that ends a scroll, change nothing.
void GridControl::OnScroll(int bar, int code)
{
    SCROLLINFO si {};
    si.cbSize = sizeof(si);
    // SIF_ALL includes the tracking position, which comes in 32 bits here; the scroll message
    // itself carries just 16.
    si.fMask = SIF_ALL;
    GetScrollInfo(m_hwnd, bar, &si);
    const bool vertical = bar == SB_VERT;
    const int now = vertical ? m_model.TopRow() : m_model.LeftCol();
    const SIZE client = ClientSize();
    const int last = vertical ? m_model.MaxTopRow(client.cy) : m_model.MaxLeftCol(client.cx);
    // A page is what the client area shows of the scrolled cells.
    const GridView view = m_model.View(client);
    // Taking the difference keeps one row in sight: with rows 4 to 9 shown the page is 5, and
    // paging down brings row 9 to the top. At least 1, so that paging still moves when a single
    // row fits.
    const int page = std::max(1, vertical ? view.lastRow - view.firstRow : view.lastCol - view.firstCol);
    int to = now;
    switch (code) {
    case SB_LINEUP:
        to = now - 1;
        break;
    case SB_LINEDOWN:
        to = now + 1;
        break;
    case SB_PAGEUP:
        to = now - page;
        break;
    case SB_PAGEDOWN:
        to = now + page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        to = si.nTrackPos;
        break;
    case SB_TOP:
        to = 1;
        break;
    case SB_BOTTOM:
        to = last;
        break;
    default:
        return;
    }
    Moving([&] { vertical ? ScrollTo(to, m_model.LeftCol()) : ScrollTo(m_model.TopRow(), to); });
}

void GridControl::OnMouseWheel(int delta)
{
    // Turning away from the user gives a positive delta and scrolls up: 120 gives -3 rows, -240
    // gives 6. The division comes first and drops fractions, so a delta of 60 scrolls by 0.
    const int rows = -delta / kWheelDelta * kWheelRows;
    Moving([&] { ScrollTo(m_model.TopRow() + rows, m_model.LeftCol()); });
}

short GridControl::ShiftState()
{
    short shift = 0;
    // GetKeyState sets the top bit while a key is held, which makes the short negative.
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= 1;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= 2;
    if (GetKeyState(VK_MENU) < 0)
        shift |= 4;
    return shift;
}

// Leaves in m_drag what a following drag extends: cells, whole rows, whole columns or nothing.
// With Shift the anchor and the current cell stay and just the selection grows.
void GridControl::ClickCell(GridCell cell, bool extend)
{
    const int lastRow = m_model.Rows() - 1, lastCol = m_model.Cols() - 1;
    if (cell.row == 0 && cell.col == 0) {
        // The corner selects every scrolled cell.
        m_drag = Drag::None;
        if (lastRow >= 1 && lastCol >= 1) {
            m_model.SetCurrent({ 1, 1 });
            m_anchor = { 1, 1 };
            m_model.Select({ 1, 1 }, { lastRow, lastCol });
        }
        return;
    }
    if (cell.row == 0 || cell.col == 0) {
        // A fixed cell selects its column or row; with Shift, from the anchor's one to it.
        const bool column = cell.row == 0;
        m_drag = column ? Drag::Cols : Drag::Rows;
        if (column && lastRow < 1)
            return;
        if (!column && lastCol < 1)
            return;
        if (!extend) {
            // A click on the head of column 3 puts anchor and current cell at row 1, column 3. A
            // Shift click on column 5 then selects columns 3 to 5 over all scrolled rows.
            m_anchor = column ? GridCell { 1, cell.col } : GridCell { cell.row, 1 };
            m_model.SetCurrent(m_anchor);
        }
        ExtendTo(cell);
        return;
    }
    m_drag = Drag::Cells;
    if (!extend) {
        m_anchor = cell;
        m_model.SetCurrent(cell);
    }
    ExtendTo(cell);
    m_model.EnsureVisible(cell, ClientSize());
}

// Selects from the anchor to the cell in the way m_drag asks for. Rows and columns below 1 are
// raised to 1, which keeps the fixed ones out. The cell may lie before the anchor, as in a drag
// upwards. It repaints itself because Moving does not notice a changed selection.
void GridControl::ExtendTo(GridCell cell)
{
    const int lastRow = m_model.Rows() - 1, lastCol = m_model.Cols() - 1;
    switch (m_drag) {
    case Drag::Cols:
        m_model.Select({ 1, m_anchor.col }, { lastRow, std::max(1, cell.col) });
        break;
    case Drag::Rows:
        m_model.Select({ m_anchor.row, 1 }, { std::max(1, cell.row), lastCol });
        break;
    case Drag::Cells:
        m_model.Select(m_anchor, { std::max(1, cell.row), std::max(1, cell.col) });
        break;
    case Drag::None:
        return;
    }
    Invalidate();
}

void GridControl::OnButtonDown(UINT keys, POINT pt, short button)
{
    // The focus first: whatever held it finishes before the grid moves.
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    // Taking the focus runs the handlers of whoever loses it, and these may destroy the grid's
    // window.
    if (!IsWindow(m_hwnd))
        return;
    // Other buttons leave the current cell and selection alone and are just reported. A left click
    // that hits no cell still raises MouseDown.
    if (button == 1) {
        if (const std::optional<GridCell> cell = m_model.HitTest(pt, ClientSize())) {
            Moving([&] { ClickCell(*cell, (keys & MK_SHIFT) != 0); });
            if (!IsWindow(m_hwnd))
                return;
            // The capture keeps the drag going outside the window. A click on the corner leaves
            // Drag::None and takes no capture.
            if (m_drag != Drag::None)
                SetCapture(m_hwnd);
        }
    }
    if (m_sink)
        m_sink->MouseDown(button, ShiftState(), pt.x, pt.y);
}

void GridControl::OnLButtonDblClk(UINT keys, POINT pt)
{
    // Windows sends the double click in place of the second button press, so it is first handled
    // as a press; the container gets MouseDown and then DblClick.
    OnButtonDown(keys, pt, 1);
    if (IsWindow(m_hwnd) && m_sink)
        m_sink->DblClick();
}

void GridControl::OnMouseMove(UINT, POINT pt)
{
    if (m_drag == Drag::None || GetCapture() != m_hwnd)
        return;
    const SIZE client = ClientSize();
    // Past an edge the drag scrolls one cell on and selects up to the edge.
    const GridView view = m_model.View(client);
    // -1 stands for a pointer between the edges in that direction; the hit test below fills it in.
    // Otherwise the cell is the one just beyond the shown range, which EnsureVisible then scrolls
    // to.
    GridCell cell { pt.y < view.fixedHeight ? view.firstRow - 1
            : pt.y >= client.cy             ? view.lastRow + 1
                                            : -1,
        pt.x < view.fixedWidth  ? view.firstCol - 1
            : pt.x >= client.cx ? view.lastCol + 1
                                : -1 };
    // Pulled back inside so that the other direction still finds its cell: below the bottom edge
    // but over column 3, the hit gives column 3 and the row stays the one past the last shown.
    const POINT inside { std::clamp<LONG>(pt.x, view.fixedWidth, client.cx - 1),
        std::clamp<LONG>(pt.y, view.fixedHeight, client.cy - 1) };
    const std::optional<GridCell> hit = m_model.HitTest(inside, client);
    if (!hit)
        return;
    if (cell.row < 0)
        cell.row = hit->row;
    if (cell.col < 0)
        cell.col = hit->col;
    // One step past the last row or before the first comes back into range here. The inner max
    // keeps the upper limit from falling below 1 when there are fixed cells only.
    cell.row = std::clamp(cell.row, 1, std::max(1, m_model.Rows() - 1));
    cell.col = std::clamp(cell.col, 1, std::max(1, m_model.Cols() - 1));
    Moving([&] {
        ExtendTo(cell);
        m_model.EnsureVisible(cell, client);
    });
}

void GridControl::OnLButtonUp()
{
    // Cleared before the release, which sends its own message at once; a handler for it then finds
    // no drag under way.
    m_drag = Drag::None;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
}

void GridControl::OnKeyDown(int vk)
{
    const short shift = ShiftState();
    // The container hears of the key before the grid acts on it and may change the grid meanwhile,
    // so the counts and the current cell are read afterwards.
    if (m_sink)
        m_sink->KeyDown(static_cast<short>(vk), shift);
    if (!IsWindow(m_hwnd))
        return;
    const int lastRow = m_model.Rows() - 1, lastCol = m_model.Cols() - 1;
    if (lastRow < 1 || lastCol < 1)
        return;
    const SIZE client = ClientSize();
    const GridView view = m_model.View(client);
    const int pageRows = std::max(1, view.lastRow - view.firstRow);
    const bool control = (shift & 2) != 0;
    // Keys move from the selection's moving corner when Shift extends it, else from the
    // current cell.
    const GridRange& sel = m_model.Selection();
    GridCell from = m_model.Current();
    // The moving corner is the one opposite the anchor. With the anchor in row 5 and rows 2 to 5
    // selected, row 2 moves and Up goes to row 1; with the anchor in row 2, row 5 moves and Down
    // goes to row 6.
    if (shift & 1)
        from = { sel.row1 == m_anchor.row ? sel.row2 : sel.row1,
            sel.col1 == m_anchor.col ? sel.col2 : sel.col1 };
    GridCell to = from;
    switch (vk) {
    case VK_UP:
        to.row = from.row - 1;
        break;
    case VK_DOWN:
        to.row = from.row + 1;
        break;
    case VK_LEFT:
        to.col = from.col - 1;
        break;
    case VK_RIGHT:
        to.col = from.col + 1;
        break;
    case VK_PRIOR:
        to.row = from.row - pageRows;
        break;
    case VK_NEXT:
        to.row = from.row + pageRows;
        break;
    case VK_HOME:
        to = { control ? 1 : from.row, 1 };
        break;
    case VK_END:
        to = { control ? lastRow : from.row, lastCol };
        break;
    default:
        return;
    }
    to = { std::clamp(to.row, 1, lastRow), std::clamp(to.col, 1, lastCol) };
    Moving([&] {
        if (shift & 1) {
            // ExtendTo goes by m_drag and would do nothing with Drag::None, so a cell drag is set
            // for the length of the call.
            m_drag = Drag::Cells;
            ExtendTo(to);
            m_drag = Drag::None;
        } else {
            m_model.SetCurrent(to);
            m_anchor = to;
        }
        // With Shift the view follows the moving corner, not the current cell, which stays where
        // it was.
        m_model.EnsureVisible(to, client);
    });
    Invalidate();
}

void GridControl::OnFocusChange()
{
    // The painting asks GetFocus itself, so a repaint is all that a focus change needs.
    Invalidate();
}

// Just the handle is kept, so the font must live as long as the grid paints with it. Null brings
// back the stock font chosen in OnPaint.
void GridControl::SetFont(HFONT font, bool redraw)
{
    m_font = font;
    if (redraw)
        Invalidate();
}

} // namespace outside
