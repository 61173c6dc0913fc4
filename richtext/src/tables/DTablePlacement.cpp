// Placing a table's caption and cells inside its rectangle from the solved column widths and
// row heights, and reflowing them.
#include <jvword32/DTable.h>

#include "TableLayout.h"

#include <jvword32/DProcessor.h>

#include <algorithm>

using richtext::GetCellAttr;

namespace {

// The frame a cell is drawn in: its content rectangle grown by the padding. The flow keeps it
// per view.
void SetCellBorderRect(DWord* cell, const RECT& r)
{
    if (DProcessor* view = cell->GetProcessor(cell->GetCurrentProcessorID()))
        view->SetBorderRect(cell, r);
}

// The sum of the sizes from..to (exclusive) and the space between those that are non-zero; 0
// when none is.
int Spanned(const int* sizes, int from, int to, int between)
{
    int k = 0;
    const int sum = DTable::GetSum(sizes, from, to, &k);
    return k ? sum + (k - 1) * between : 0;
}

} // namespace

void DTable::ForEachTableCell(const std::function<void(DWord* cell, int row, int column)>& each)
{
    if (m_pCaption)
        each(m_pCaption, 0, 1);
    for (int i = 0; m_pCells && i < m_nRows; ++i) {
        for (int j = 0; j < m_nColumns; ++j) {
            if (DWord* cell = m_pCells[i * m_nColumns + j])
                each(cell, i + 1, j + 1);
        }
    }
}

void DTable::ReflowCells(int redraw)
{
    ForEachTableCell([&](DWord* cell, int, int) { Update(cell, redraw); });
}

int DTable::SetWordObjectRects(RECT parent, RECT* rect, int resize)
{
    const bool cells = m_pCells && m_nRows > 0 && m_nColumns > 0;
    if (!rect || (!m_pCaption && !cells))
        return 0;
    SIZE padding, spacing, border;
    GetBorderSizes(&padding, &spacing, &border);
    const LONG incomingWidth = rect->right - rect->left;
    rect->right = rect->left + richtext::LengthOf(m_nWidth, m_nWidthUnit, parent.right - parent.left);
    rect->bottom = rect->top + richtext::LengthOf(m_nHeight, m_nHeightUnit, parent.bottom - parent.top);
    const bool changed = resize && incomingWidth != rect->right - rect->left;

    SIZE available { GetCellsWidth(rect->right - rect->left, border, padding, spacing),
        GetCellsHeight(rect->bottom - rect->top, border, padding, spacing) };
    const int* widths = RecalcWidths(&available);
    SIZE rowsArea { available.cx, GetCellsHeight(rect->bottom - rect->top, border, padding, spacing) };
    const int* heights = RecalcHeights(&rowsArea);
    rect->right = rect->left + GetTableWidth(available.cx, border, padding, spacing);

    const bool captionBelow = m_pCaption && (GetCellAttr(m_pCaption).align & richtext::kCellBottom);
    const int captionHeight = heights ? heights[0] : 0;
    int y = rect->top;
    if (m_pCaption && !captionBelow) {
        y += padding.cy + spacing.cy;
        SetCaptionRect(*rect, rect, padding, spacing, &y, captionHeight);
        y += padding.cy + spacing.cy;
    }

    // Without cells the rows end where they start, so a caption below follows the caption above
    // or the table's top.
    int bottom = y;
    int right = rect->right;
    if (cells && widths && heights) {
        const SIZE over { 2 * padding.cx + spacing.cx, 2 * padding.cy + spacing.cy };
        const int measure = m_nWidthUnit == kUnitAuto;
        y += border.cy + padding.cy + spacing.cy;
        bottom = y;
        const int x0 = rect->left + border.cx + padding.cx + spacing.cx;
        int x = x0;
        right = x0;
        const int last = m_nColumns - 1;
        for (int i = 0; i < m_nRows; ++i) {
            for (int j = 0; j < m_nColumns; ++j) {
                if (DWord* cell = m_pCells[i * m_nColumns + j]) {
                    const richtext::CellAttr attr = GetCellAttr(cell);
                    SIZE preferred;
                    GetTextSize(cell, &preferred, measure, nullptr);
                    const int w = Spanned(widths, j, std::min(m_nColumns, j + attr.columnSpan + 1), over.cx);
                    const int h = std::max<int>(
                        Spanned(heights, i + 1, std::min(m_nRows, i + attr.rowSpan + 1) + 1, over.cy),
                        preferred.cy);
                    RECT content { x, y, x + w, y + preferred.cy };
                    if (attr.align & richtext::kCellMiddle) {
                        content.top = y + (h - preferred.cy) / 2;
                        content.bottom = content.top + preferred.cy;
                    } else if (attr.align & richtext::kCellBottom) {
                        content.top = y + h - preferred.cy;
                        content.bottom = y + h;
                    }
                    if (resize)
                        cell->Resize(&content, 0);
                    SetCellBorderRect(cell,
                        RECT { x - padding.cx, y - padding.cy, x + w + padding.cx, y + h + padding.cy });
                }
                // Columns and rows solved to nothing take no room, and no padding either.
                if (j < last) {
                    if (widths[j]) {
                        x += widths[j] + padding.cx + spacing.cx;
                        right = x;
                    }
                    if (widths[j + 1])
                        x += padding.cx;
                    continue;
                }
                if (heights[i + 1]) {
                    y += heights[i + 1] + padding.cy + spacing.cy;
                    bottom = y;
                }
                if (i + 1 < m_nRows && heights[i + 2])
                    y += padding.cy;
                if (widths[last])
                    right = x + widths[last] + padding.cx + spacing.cx;
                x = x0;
            }
        }
        bottom += border.cy;
    }

    if (captionBelow) {
        bottom += padding.cy + spacing.cy;
        SetCaptionRect(*rect, rect, padding, spacing, &bottom, captionHeight);
        bottom += padding.cy + spacing.cy;
    }
    if (cells)
        rect->right = right + border.cx;
    rect->bottom = bottom;
    if (m_nWidthUnit == kUnitAuto)
        m_nWidth = rect->right - rect->left;
    if (m_nHeightUnit == kUnitAuto)
        m_nHeight = rect->bottom - rect->top;
    if (changed)
        ReflowCells(0);
    return 1;
}

void DTable::SetCaptionRect(RECT, RECT* table, SIZE padding, SIZE spacing, int* y, int height)
{
    if (!m_pCaption)
        return;
    RECT r;
    m_pCaption->GetRect(&r);
    const int tableWidth = table->right - table->left;
    const int width = r.left || r.right
        ? r.right - r.left
        : richtext::CaptionWidth(tableWidth, GetBorder(), padding.cx, spacing.cx);
    r.left = table->left + (tableWidth - width) / 2;
    r.right = r.left + width;
    r.top = y ? *y : table->top;
    if (y) {
        r.bottom = r.top + height;
        *y = r.bottom;
    }
    m_pCaption->Resize(&r, 0);
    SetCellBorderRect(m_pCaption,
        RECT { r.left - padding.cx, r.top - padding.cy, r.right + padding.cx, r.bottom + padding.cy });
}

void DTable::SetVisibleFlag(DWord* cell, RECT* clip, RECT* border)
{
    const bool outside = border->bottom < clip->top || clip->bottom < border->top
        || border->right < clip->left || clip->right < border->left;
    cell->SetVisible(outside ? 0 : 1);
}

void DTable::UpdateColumn(int column)
{
    if (m_pCaption)
        Update(m_pCaption, 1);
    for (int row = 1; row <= m_nRows; ++row) {
        if (DWord* cell = GetCell(row, column))
            Update(cell, 1);
    }
    if (DWord* current = GetPointer(0); current && current != GetWord())
        current->UpdateCaret(nullptr, 0);
}
