// A table's sizes: the rows and columns a host may offer, the table's width and height from its
// cell area and back, the sizes of a table never laid out, and the logical size the flow around
// it asks for.
#include <jvword32/DTable.h>

#include "TableLayout.h"

#include <win32/Memory.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kOfferedRows = 100;
constexpr int kOfferedColumns = 50;
// Bytes of free paging file each offered row stands for.
constexpr SIZE_T kBytesPerRow = 2048;

} // namespace

int DTable::GetMaxDimensions(int* maxRows, int* maxColumns, SIZE* cellUnit)
{
    if (maxRows)
        *maxRows = kOfferedRows;
    if (maxColumns)
        *maxColumns = kOfferedColumns;
    if (!GetWord())
        return 0;
    SIZE unit;
    GetDefaultUnits(&unit);
    if (cellUnit)
        *cellUnit = unit;
    if (!maxColumns)
        return 1;
    RECT parent;
    GetParentRect(&parent);
    const int width = std::abs(parent.right - parent.left);
    // A zero unit leaves the offer as it is.
    const int fit = unit.cx > 0 ? width / unit.cx : 0;
    if (fit > 0 && fit < kOfferedColumns)
        *maxColumns = fit;
    if (maxRows) {
        MEMORYSTATUS status {};
        GlobalMemoryStatus(&status);
        *maxRows = static_cast<int>(std::min<SIZE_T>(status.dwAvailPageFile / kBytesPerRow, kOfferedRows));
    }
    return 1;
}

int DTable::GetTableWidth(int cellsWidth, SIZE border, SIZE padding, SIZE spacing) const
{
    const int n = m_nColumns;
    return cellsWidth + 2 * border.cx + 2 * n * padding.cx + (n + 1) * spacing.cx;
}

int DTable::GetCellsWidth(int tableWidth, SIZE border, SIZE padding, SIZE spacing) const
{
    const int n = m_nColumns;
    return tableWidth - 2 * border.cx - 2 * n * padding.cx - (n + 1) * spacing.cx;
}

// The caption counts as a row.
int DTable::GetTableHeight(int cellsHeight, SIZE border, SIZE padding, SIZE spacing) const
{
    const int m = m_nRows + (m_pCaption ? 1 : 0);
    return cellsHeight + 2 * border.cy + 2 * m * padding.cy + (m + 1) * spacing.cy;
}

int DTable::GetCellsHeight(int tableHeight, SIZE border, SIZE padding, SIZE spacing) const
{
    const int m = m_nRows + (m_pCaption ? 1 : 0);
    return tableHeight - 2 * border.cy - 2 * m * padding.cy - (m + 1) * spacing.cy;
}

void DTable::GetInitialSizes(SIZE* table, SIZE* caption, SIZE* cell)
{
    SIZE unit {};
    GetMaxDimensions(nullptr, nullptr, &unit);
    SIZE padding, spacing, border;
    GetBorderSizes(&padding, &spacing, &border);
    RECT parent;
    GetParentRect(&parent);
    const int n = m_nColumns;
    const int m = m_nRows + (m_pCaption ? 1 : 0);
    SIZE size;
    size.cx = m_nWidthUnit != kUnitAuto && m_nWidth
        ? richtext::LengthOf(m_nWidth, m_nWidthUnit, parent.right - parent.left)
        : GetTableWidth(unit.cx * std::max(n, 1), border, padding, spacing);
    size.cy = m_nHeightUnit != kUnitAuto && m_nHeight
        ? richtext::LengthOf(m_nHeight, m_nHeightUnit, parent.bottom - parent.top)
        : GetTableHeight(unit.cy * m, border, padding, spacing);
    if (table)
        *table = size;
    if (caption)
        *caption = m_pCaption ? SIZE { size.cx - 2 * padding.cx, unit.cy } : SIZE {};
    if (cell) {
        *cell = SIZE {};
        if (m_nRows > 0 && n > 0) {
            cell->cx
                = m_nWidthUnit != kUnitAuto ? GetCellsWidth(size.cx, border, padding, spacing) / n : unit.cx;
            cell->cy = m_nHeightUnit != kUnitAuto
                ? GetCellsHeight(size.cy, border, padding, spacing) / m_nRows
                : unit.cy;
        }
    }
}

void DTable::CalcLogSize(HDC, int, int, SIZE* size)
{
    SIZE padding, spacing, border;
    GetBorderSizes(&padding, &spacing, &border);
    if (m_nWidthUnit == kUnitAuto || !size->cx || !size->cy) {
        // Cells never placed get the initial sizes; the table is what its rows add up to.
        SIZE captionSize, cellSize;
        GetInitialSizes(nullptr, &captionSize, &cellSize);
        SIZE area {};
        if (m_pCaption) {
            RECT r;
            m_pCaption->GetRect(&r);
            if (!r.left && !r.right) {
                r.right = captionSize.cx;
                m_pCaption->Resize(&r, 0);
            }
            area = SIZE { r.right - r.left + 2 * padding.cx, r.bottom - r.top };
        }
        if (m_pCells) {
            area.cx = 0;
            for (int i = 0; i < m_nRows; ++i) {
                SIZE row {};
                for (int j = 0; j < m_nColumns; ++j) {
                    DWord* cell = m_pCells[i * m_nColumns + j];
                    if (!cell)
                        continue;
                    RECT r;
                    cell->GetRect(&r);
                    if (!r.left && !r.right) {
                        r.right = cellSize.cx;
                        r.bottom = cellSize.cy;
                        cell->Resize(&r, 0);
                    }
                    row.cx += r.right - r.left;
                    row.cy = std::max<LONG>(row.cy, r.bottom - r.top);
                }
                area.cx = std::max(area.cx, row.cx);
                area.cy += row.cy;
            }
        }
        *size = SIZE { GetTableWidth(area.cx, border, padding, spacing),
            GetTableHeight(area.cy, border, padding, spacing) };
        InitializeRects(*size);
        if (m_nWidthUnit == kUnitAuto)
            m_nWidth = size->cx;
        if (m_nHeightUnit == kUnitAuto)
            m_nHeight = size->cy;
        if (m_pCaption) {
            RECT r;
            m_pCaption->GetRect(&r);
            r.right = r.left + size->cx - 2 * padding.cx;
            m_pCaption->Resize(&r, 0);
        }
    }
    ReflowCells(0);
    RECT parent;
    GetParentRect(&parent);
    RECT rect { 0, 0, size->cx, size->cy };
    SetWordObjectRects(parent, &rect, GetHostValue(3) ? 1 : 0);
    *size = SIZE { rect.right - rect.left, rect.bottom - rect.top };
}

int DTable::InitializeRects(SIZE size)
{
    if (!m_pCells || !m_pColumnWidths)
        return 0;
    SIZE padding, spacing, border;
    GetBorderSizes(&padding, &spacing, &border);
    SIZE available { GetCellsWidth(size.cx, border, padding, spacing), size.cy };
    const int* widths = RecalcWidths(&available);
    if (!widths)
        return 0;
    // Each cell takes its first column's width; spans are added when the table is placed.
    ForEachTableCell([&](DWord* cell, int row, int column) {
        if (row == 0)
            return;
        RECT r;
        cell->GetRect(&r);
        if (const int width = widths[column - 1])
            r.right = r.left + width;
        if (r.right != r.left)
            cell->Resize(&r, 0);
    });
    return 1;
}
