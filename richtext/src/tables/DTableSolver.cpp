// The table's column and row solvers: each column's width between the widest unbreakable item
// of its cells and their unwrapped width, shared out to fill the table's width; each row's
// height from its tallest cell, stretched to a set table height; the caption kept centred.
#include <jvword32/DTable.h>

#include <pravane/gdi/Rects.h>

#include "TableLayout.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using richtext::GetCellAttr;
using richtext::Scale;

namespace {

// A cell whose width differs from its column's by no more than this keeps its lines.
constexpr int kReflowSlack = 4;

int Sum(const std::vector<int>& list)
{
    int sum = 0;
    for (int value : list)
        sum += value;
    return sum;
}

// Puts what rounding left between the columns' sum and `total` on the last column that has a
// width, so that the columns fill `total` exactly.
void FillExactly(int* widths, int count, int total)
{
    int sum = 0;
    int last = -1;
    for (int j = 0; j < count; ++j) {
        sum += widths[j];
        if (widths[j])
            last = j;
    }
    if (last >= 0)
        widths[last] = std::max(0, widths[last] + total - sum);
}

} // namespace

namespace {

int SetWidthOf(const int* set, int column)
{
    return set ? set[column] : 0;
}

// Grows `list[from..to)` in proportion to its values until their sum reaches `need`.
void GrowInProportion(int* list, int from, int to, int sum, int need)
{
    if (sum >= need)
        return;
    const std::vector<int> before(list + from, list + to);
    for (int l = from; l < to; ++l)
        list[l] += MulDiv(need - sum, before[static_cast<size_t>(l - from)], sum);
}

} // namespace

// What the cells ask of the columns: each column's unwrapped width is in m_pCalcWidths, its
// widest unbreakable item here.
struct DTable::ColumnNeeds {
    std::vector<int> min;
    int nFixed = 0; // columns with a set width
    int totalMin = 0;
    int totalMax = 0;
};

int* DTable::RecalcWidths(SIZE* available)
{
    if (!m_pCalcWidths)
        m_pCalcWidths = AllocVector(m_nColumns);
    if (!m_pColumnWidths && !m_pCaption)
        return m_pCalcWidths;

    SIZE padding, spacing, border;
    GetBorderSizes(&padding, &spacing, &border);
    const int over = 2 * padding.cx + spacing.cx; // between two columns that both have a width
    const bool cells = m_pCells && m_pCalcWidths && m_nColumns > 0 && m_nRows > 0;

    int captionMin = 0;
    if (m_pCaption) {
        SIZE preferred;
        GetTextSize(m_pCaption, &preferred, m_nWidthUnit == kUnitAuto, &captionMin);
    }

    ColumnNeeds needs;
    needs.min.resize(static_cast<size_t>(std::max(m_nColumns, 0)));
    if (cells) {
        MeasureColumns(needs, *available);
        MeasureSpanningCells(needs, over);
        needs.totalMin = Sum(needs.min);
        needs.totalMax = GetSum(m_pCalcWidths, 0, m_nColumns, nullptr);
    }
    if (m_nWidthUnit == kUnitAuto)
        FitColumnsToParent(needs, available, captionMin, border, padding, spacing, cells);
    else
        FitColumnsToSetWidth(needs, available, captionMin, cells);
    if (cells)
        ResizeCellsToColumns(over);
    return m_pCalcWidths;
}

// Every column starts at its set width (shrunk to the table when the set widths overflow it)
// and grows to the widest content of its one-column cells.
void DTable::MeasureColumns(ColumnNeeds& needs, const SIZE& available)
{
    int* calc = m_pCalcWidths;
    const int* set = m_pColumnWidths;
    const int n = m_nColumns;
    const bool widthSet = m_nWidthUnit != kUnitAuto;
    for (int j = 0; j < n; ++j)
        calc[j] = needs.min[j] = SetWidthOf(set, j);
    if (widthSet) {
        const int sumFixed = GetSum(set, 0, set ? n : 0, &needs.nFixed);
        // Set widths that together overflow the table shrink to fit it.
        if (sumFixed > available.cx && sumFixed > 0) {
            for (int j = 0; j < n; ++j)
                calc[j] = needs.min[j] = MulDiv(SetWidthOf(set, j), std::max<int>(available.cx, 0), sumFixed);
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m_nRows; ++i) {
            DWord* cell = m_pCells[i * n + j];
            if (!cell || GetCellAttr(cell).columnSpan > 0)
                continue;
            SIZE preferred;
            int least = 0;
            GetTextSize(cell, &preferred, !(widthSet && SetWidthOf(set, j)), &least);
            calc[j] = std::max<int>(calc[j], preferred.cx);
            needs.min[j] = std::max(needs.min[j], least);
        }
    }
}

// Cells over several columns: what the columns lack is shared in proportion to them. A span
// past the last column is cut back to it.
void DTable::MeasureSpanningCells(ColumnNeeds& needs, int over)
{
    int* calc = m_pCalcWidths;
    const int n = m_nColumns;
    const bool widthSet = m_nWidthUnit != kUnitAuto;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m_nRows; ++i) {
            DWord* cell = m_pCells[i * n + j];
            richtext::CellAttr attr = GetCellAttr(cell);
            if (!cell || attr.columnSpan <= 0)
                continue;
            if (attr.columnSpan > n - j - 1) {
                attr.columnSpan = n - j - 1;
                cell->SetSpecialAttr(nullptr, nullptr, &attr.columnSpan, nullptr);
            }
            SIZE preferred;
            int least = 0;
            GetTextSize(cell, &preferred, !(widthSet && SetWidthOf(m_pColumnWidths, j)), &least);
            const int end = j + attr.columnSpan + 1;
            int k = 0;
            const int spanned = GetSum(calc, j, end, &k);
            if (spanned == 0)
                calc[j] = preferred.cx;
            else
                GrowInProportion(calc, j, end, spanned, preferred.cx - (k - 1) * over);
            const int spannedMin = GetSum(needs.min.data(), j, end, nullptr);
            if (spannedMin == 0)
                needs.min[j] = least;
            else
                GrowInProportion(needs.min.data(), j, end, spannedMin, least - (k - 1) * over);
        }
    }
}

// A table without a set width: as wide as its content, at most its parent's width, never
// below its widest unbreakable items or its caption.
void DTable::FitColumnsToParent(
    ColumnNeeds& needs, SIZE* available, int captionMin, SIZE border, SIZE padding, SIZE spacing, bool cells)
{
    int* calc = m_pCalcWidths;
    const int n = m_nColumns;
    const std::vector<int>& min = needs.min;
    RECT parent;
    GetParentRect(&parent);
    const int target = std::max({ GetCellsWidth(std::abs(gdi::Width(parent)), border, padding, spacing),
        needs.totalMin, captionMin });
    available->cx = std::max(needs.totalMax, captionMin);
    if (cells && needs.totalMax > target && needs.totalMax != needs.totalMin) {
        // Too wide for the parent: columns without a set width give up their slack in
        // proportion to it, never below their minimum.
        for (int j = 0; j < n; ++j) {
            if (!SetWidthOf(m_pColumnWidths, j))
                calc[j] = min[j]
                    + MulDiv(calc[j] - min[j], target - needs.totalMin, needs.totalMax - needs.totalMin);
        }
        needs.totalMax = available->cx = GetSum(calc, 0, n, nullptr);
    }
    available->cx = std::min<LONG>(available->cx, target);
    RecalcCaptionRect(available);
    if (!cells)
        return;
    // The columns fill the width exactly: a wider caption widens them in proportion to their
    // widths, a narrower width shrinks their slack above the minimum.
    if (needs.totalMax < available->cx) {
        if (needs.totalMax > 0) {
            for (int j = 0; j < n; ++j)
                calc[j] += MulDiv(calc[j], available->cx - needs.totalMax, needs.totalMax);
        } else {
            for (int j = 0; j < n; ++j)
                calc[j] = available->cx / n;
        }
        FillExactly(calc, n, available->cx);
    } else if (needs.totalMax > available->cx) {
        for (int j = 0; j < n; ++j)
            calc[j] = min[j]
                + Scale(calc[j] - min[j], available->cx - needs.totalMin, needs.totalMax - needs.totalMin);
        FillExactly(calc, n, available->cx);
    }
}

// A table with a set width: the columns fill it, set columns keeping their share and the
// others taking the room left, never below their minimum.
void DTable::FitColumnsToSetWidth(ColumnNeeds& needs, SIZE* available, int captionMin, bool cells)
{
    int* calc = m_pCalcWidths;
    const int n = m_nColumns;
    const std::vector<int>& min = needs.min;
    const int totalMin = needs.totalMin;
    const int totalMax = std::max<int>(needs.totalMax, available->cx);
    const int target = std::max<int>({ totalMin, captionMin, static_cast<int>(available->cx) });
    if (totalMax > target) {
        if (cells && totalMax != totalMin) {
            for (int j = 0; j < n; ++j)
                calc[j] = min[j] + MulDiv(calc[j] - min[j], target - totalMin, totalMax - totalMin);
        }
    } else if (cells) {
        const int room = target - totalMin;
        const int sum = GetSum(calc, 0, n, nullptr);
        const int slack = sum - totalMin;
        const int nFixed = needs.nFixed;
        for (int j = 0; j < n; ++j) {
            const bool fixed = SetWidthOf(m_pColumnWidths, j) != 0;
            if (nFixed == n)
                calc[j] = Scale(min[j], target, totalMin);
            else if (slack == 0 && nFixed == 0)
                calc[j] = min[j] + Scale(min[j], room, totalMin);
            else if (slack == 0 && !fixed)
                calc[j] = min[j] + room / (n - nFixed);
            else if (slack != 0 && nFixed && !fixed)
                calc[j] = min[j] + MulDiv(calc[j] - min[j], room, slack);
            else if (slack != 0 && nFixed == 0)
                calc[j] = Scale(calc[j], target, sum);
        }
    }
    if (cells)
        FillExactly(calc, n, target);
    available->cx = std::max<int>({ static_cast<int>(available->cx), totalMin, captionMin });
    RecalcCaptionRect(available);
}

// Lays out again each cell whose width no longer matches its columns'.
void DTable::ResizeCellsToColumns(int over)
{
    const int* calc = m_pCalcWidths;
    const int n = m_nColumns;
    for (int i = 0; i < m_nRows; ++i) {
        for (int j = 0; j < n; ++j) {
            DWord* cell = m_pCells[i * n + j];
            if (!cell)
                continue;
            const int end = std::min(n, j + GetCellAttr(cell).columnSpan + 1);
            int k = 0;
            const int sum = GetSum(calc, j, end, &k);
            const int width = calc[j] && k ? sum + (k - 1) * over : 0;
            RECT r;
            cell->GetRect(&r);
            if (std::abs((gdi::Width(r)) - width) > kReflowSlack) {
                r.right = r.left + width;
                cell->Resize(&r, 0);
                Update(cell, 0);
            }
        }
    }
}

int* DTable::RecalcHeights(SIZE* available)
{
    if (!m_pCalcHeights)
        m_pCalcHeights = AllocVector(m_nRows + 1);
    int* calc = m_pCalcHeights;
    if (!calc)
        return nullptr;
    SIZE padding, spacing;
    GetBorderSizes(&padding, &spacing, nullptr);
    const int over = 2 * padding.cy + spacing.cy;
    const int measure = m_nWidthUnit == kUnitAuto;
    const auto setHeight = [&](int row) { return m_pRowHeights ? m_pRowHeights[row] : 0; };

    calc[0] = 0;
    if (m_pCaption) {
        SIZE preferred;
        GetTextSize(m_pCaption, &preferred, measure, nullptr);
        RECT r;
        m_pCaption->GetRect(&r);
        calc[0] = std::max<int>(preferred.cy ? preferred.cy : gdi::Height(r), setHeight(0));
    }
    if (!m_pCells || m_nColumns <= 0)
        return calc;

    const int n = m_nColumns;
    for (int i = 0; i < m_nRows; ++i) {
        calc[i + 1] = setHeight(i + 1);
        for (int j = 0; j < n; ++j) {
            DWord* cell = m_pCells[i * n + j];
            if (!cell || GetCellAttr(cell).rowSpan > 0)
                continue;
            SIZE preferred;
            GetTextSize(cell, &preferred, measure, nullptr);
            calc[i + 1] = std::max<int>(calc[i + 1], preferred.cy);
        }
    }
    // Cells over several rows: what the rows lack is shared in proportion to their heights.
    for (int i = 0; i < m_nRows; ++i) {
        for (int j = 0; j < n; ++j) {
            DWord* cell = m_pCells[i * n + j];
            richtext::CellAttr attr = GetCellAttr(cell);
            if (!cell || attr.rowSpan <= 0)
                continue;
            if (attr.rowSpan > m_nRows - i - 1) {
                attr.rowSpan = m_nRows - i - 1;
                cell->SetSpecialAttr(nullptr, nullptr, nullptr, &attr.rowSpan);
            }
            SIZE preferred;
            GetTextSize(cell, &preferred, measure, nullptr);
            const int first = i + 1;
            const int end = first + attr.rowSpan + 1;
            int k = 0;
            const int spanned = GetSum(calc, first, end, &k);
            if (spanned == 0) {
                calc[first] = preferred.cy;
            } else if (const int need = preferred.cy - (k - 1) * over; spanned < need) {
                std::vector<int> grown(calc + first, calc + end);
                for (int l = first; l < end; ++l)
                    calc[l] += MulDiv(need - spanned, grown[static_cast<size_t>(l - first)], spanned);
            }
        }
    }

    if (m_nHeightUnit != kUnitAuto) {
        // A set table height: the extra goes to the rows without a set height (to every row when
        // all have one), in proportion to their heights; the caption keeps its own.
        const int total = GetSum(calc, 1, m_nRows + 1, nullptr);
        int autoSum = 0;
        for (int r = 1; r <= m_nRows; ++r)
            autoSum += setHeight(r) ? 0 : calc[r];
        const bool allSet = autoSum == 0;
        if (allSet)
            autoSum = total;
        const int extra = available->cy - total;
        if (extra > 0) {
            for (int r = 1; r <= m_nRows; ++r) {
                if (allSet || !setHeight(r))
                    calc[r] += Scale(calc[r], extra, autoSum);
            }
        }
    }
    return calc;
}

void DTable::RecalcCaptionRect(SIZE* cellArea)
{
    if (!m_pCaption)
        return;
    SIZE padding, spacing, border;
    GetBorderSizes(&padding, &spacing, &border);
    const int target = richtext::CaptionWidth(
        GetTableWidth(cellArea->cx, border, padding, spacing), GetBorder(), padding.cx, spacing.cx);
    RECT r;
    m_pCaption->GetRect(&r);
    // Grows or shrinks about its centre.
    const int d = (target - (gdi::Width(r))) / 2;
    if (!d)
        return;
    r.left -= d;
    r.right += d;
    m_pCaption->Resize(&r, 0);
    // Its lines and height are measured at the new width before the rows are solved.
    Update(m_pCaption, 0);
}
