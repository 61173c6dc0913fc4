// Tables: the whole table, a row or a column selected, the rectangles of rows and columns, the
// current cell found from its flow, the cell edges the mouse may drag and the feedback drawn
// while it drags one.
#include <jvword32/DTable.h>

#include "FlowDC.h"

#include <jvword32/DCaret.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>

#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <climits>

namespace {

// The list of flows the owner's current view selects together; null without a view.
std::vector<DWord*>* MultiSelectOf(DWord* owner)
{
    DProcessor* view = owner ? owner->GetProcessor(owner->GetCurrentProcessorID()) : nullptr;
    return view ? &view->GetMultiSelect() : nullptr;
}

// A bounding rectangle that any rectangle widens: no left or right yet, and top and bottom
// inverted.
RECT EmptyBounds()
{
    return RECT { 0, INT_MAX, 0, INT_MIN };
}

RECT BorderRect(DWord* cell)
{
    RECT r {};
    cell->GetBorderRect(&r, 1);
    return r;
}

} // namespace

DTableIterator& DTable::GetCurrentCell()
{
    if (!GetIterator())
        GetPointer(0); // makes the iterator
    return *static_cast<DTableIterator*>(GetIterator());
}

// The cell at (row, column), 1-based, or the cell whose span covers that position.
static DWord* CellOrCovering(const DTable& table, int row, int column)
{
    if (DWord* cell = table.GetCell(row, column))
        return cell;
    int r = row - 1;
    int c = column - 1;
    table.GetSpanCorner(&r, &c);
    return table.GetCell(r + 1, c + 1);
}

void DTable::DeSelect()
{
    if (!IsSelected())
        DBox::DeSelect();
    m_bSelAll = 0;
    m_nSelRow = m_nSelColumn = -1;
    if (std::vector<DWord*>* list = MultiSelectOf(GetWord()))
        list->clear();
}

void DTable::Select(RECT* area)
{
    DWord* owner = GetWord();
    if (!owner)
        return;
    // The table's own place in its flow, wherever the caret is.
    DPoint at = owner->GetCaretPosition();
    if (!GetContextLocation(at))
        return;
    RECT table {};
    GetRect(richtext::FlowDC(owner).Get(), at, &table);
    DPoint end = at;
    end.NextPieceHome(0);
    RECT* inside = new RECT(gdi::Offset(area ? *area : table, -table.left, -table.top));
    owner->GetSelect().SetSelect(at, end, inside);
    if (DProcessor* view = owner->GetProcessor(owner->GetCurrentProcessorID())) {
        view->SetCurrentWordID(owner);
        // Keys go to the caret's flow: left in the cell it stood in, they would edit the cell
        // unseen under the selection instead of the selected table.
        owner->SetCaretPosition(at);
        view->GetCaret().AttachWord(owner);
    }
    DTableIterator& current = GetCurrentCell();
    current.SetPosition(current.GetRow(), 0);
    owner->ShowSelection();
}

void DTable::SelectAll()
{
    DWord* owner = GetWord();
    if (!owner)
        return;
    owner->HideSelection();
    m_bSelAll = 1;
    Select(nullptr);
    std::vector<DWord*>* list = MultiSelectOf(owner);
    if (!list)
        return;
    if (m_pCaption)
        list->push_back(m_pCaption);
    for (int row = 1; row <= m_nRows; ++row) {
        for (int column = 1; column <= m_nColumns; ++column) {
            if (DWord* cell = GetCell(row, column))
                list->push_back(cell);
        }
    }
}

void DTable::SelectRow()
{
    DWord* owner = GetWord();
    if (!owner)
        return;
    owner->HideSelection();
    const int row = GetCurrentCell().GetRow();
    if (m_pCaption && row == 0)
        return;
    m_nSelRow = row;
    RECT r;
    GetRowLength(row, &r);
    Select(&r);
    std::vector<DWord*>* list = MultiSelectOf(owner);
    if (!list || row < 1 || row > m_nRows)
        return;
    for (int column = 1; column <= m_nColumns; ++column) {
        if (DWord* cell = GetCell(row, column))
            list->push_back(cell);
    }
}

void DTable::SelectColumn()
{
    DWord* owner = GetWord();
    if (!owner)
        return;
    owner->HideSelection();
    // Selecting leaves no current cell: the column is read first.
    const int column = GetCurrentCell().GetColumn();
    m_nSelColumn = column;
    RECT r;
    GetColumnHeight(1, column, &r);
    Select(&r);
    std::vector<DWord*>* list = MultiSelectOf(owner);
    if (!list || column < 1 || column > m_nColumns)
        return;
    for (int row = 1; row <= m_nRows; ++row) {
        if (DWord* cell = GetCell(row, column))
            list->push_back(cell);
    }
}

int DTable::GetRowLength(int row, RECT* out)
{
    RECT r = EmptyBounds();
    if (row == 0 && m_pCaption) {
        r = BorderRect(m_pCaption);
    } else if (row >= 1 && row <= m_nRows && m_pCells) {
        if (DWord* first = GetCell(1, 1))
            r.left = BorderRect(first).left;
        for (int column = 1; column <= m_nColumns; ++column) {
            if (DWord* cell = GetCell(row, column)) {
                const RECT b = BorderRect(cell);
                r.top = std::min(r.top, b.top);
                r.bottom = std::max(r.bottom, b.bottom);
            }
        }
        // A span may cover the last position: its cell ends the row.
        if (DWord* last = CellOrCovering(*this, row, m_nColumns))
            r.right = BorderRect(last).right;
    }
    if (out)
        *out = r;
    return gdi::Width(r);
}

int DTable::GetColumnHeight(int row, int column, RECT* out)
{
    RECT r = EmptyBounds();
    if (row == 0 && m_pCaption) {
        r = BorderRect(m_pCaption);
    } else if (m_pCells && column >= 1 && column <= m_nColumns) {
        if (DWord* first = GetCell(1, 1))
            r.top = BorderRect(first).top;
        for (int i = 1; i <= m_nRows; ++i) {
            if (DWord* cell = GetCell(i, column)) {
                const RECT b = BorderRect(cell);
                r.left = std::max(r.left, b.left);
                r.right = std::max(r.right, b.right);
            }
        }
        // Cells spanning down into the last row end the column as well.
        for (int j = 1; j <= m_nColumns; ++j) {
            if (DWord* cell = CellOrCovering(*this, m_nRows, j))
                r.bottom = std::max(r.bottom, BorderRect(cell).bottom);
        }
    }
    if (out)
        *out = r;
    return gdi::Height(r);
}

int DTable::GetRowSize(SIZE* out)
{
    SIZE spacing;
    GetBorderSizes(nullptr, &spacing, nullptr);
    RECT r;
    GetRowLength(GetCurrentCell().GetRow(), &r);
    *out = SIZE { gdi::Width(r), gdi::Height(r) + spacing.cy };
    return 1;
}

int DTable::GetColumnSize(SIZE* out)
{
    SIZE spacing;
    SIZE border;
    GetBorderSizes(nullptr, &spacing, &border);
    const DTableIterator& current = GetCurrentCell();
    RECT r;
    GetColumnHeight(current.GetRow(), current.GetColumn(), &r);
    *out = SIZE { gdi::Width(r) + spacing.cx, gdi::Height(r) + 2 * spacing.cy + 2 * border.cy };
    return 1;
}

int DTable::FindObject(DWord* cell)
{
    if (!cell)
        return 0;
    if (cell == m_pCaption) {
        GetCurrentCell().SetPosition(0, 1);
        return 1;
    }
    for (int row = 1; row <= m_nRows; ++row) {
        for (int column = 1; column <= m_nColumns; ++column) {
            if (GetCell(row, column) == cell) {
                GetCurrentCell().SetPosition(row, column);
                return 1;
            }
        }
    }
    return 0;
}

SELECT DTable::GetSelect(DWord* cell, UINT keys, POINT* p, int strict)
{
    SELECT edge = DWordObject::GetSelect(cell, keys, p, strict);
    if (cell && cell == m_pCaption)
        return SELECT_NONE;
    // An automatic size has no edge to drag, unless Control asks for one anyway.
    if (!(keys & MK_CONTROL)) {
        const bool across = edge == SELECT_LEFT || edge == SELECT_RIGHT;
        const bool down = edge == SELECT_TOP || edge == SELECT_BOTTOM;
        if ((across && m_nWidthUnit == kUnitAuto) || (down && m_nHeightUnit == kUnitAuto))
            edge = SELECT_NONE;
    }
    return edge;
}

// Inverts `r` on the owner's DC: drawn twice it is gone.
static void DrawFeedback(DWord* owner, RECT r)
{
    const richtext::FlowDC dc(owner);
    if (dc.Get())
        owner->DrawBorder(dc.Get(), DT_RASDISPLAY, BORDER_INVERTED, &r);
}

void DTable::ShowResizing(POINT p, SELECT edge)
{
    DWord* owner = GetWord();
    if (!owner)
        return;
    const DTableIterator& current = GetCurrentCell();
    RECT r;
    switch (edge) {
    case SELECT_LEFT:
        GetColumnHeight(current.GetRow(), current.GetColumn(), &r);
        r.left = p.x;
        break;
    case SELECT_TOP:
        GetRowLength(current.GetRow(), &r);
        r.top = p.y;
        break;
    case SELECT_RIGHT:
        GetColumnHeight(current.GetRow(), current.GetColumn(), &r);
        r.right = p.x;
        break;
    case SELECT_BOTTOM:
        GetRowLength(current.GetRow(), &r);
        r.bottom = p.y;
        break;
    default:
        return;
    }
    DrawFeedback(owner, r);
}

void DTable::ShowSpaning(POINT p, SELECT edge)
{
    DWord* owner = GetWord();
    const DTableIterator& current = GetCurrentCell();
    DWord* cell = GetCell(current.GetRow(), current.GetColumn());
    if (!owner || !cell || (edge != SELECT_RIGHT && edge != SELECT_BOTTOM))
        return;
    SIZE padding;
    GetBorderSizes(&padding, nullptr, nullptr);
    RECT r;
    cell->GetRect(&r, 1);
    r = gdi::Inflate(r, padding.cx, padding.cy);
    if (edge == SELECT_RIGHT)
        r.right = p.x;
    else
        r.bottom = p.y;
    DrawFeedback(owner, r);
}
