// The table's column and row solvers: each column's width between the widest unbreakable item
// of its cells and their unwrapped width, shared out to fill the table's width; each row's
// height from its tallest cell, stretched to a set table height; the caption kept centred.
#include <jvword32/DTable.h>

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

int* DTable::RecalcWidths(SIZE* available)
{
    if (!m_pCalcWidths)
        m_pCalcWidths = AllocVector(m_nColumns);
    int* calc = m_pCalcWidths;
    const int* set = m_pColumnWidths;
    if (!set && !m_pCaption)
        return calc;

    SIZE padding, spacing, border;
    GetBorderSizes(&padding, &spacing, &border);
    const int over = 2 * padding.cx + spacing.cx; // between two columns that both have a width
    const bool widthSet = m_nWidthUnit != kUnitAuto;
    const int n = m_nColumns;
    const bool cells = m_pCells && calc && n > 0 && m_nRows > 0;
    const auto setWidth = [&](int j) { return set ? set[j] : 0; };

    int captionMin = 0;
    if (m_pCaption) {
        SIZE preferred;
        GetTextSize(m_pCaption, &preferred, !widthSet, &captionMin);
    }

    std::vector<int> min(static_cast<size_t>(std::max(n, 0)));
    int nFixed = 0;
    int totalMin = 0;
    int totalMax = 0;
    if (cells) {
        for (int j = 0; j < n; ++j)
            calc[j] = min[j] = setWidth(j);
        if (widthSet) {
            const int sumFixed = GetSum(set, 0, set ? n : 0, &nFixed);
            // Set widths that together overflow the table shrink to fit it.
            if (sumFixed > available->cx && sumFixed > 0) {
                for (int j = 0; j < n; ++j)
                    calc[j] = min[j] = MulDiv(setWidth(j), std::max<int>(available->cx, 0), sumFixed);
            }
        }
        // Cells in one column: their widest content and widest unbreakable item.
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < m_nRows; ++i) {
                DWord* cell = m_pCells[i * n + j];
                if (!cell || GetCellAttr(cell).columnSpan > 0)
                    continue;
                SIZE preferred;
                int least = 0;
                GetTextSize(cell, &preferred, !(widthSet && setWidth(j)), &least);
                calc[j] = std::max<int>(calc[j], preferred.cx);
                min[j] = std::max(min[j], least);
            }
        }
        // Cells over several columns: what the columns lack is shared in proportion to them.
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
                GetTextSize(cell, &preferred, !(widthSet && setWidth(j)), &least);
                const int end = j + attr.columnSpan + 1;
                int k = 0;
                const int spanned = GetSum(calc, j, end, &k);
                if (spanned == 0) {
                    calc[j] = preferred.cx;
                } else if (const int need = preferred.cx - (k - 1) * over; spanned < need) {
                    std::vector<int> grown(calc + j, calc + end);
                    for (int l = j; l < end; ++l)
                        calc[l] += MulDiv(need - spanned, grown[static_cast<size_t>(l - j)], spanned);
                }
                const int spannedMin = GetSum(min.data(), j, end, nullptr);
                if (spannedMin == 0) {
                    min[j] = least;
                } else if (const int need = least - (k - 1) * over; spannedMin < need) {
                    std::vector<int> grown(min.begin() + j, min.begin() + end);
                    for (int l = j; l < end; ++l)
                        min[l] += MulDiv(need - spannedMin, grown[static_cast<size_t>(l - j)], spannedMin);
                }
            }
        }
        totalMin = Sum(min);
        totalMax = GetSum(calc, 0, n, nullptr);
    }

    if (!widthSet) {
        RECT parent;
        GetParentRect(&parent);
        const int target
            = std::max({ GetCellsWidth(std::abs(parent.right - parent.left), border, padding, spacing),
                totalMin, captionMin });
        available->cx = std::max(totalMax, captionMin);
        if (cells && totalMax > target && totalMax != totalMin) {
            // Too wide for the parent: columns without a set width give up their slack in
            // proportion to it, never below their minimum.
            for (int j = 0; j < n; ++j) {
                if (!setWidth(j))
                    calc[j] = min[j] + MulDiv(calc[j] - min[j], target - totalMin, totalMax - totalMin);
            }
            totalMax = available->cx = GetSum(calc, 0, n, nullptr);
        }
        available->cx = std::min<LONG>(available->cx, target);
        RecalcCaptionRect(available);
        if (cells) {
            // The columns fill the width exactly: a wider caption widens them in proportion to
            // their widths, a narrower width shrinks their slack above the minimum.
            if (totalMax < available->cx) {
                if (totalMax > 0) {
                    for (int j = 0; j < n; ++j)
                        calc[j] += MulDiv(calc[j], available->cx - totalMax, totalMax);
                } else {
                    for (int j = 0; j < n; ++j)
                        calc[j] = available->cx / n;
                }
                FillExactly(calc, n, available->cx);
            } else if (totalMax > available->cx) {
                for (int j = 0; j < n; ++j)
                    calc[j] = min[j] + Scale(calc[j] - min[j], available->cx - totalMin, totalMax - totalMin);
                FillExactly(calc, n, available->cx);
            }
        }
    } else {
        totalMax = std::max<int>(totalMax, available->cx);
        const int target = std::max<int>({ totalMin, captionMin, static_cast<int>(available->cx) });
        if (totalMax > target) {
            if (cells && totalMax != totalMin) {
                for (int j = 0; j < n; ++j)
                    calc[j] = min[j] + MulDiv(calc[j] - min[j], target - totalMin, totalMax - totalMin);
            }
        } else if (cells) {
            const int room = target - totalMin;
            const int slack = GetSum(calc, 0, n, nullptr) - totalMin;
            const int sum = GetSum(calc, 0, n, nullptr);
            for (int j = 0; j < n; ++j) {
                if (nFixed == n)
                    calc[j] = Scale(min[j], target, totalMin);
                else if (slack == 0 && nFixed == 0)
                    calc[j] = min[j] + Scale(min[j], room, totalMin);
                else if (slack == 0 && !setWidth(j))
                    calc[j] = min[j] + room / (n - nFixed);
                else if (slack != 0 && nFixed && !setWidth(j))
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

    if (cells) {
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
                if (std::abs((r.right - r.left) - width) > kReflowSlack) {
                    r.right = r.left + width;
                    cell->Resize(&r, 0);
                    Update(cell, 0);
                }
            }
        }
    }
    return calc;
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
        calc[0] = std::max<int>(preferred.cy ? preferred.cy : r.bottom - r.top, setHeight(0));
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
    const int d = (target - (r.right - r.left)) / 2;
    if (!d)
        return;
    r.left -= d;
    r.right += d;
    m_pCaption->Resize(&r, 0);
    // Its lines and height are measured at the new width before the rows are solved.
    Update(m_pCaption, 0);
}
