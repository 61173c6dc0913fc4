// Painting the tree view in the classic look: dotted lines joining items to their parents,
// boxed plus and minus buttons, images, and labels highlighted when selected or drop targets.
#include "TreeView.h"

#include <pravane/gdi/Guards.h>

#include <win32/SystemMetrics.h>

namespace comctl {

namespace {

// Every other pixel, as classic tree lines are drawn.
void DottedLine(HDC hdc, POINT from, POINT to, COLORREF color)
{
    if (from.x == to.x) {
        for (int y = from.y; y < to.y; ++y)
            if ((from.x + y) % 2 == 0)
                SetPixel(hdc, from.x, y, color);
    } else {
        for (int x = from.x; x < to.x; ++x)
            if ((x + from.y) % 2 == 0)
                SetPixel(hdc, x, from.y, color);
    }
}

void DrawButton(HDC hdc, const RECT& box, bool expanded)
{
    user::FillSysColor(hdc, box, COLOR_WINDOW);
    const gdi::GdiObject<HBRUSH> frame(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW)));
    FrameRect(hdc, &box, frame.Get());
    const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
    const RECT minus { box.left + 2, midY, box.right - 2, midY + 1 };
    user::FillSysColor(hdc, minus, COLOR_WINDOWTEXT);
    if (!expanded) {
        const RECT bar { midX, box.top + 2, midX + 1, box.bottom - 2 };
        user::FillSysColor(hdc, bar, COLOR_WINDOWTEXT);
    }
}

} // namespace

void TreeView::OnDraw(HDC hdc, const RECT& client)
{
    user::FillSysColor(hdc, client, COLOR_WINDOW);
    SetBkMode(hdc, TRANSPARENT);
    const std::vector<TreeRow> rows = m_model.Rows();
    const int end = std::min(static_cast<int>(rows.size()), m_top + RowsPerPage() + 1);
    for (int i = m_top; i < end && !IsDestroyed(); ++i)
        DrawRow(hdc, rows, i);
}

void TreeView::DrawLines(HDC hdc, const std::vector<TreeRow>& rows, int index, const TreeRowLayout& l)
{
    const TreeRow& row = rows[static_cast<size_t>(index)];
    const COLORREF color = GetSysColor(COLOR_BTNSHADOW);
    const bool rootColumn = (GetStyle() & TVS_LINESATROOT) != 0;
    if (row.level == 0 && !rootColumn)
        return;
    const int middle = (l.row.top + l.row.bottom) / 2;
    // The item's own joint: down from the row's top, on to its next sibling, across to it.
    const bool hasNext = m_model.Relative(row.id, TVGN_NEXT) != 0;
    const bool hasPrevious = m_model.Relative(row.id, TVGN_PREVIOUS) != 0 || row.level > 0;
    DottedLine(hdc, { l.column, hasPrevious ? l.row.top : middle },
        { l.column, hasNext ? l.row.bottom : middle + 1 }, color);
    DottedLine(hdc, { l.column, middle }, { l.column + m_indent / 2 + 1, middle }, color);
    // The lines of ancestors that go on below this row.
    int column = l.column;
    for (TreeId up = m_model.Relative(row.id, TVGN_PARENT); up != kTreeRoot;
         up = m_model.Relative(up, TVGN_PARENT)) {
        column -= m_indent;
        const bool upIsTop = m_model.Relative(up, TVGN_PARENT) == kTreeRoot;
        if (upIsTop && !rootColumn)
            break;
        if (m_model.Relative(up, TVGN_NEXT))
            DottedLine(hdc, { column, l.row.top }, { column, l.row.bottom }, color);
    }
}

void TreeView::DrawRow(HDC hdc, const std::vector<TreeRow>& rows, int index)
{
    const TreeRow& row = rows[static_cast<size_t>(index)];
    const TreeNode* node = m_model.Find(row.id);
    if (!node)
        return;
    const UINT state = node->state;
    const bool selected = row.id == m_caret && (m_focused || (GetStyle() & TVS_SHOWSELALWAYS));
    const Shown shown = ShownItem(row.id, row.id == m_caret);
    if (IsDestroyed())
        return;
    TreeRowLayout l = LayoutRow(row, index);
    if (GetStyle() & TVS_HASLINES)
        DrawLines(hdc, rows, index, l);
    if (l.button.right > l.button.left && shown.hasChildren)
        DrawButton(hdc, l.button, (state & TVIS_EXPANDED) != 0);
    if (m_images && shown.image >= 0)
        ImageList_DrawEx(m_images, shown.image, hdc, l.image.left, l.image.top, 0, 0, CLR_NONE,
            (state & TVIS_CUT) ? GetSysColor(COLOR_WINDOW) : CLR_DEFAULT,
            ILD_TRANSPARENT | ((state & TVIS_CUT) ? ILD_BLEND50 : 0));
    l.label.right = l.label.left + TextWidth(shown.text) + 4;
    // The drop target takes the highlight from the selection while a drag runs.
    const bool drop = (state & TVIS_DROPHILITED) != 0;
    const bool strong = drop || (selected && m_focused && !m_dropTarget);
    if (strong || (selected && !m_dropTarget)) {
        user::FillSysColor(hdc, l.label, strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        SetTextColor(hdc, GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    }
    RECT text = user::Inflate(l.label, -2, 0);
    DrawTextA(hdc, shown.text.c_str(), static_cast<int>(shown.text.size()), &text,
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (row.id == m_caret && m_focused && m_editing != row.id)
        DrawFocusRect(hdc, &l.label);
}

} // namespace comctl
