// Painting the grid: the fixed row and column in the face colour, the selection highlighted
// but for the current cell, which carries the focus frame while the grid has the focus, and
// one-pixel lines on the right and bottom of every cell.
#include "GridPaint.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace outside {
namespace {

constexpr int kTextMargin = 2;

// One opaque output fills the cell and draws its text, clipped to the cell, after a margin.
void PaintCell(HDC hdc, const RECT& rc, int textHeight, const std::string& text, COLORREF back, COLORREF fore)
{
    SetBkColor(hdc, back);
    SetTextColor(hdc, fore);
    const int y = rc.top + std::max(0, (static_cast<int>(gdi::Height(rc)) - textHeight) / 2);
    ExtTextOutA(hdc, rc.left + kTextMargin, y, ETO_OPAQUE | ETO_CLIPPED, &rc, text.data(),
        static_cast<UINT>(std::min<size_t>(text.size(), 0x7FFF)), nullptr);
}

} // namespace

void PaintGrid(HDC hdc, const GridModel& model, SIZE client, GridFocus focus)
{
    const GridView v = model.View(client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), faceText = GetSysColor(COLOR_BTNTEXT);
    const COLORREF window = GetSysColor(COLOR_WINDOW), windowText = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const GridRange& selection = model.Selection();
    const GridCell current = model.Current();
    const gdi::ScopedSaveDC saved(hdc);
    SetBkMode(hdc, OPAQUE);
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);

    // The scrolled rows and columns with a size: rows and columns under a pixel show nothing,
    // and a view may hold thousands of them.
    const auto shown = [](int first, int last, auto&& pixels) {
        std::vector<int> indices;
        for (int i = first; i <= last; ++i)
            if (pixels(i) > 0)
                indices.push_back(i);
        return indices;
    };
    const std::vector<int> rows = shown(v.firstRow, v.lastRow, [&](int row) { return model.RowPixels(row); });
    const std::vector<int> cols = shown(v.firstCol, v.lastCol, [&](int col) { return model.ColPixels(col); });

    // Fixed cells first, then the scrolled ones clipped to their own part of the client area.
    const auto paintCell = [&](int row, int col) {
        const GridCell cell { row, col };
        const RECT rc = model.CellRect(cell);
        const RECT inner { rc.left, rc.top, std::max(rc.left, rc.right - 1),
            std::max(rc.top, rc.bottom - 1) };
        const bool fixed = row == 0 || col == 0;
        const bool selected = !fixed && selection.Contains(cell) && !(cell == current);
        PaintCell(hdc, inner, tm.tmHeight, model.Text(cell),
            fixed          ? face
                : selected ? highlight
                           : window,
            fixed          ? faceText
                : selected ? highlightText
                           : windowText);
    };
    paintCell(0, 0);
    for (int col : cols)
        paintCell(0, col);
    for (int row : rows)
        paintCell(row, 0);
    {
        const gdi::ScopedSaveDC scrolled(hdc);
        IntersectClipRect(hdc, v.fixedWidth, v.fixedHeight, client.cx, client.cy);
        for (int row : rows)
            for (int col : cols)
                paintCell(row, col);
    }

    // Grid lines, one stroke per row and column shown.
    const int right = v.lastCol >= v.firstCol ? model.CellRect({ 0, v.lastCol }).right : v.fixedWidth;
    const int bottom = v.lastRow >= v.firstRow ? model.CellRect({ v.lastRow, 0 }).bottom : v.fixedHeight;
    const gdi::ScopedSelect line(hdc, GetSysColorBrush(COLOR_BTNSHADOW));
    const auto hline = [&](int y) { PatBlt(hdc, 0, y - 1, std::min<int>(right, client.cx), 1, PATCOPY); };
    const auto vline = [&](int x) { PatBlt(hdc, x - 1, 0, 1, std::min<int>(bottom, client.cy), PATCOPY); };
    hline(v.fixedHeight);
    vline(v.fixedWidth);
    for (int row : rows)
        hline(model.CellRect({ row, 0 }).bottom);
    for (int col : cols)
        vline(model.CellRect({ 0, col }).right);

    // Beyond the last row and column: the application's background.
    const HBRUSH workspace = GetSysColorBrush(COLOR_APPWORKSPACE);
    if (right < client.cx) {
        const RECT rc { right, 0, client.cx, client.cy };
        FillRect(hdc, &rc, workspace);
    }
    if (bottom < client.cy) {
        const RECT rc { 0, bottom, std::min<LONG>(right, client.cx), client.cy };
        FillRect(hdc, &rc, workspace);
    }

    if (focus == GridFocus::With && current.row >= v.firstRow && current.row <= v.lastRow
        && current.col >= v.firstCol && current.col <= v.lastCol) {
        RECT rc = model.CellRect(current);
        rc.right -= 1;
        rc.bottom -= 1;
        IntersectClipRect(hdc, v.fixedWidth, v.fixedHeight, client.cx, client.cy);
        DrawFocusRect(hdc, &rc);
    }
}

} // namespace outside
