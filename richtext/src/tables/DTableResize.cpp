// Tables: sizes changed with the mouse. A dragged cell edge sets a column width or row height
// (or widens a span); a dragged frame resizes the whole table, with one undo step per drag.
#include <jvword32/DTable.h>

#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include "TableLayout.h"
#include "TableSizeSteps.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The frame drag in progress: one at a time, on the user-interface thread.
struct FrameDrag {
    bool starting = true; // the next update begins a drag
    SIZE start {}; // the table's logical size when the drag began
    SIZE startTracked {}; // the tracked rectangle's device size then
};
FrameDrag frameDrag;

SIZE SizeOf(const RECT& r)
{
    return SIZE { r.right - r.left, r.bottom - r.top };
}

bool Equal(SIZE a, SIZE b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

// `value` as a percent of `whole`; -1 when there is nothing to measure against.
int Percent(int value, int whole)
{
    return whole ? MulDiv(value, 100, std::abs(whole)) : -1;
}

} // namespace

UINT DTable::CanTrackRect()
{
    if (m_nWidthUnit == kUnitAuto && m_nHeightUnit == kUnitAuto)
        return 1;
    // A solid outline with the handles outside; a set size is dragged along its own axis only.
    UINT mask = 0x110000;
    if (m_nWidthUnit != kUnitAuto)
        mask |= 0x140; // the left and right middle handles
    if (m_nHeightUnit != kUnitAuto)
        mask |= 0xA0; // the top and bottom middle handles
    return mask;
}

SIZE DTable::GetCellSize(int row, int column)
{
    const DTableIterator& current = GetCurrentCell();
    if (row == -1)
        row = current.GetRow();
    if (column == -1)
        column = current.GetColumn() - 1;
    if (row == 0) {
        SIZE padding;
        GetBorderSizes(&padding, nullptr, nullptr);
        return SIZE { GetLogSize().cx - 2 * padding.cx, 0 };
    }
    SIZE size {};
    if (m_pColumnWidths && column >= 0 && column < m_nColumns)
        size.cx = m_pColumnWidths[column];
    if (m_pRowHeights && row >= 0 && row <= m_nRows)
        size.cy = m_pRowHeights[row];
    return size;
}

void DTable::SetCellSize(SIZE size, int whole, DWord* cell, UNDO_MODE mode, void** out)
{
    const int row = GetCurrentCell().GetRow();
    const int column = GetCurrentCell().GetColumn();
    if (cell)
        FindObject(cell);
    const SIZE before = GetCellSize(-1, -1);
    SIZE change { size.cx - before.cx, size.cy - before.cy };
    if (change.cx || change.cy) {
        const SIZE logical = GetLogSize();
        RECT rect { 0, 0, logical.cx, logical.cy };
        const int at = GetCurrentCell().GetRow();
        if (mode != UNDO_NONE) {
            const bool onCaption = m_pCaption && at == 0;
            const std::string name
                = richtext::LoadEngineString(onCaption ? IDS_ACTION_RESIZE_TABLE : IDS_ACTION_RESIZE_COLUMN);
            DUndoState scope(mode, out, name.c_str());
            scope.Add(new DUndoCellSize(this, before, size, change, whole));
            scope.Exit(GetWord(), 1);
        }
        if (change.cy && m_pRowHeights && at >= 0 && at <= m_nRows)
            m_pRowHeights[at] = size.cy;
        ResizeTableCells(&rect, &change, 0, whole);
        SetLogSize(rect.right - rect.left, rect.bottom - rect.top, 1, 1);
    }
    GetCurrentCell().SetPosition(row, column);
}

int DTable::ResizeTableCells(RECT* rect, SIZE* change, int keepColumns, int whole)
{
    const DTableIterator& current = GetCurrentCell();
    if (m_pCaption && current.GetRow() == 0)
        keepColumns = 1;
    if (m_pCaption && (change->cx || (change->cy && current.GetRow() == 0))) {
        RECT caption;
        m_pCaption->GetRect(&caption, 0);
        if (change->cx) {
            SIZE padding, spacing, border;
            GetBorderSizes(&padding, &spacing, &border);
            const int tableWidth = rect->right - rect->left + (whole ? change->cx : 0);
            const int half = richtext::CaptionWidth(tableWidth, border.cx, padding.cx, spacing.cx) / 2;
            const int centre = (caption.left + caption.right) / 2;
            caption.left = centre - half;
            caption.right = centre + half;
        }
        if (change->cy && current.GetRow() == 0)
            caption.bottom += change->cy;
        m_pCaption->Resize(&caption, 0);
    }
    if (whole) {
        RECT parent;
        GetParentRect(&parent);
        if (GetWord() && change->cx) {
            int width = std::max(1, rect->right - rect->left + change->cx);
            if (m_nWidthUnit == kUnitPercent) {
                // Without a parent width the percentage stays as it was.
                width = Percent(width, parent.right - parent.left);
                if (width > 100) {
                    m_nWidth = 100;
                    return 0;
                }
            }
            if (width >= 0)
                m_nWidth = width;
        }
        if (change->cy) {
            int height = rect->bottom - rect->top + change->cy;
            if (m_pCaption) {
                RECT caption;
                m_pCaption->GetRect(&caption, 0);
                height -= caption.bottom - caption.top;
            }
            height = std::max(1, height);
            if (m_nHeightUnit == kUnitPercent) {
                height = Percent(height, parent.bottom - parent.top);
                if (height > 100) {
                    m_nHeight = 100;
                    return 0;
                }
            }
            if (height >= 0)
                m_nHeight = height;
        }
        rect->right += change->cx;
        rect->bottom += change->cy;
    }
    const int column = current.GetColumn();
    if (!keepColumns && m_pCells && m_pColumnWidths && change->cx && column >= 1 && column <= m_nColumns)
        m_pColumnWidths[column - 1] = std::max(0, m_pColumnWidths[column - 1] + change->cx);
    RECT parent;
    GetParentRect(&parent);
    SetWordObjectRects(parent, rect, 1);
    return 1;
}

void DTable::ChangeSizes(
    DWord* cell, SIZE padding, POINT p, SELECT edge, int whole, UNDO_MODE mode, void** out)
{
    if (!cell)
        return;
    SIZE size = GetCellSize(-1, -1);
    RECT b;
    cell->GetBorderRect(&b, 1);
    // A release within the padding of the opposite edge leaves the narrowest set size, 1: a size
    // of 0 would make the column or row automatic.
    switch (edge) {
    case SELECT_LEFT:
        if (p.x < b.right)
            size.cx = std::max<LONG>(1, b.right - p.x - 2 * padding.cx);
        break;
    case SELECT_TOP:
        if (p.y < b.bottom)
            size.cy = std::max<LONG>(1, b.bottom - p.y - 2 * padding.cy);
        break;
    case SELECT_RIGHT:
        if (p.x > b.left)
            size.cx = std::max<LONG>(1, p.x - b.left - 2 * padding.cx);
        break;
    case SELECT_BOTTOM:
        if (p.y > b.top)
            size.cy = std::max<LONG>(1, p.y - b.top - 2 * padding.cy);
        break;
    default:
        break;
    }
    if (edge == SELECT_LEFT || edge == SELECT_RIGHT) {
        RECT parent;
        if (GetParentRect(&parent) && parent.right != parent.left)
            size.cx = std::min<LONG>(size.cx, std::abs(parent.right - parent.left));
    }
    SetCellSize(size, whole, nullptr, mode, out);
}

// A dragged right or bottom edge widens or lengthens the cell's span over the cells it passes;
// a drag never narrows a span.
void DTable::ChangeSpans(DWord* cell, SIZE, POINT p, SELECT edge, UNDO_MODE mode, void** out)
{
    DTableIterator& current = GetCurrentCell();
    const int row = current.GetRow() - 1;
    const int column = current.GetColumn() - 1;
    if (!cell || !m_pCells || row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns)
        return;
    int align = 0, header = 0, columnSpan = 0, rowSpan = 0;
    cell->GetSpecialAttr(&align, &header, &columnSpan, &rowSpan);
    if (edge == SELECT_RIGHT) {
        for (int j = column; j < m_nColumns; ++j) {
            DWord* passed = m_pCells[row * m_nColumns + j];
            if (!passed || passed == cell)
                continue;
            RECT r;
            passed->GetRect(&r, 1);
            if (r.left >= p.x)
                continue;
            ++columnSpan;
            if (rowSpan == 0 && r.right > p.x)
                break;
        }
    } else if (edge == SELECT_BOTTOM) {
        for (int i = row; i < m_nRows; ++i) {
            DWord* passed = m_pCells[i * m_nColumns + column];
            if (!passed || passed == cell)
                continue;
            RECT r;
            passed->GetRect(&r, 1);
            if (r.top < p.y)
                ++rowSpan;
        }
    }
    SetCellSpans(columnSpan, rowSpan, cell, mode, out);
}

void DTable::UpdateTracking(RECT tracked, int done)
{
    const SIZE trackedSize = SizeOf(tracked);
    POINT corners[2] = { { tracked.left, tracked.top }, { tracked.right, tracked.bottom } };
    DWord* owner = GetWord();
    if (owner)
        owner->ToLP(corners, 2);
    const SIZE size = GetLogSize();
    if (frameDrag.starting)
        frameDrag = FrameDrag { false, size, trackedSize };
    // Back at the device size the drag began with, the table takes exactly the size it had.
    const SIZE target = Equal(trackedSize, frameDrag.startTracked)
        ? frameDrag.start
        : SIZE { corners[1].x - corners[0].x, corners[1].y - corners[0].y };
    const SIZE start = frameDrag.start;
    if (done)
        frameDrag = FrameDrag {};
    RECT rect { 0, 0, size.cx, size.cy };
    SIZE change { target.cx - size.cx, target.cy - size.cy };
    if (change.cx || change.cy) {
        if (ResizeTableCells(&rect, &change, 1, 1)) {
            SetLogSize(rect.right - rect.left, rect.bottom - rect.top, 1, 1);
        } else if (HWND window = owner ? owner->GetWindow() : nullptr) {
            // A percentage would pass 100: the drag ends as if Escape had been pressed.
            if (!done)
                PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
            InvalidateRect(window, nullptr, FALSE);
        }
    }
    if (!done)
        return;
    // One step for the whole drag, from the size it ends at back to the size it began with.
    const SIZE back { start.cx - (rect.right - rect.left), start.cy - (rect.bottom - rect.top) };
    if (back.cx || back.cy) {
        DUndoState scope(UNDO_ACTION, nullptr, richtext::LoadEngineString(IDS_ACTION_RESIZE_TABLE).c_str());
        scope.Add(new DUndoResizeTable(this, rect, back));
        scope.Exit(owner, 1);
    }
}
