// Rows and columns: the structural changes without undo that the commands and their undo steps
// share, and the commands on the current row or column, with undo.
#include <jvword32/DTable.h>

#include "TableEdit.h"
#include "TableSteps.h"

#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>

#include <algorithm>

namespace {

// The table's matrix with `count` lines inserted before `at` (0-based) or, with a negative
// count, removed from `at` on, along rows (`byRows`) or columns. New positions are null.
DWord** Reshape(DWord** cells, int rows, int columns, bool byRows, int at, int count, int& newRows,
    int& newColumns, DWord** (*alloc)(int, int))
{
    newRows = byRows ? rows + count : rows;
    newColumns = byRows ? columns : columns + count;
    DWord** fresh = alloc(newRows, newColumns);
    if (!fresh || !cells)
        return fresh;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            int line = byRows ? r : c;
            if (line >= at) {
                if (count < 0 && line < at - count)
                    continue; // removed
                line += count;
            }
            const int nr = byRows ? line : r, nc = byRows ? c : line;
            fresh[nr * newColumns + nc] = cells[r * columns + c];
        }
    }
    return fresh;
}

int SpanOf(DWord* cell, bool columns)
{
    int columnSpan = 0, rowSpan = 0;
    cell->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
    return columns ? columnSpan : rowSpan;
}

void SetSpan(DWord* cell, bool columns, int span)
{
    cell->SetSpecialAttr(nullptr, nullptr, columns ? &span : nullptr, columns ? nullptr : &span);
}

} // namespace

void DTable::IncreaseRows(int row, int count)
{
    if (count < 0) {
        DecreaseRows(row, -count);
        return;
    }
    if (count == 0 || row < 1 || row > m_nRows + 1)
        return;
    int rows = 0, columns = 0;
    DWord** fresh = Reshape(m_pCells, m_nRows, m_nColumns, true, row - 1, count, rows, columns, AllocMatrix);
    FreeMatrix(m_pCells);
    m_pCells = fresh;
    for (int i = 0; m_pRowHeights && i < count; ++i)
        m_pRowHeights = ReAllocVector(m_pRowHeights, m_nRows + 1 + i, m_nRows + 2 + i, row);
    m_nRows = rows;
    // The new rows join the header when they come before one of its rows, and the footer when
    // they come after one of its rows.
    if (row <= m_nHeaderRows)
        m_nHeaderRows += count;
    else if (m_nFooterRows > 0 && row > m_nRows - m_nFooterRows)
        m_nFooterRows += count;
    m_pCalcHeights = FreeVector(m_pCalcHeights);
}

void DTable::DecreaseRows(int row, int count)
{
    if (count < 0) {
        IncreaseRows(row, -count);
        return;
    }
    count = std::min(count, m_nRows - row + 1);
    if (count <= 0 || row < 1)
        return;
    const int oldRows = m_nRows;
    int rows = 0, columns = 0;
    DWord** fresh = Reshape(m_pCells, m_nRows, m_nColumns, true, row - 1, -count, rows, columns, AllocMatrix);
    FreeMatrix(m_pCells);
    m_pCells = fresh;
    for (int i = 0; m_pRowHeights && i < count; ++i)
        m_pRowHeights = ReAllocVector(m_pRowHeights, oldRows + 1 - i, oldRows - i, row);
    m_nRows = rows;
    if (m_nHeaderRows > 0 && row <= m_nHeaderRows)
        m_nHeaderRows = std::max(m_nHeaderRows - count, 0);
    else if (m_nFooterRows > 0 && row > oldRows - m_nFooterRows)
        m_nFooterRows = std::max(m_nFooterRows - count, 0);
    m_pCalcHeights = FreeVector(m_pCalcHeights);
}

void DTable::IncreaseColumns(int column, int count)
{
    if (count < 0) {
        DecreaseColumns(column, -count);
        return;
    }
    if (count == 0 || column < 1 || column > m_nColumns + 1)
        return;
    int rows = 0, columns = 0;
    DWord** fresh
        = Reshape(m_pCells, m_nRows, m_nColumns, false, column - 1, count, rows, columns, AllocMatrix);
    FreeMatrix(m_pCells);
    m_pCells = fresh;
    for (int i = 0; m_pColumnWidths && i < count; ++i)
        m_pColumnWidths = ReAllocVector(m_pColumnWidths, m_nColumns + i, m_nColumns + 1 + i, column - 1);
    m_nColumns = columns;
    m_pCalcWidths = FreeVector(m_pCalcWidths);
}

void DTable::DecreaseColumns(int column, int count)
{
    if (count < 0) {
        IncreaseColumns(column, -count);
        return;
    }
    count = std::min(count, m_nColumns - column + 1);
    if (count <= 0 || column < 1)
        return;
    const int oldColumns = m_nColumns;
    int rows = 0, columns = 0;
    DWord** fresh
        = Reshape(m_pCells, m_nRows, m_nColumns, false, column - 1, -count, rows, columns, AllocMatrix);
    FreeMatrix(m_pCells);
    m_pCells = fresh;
    for (int i = 0; m_pColumnWidths && i < count; ++i)
        m_pColumnWidths = ReAllocVector(m_pColumnWidths, oldColumns - i, oldColumns - 1 - i, column - 1);
    m_nColumns = columns;
    m_pCalcWidths = FreeVector(m_pCalcWidths);
}

void DTable::InsertRow(UNDO_MODE mode, void** out)
{
    // Checked before dividing: a table without columns takes no rows this way.
    if (m_nColumns <= 0 || m_nRows >= kMaxCells / m_nColumns)
        return;
    const int row = DTableEdit::CurrentRow(*this);
    if (row < 1 && !m_pCaption) {
        CorrectCaption(kCaptionAbove, mode, out);
        return;
    }
    DUndoState scope(
        mode, out, DTableEdit::ActionName(IDS_ACTION_INSERT_ROW).c_str(), DTableEdit::Caret(*this));
    const bool records = DTableEdit::Records(scope);
    if (m_pCells && row >= 1 && row <= m_nRows) {
        if (records)
            scope.Add(new richtext::DUndoTableRows(this, row, 1));
        IncreaseRows(row, 1);
        const int r0 = row - 1;
        for (int c = 0; c < m_nColumns; ++c) {
            int i = r0, j = c;
            if (GetSpanCorner(&i, &j) && i < r0) {
                // A cell spanning across the new row grows by it, once.
                if (j == c) {
                    DWord* cell = m_pCells[i * m_nColumns + j];
                    if (records)
                        scope.Add(new richtext::DUndoSpecialAttr(cell));
                    SetSpan(cell, false, SpanOf(cell, false) + 1);
                }
            } else {
                AssignCell(CreateCell(1), r0 + 1, c + 1, scope.GetMode(), scope.GetHolder());
            }
        }
        for (int c = 0; c < m_nColumns; ++c) {
            DWord* cell = m_pCells[r0 * m_nColumns + c];
            if (r0 < m_nHeaderRows)
                SetHeadersAttr(cell, scope.GetMode(), scope.GetHolder());
            else if (r0 >= m_nRows - m_nFooterRows)
                SetFootersAttr(cell, scope.GetMode(), scope.GetHolder());
        }
        m_pCalcHeights = FreeVector(m_pCalcHeights);
        int more = 0;
        DTableEdit::Walk(*this).GetDown(&more); // stays on the cell it stood on
        DTableEdit::ReapplySize(*this);
    }
    scope.Exit(GetWord(), 1, DTableEdit::Caret(*this));
    DTableEdit::ShowCurrentCell(*this);
}

void DTable::DeleteRow(UNDO_MODE mode, void** out)
{
    const int row = DTableEdit::CurrentRow(*this);
    if (!m_pCaption && m_nRows <= 1)
        return;
    if (m_pCaption && row < 1) {
        if (m_nRows > 0)
            CorrectCaption(kNoCaption, mode, out);
        return;
    }
    DUndoState scope(
        mode, out, DTableEdit::ActionName(IDS_ACTION_DELETE_ROW).c_str(), DTableEdit::Caret(*this));
    const bool records = DTableEdit::Records(scope);
    if (m_pCells && row >= 1 && row <= m_nRows) {
        const int r0 = row - 1;
        for (int c = 0; c < m_nColumns; ++c) {
            DWord* moved = nullptr;
            int i = r0, j = c;
            if (GetSpanCorner(&i, &j) && j == c) {
                DWord* cell = m_pCells[i * m_nColumns + j];
                if (records)
                    scope.Add(new richtext::DUndoSpecialAttr(cell));
                const int rowSpan = SpanOf(cell, false) - 1;
                SetSpan(cell, false, rowSpan);
                // A cell that starts on the row and spans below it moves down into its own span.
                if (i == r0 && rowSpan >= 0 && m_nRows > 1) {
                    DTableEdit::PlaceCell(
                        *this, cell, r0 + 2, c + 1, scope.GetMode(), scope.GetHolder(), false);
                    moved = cell;
                }
            }
            if (DWord* here = m_pCells[r0 * m_nColumns + c])
                DTableEdit::PlaceCell(
                    *this, nullptr, r0 + 1, c + 1, scope.GetMode(), scope.GetHolder(), here != moved);
        }
        if (records)
            scope.Add(new richtext::DUndoTableRows(this, row, -1));
        m_pCalcHeights = FreeVector(m_pCalcHeights);
        const bool last = row == m_nRows;
        DecreaseRows(row, 1);
        if (last) {
            int more = 0;
            DTableEdit::Walk(*this).GetUp(&more);
        }
        DTableEdit::ReapplySize(*this);
    }
    scope.Exit(GetWord(), 1, DTableEdit::Caret(*this));
    DTableEdit::ShowCurrentCell(*this);
}

void DTable::InsertColumn(UNDO_MODE mode, void** out)
{
    const int column = DTableEdit::CurrentColumn(*this);
    // The cell limit holds for columns too: a stored table beyond it would not be read back.
    if (!m_pCells || column < 1 || column > m_nColumns || m_nRows * (m_nColumns + 1) > kMaxCells)
        return;
    DUndoState scope(
        mode, out, DTableEdit::ActionName(IDS_ACTION_INSERT_COLUMN).c_str(), DTableEdit::Caret(*this));
    const bool records = DTableEdit::Records(scope);
    if (records)
        scope.Add(new richtext::DUndoTableColumns(this, column, 1));
    IncreaseColumns(column, 1);
    const int c0 = column - 1;
    for (int r = 0; r < m_nRows; ++r) {
        int i = r, j = c0;
        if (GetSpanCorner(&i, &j) && j < c0) {
            if (i == r) {
                DWord* cell = m_pCells[i * m_nColumns + j];
                if (records)
                    scope.Add(new richtext::DUndoSpecialAttr(cell));
                SetSpan(cell, true, SpanOf(cell, true) + 1);
            }
        } else {
            AssignCell(CreateCell(1), r + 1, c0 + 1, scope.GetMode(), scope.GetHolder());
        }
    }
    for (int r = 0; r < m_nRows; ++r) {
        DWord* cell = m_pCells[r * m_nColumns + c0];
        if (r < m_nHeaderRows)
            SetHeadersAttr(cell, scope.GetMode(), scope.GetHolder());
        else if (r >= m_nRows - m_nFooterRows)
            SetFootersAttr(cell, scope.GetMode(), scope.GetHolder());
    }
    m_pCalcWidths = FreeVector(m_pCalcWidths);
    int more = 0;
    DTableEdit::Walk(*this).GetRight(&more);
    InitializeRects(GetLogSize()); // the cells take their columns' widths
    DTableEdit::ReapplySize(*this);
    scope.Exit(GetWord(), 1, DTableEdit::Caret(*this));
    DTableEdit::ShowCurrentCell(*this);
}

void DTable::DeleteColumn(UNDO_MODE mode, void** out)
{
    const int column = DTableEdit::CurrentColumn(*this);
    if (!m_pCells || column < 1 || column > m_nColumns || m_nColumns < 2)
        return;
    DUndoState scope(
        mode, out, DTableEdit::ActionName(IDS_ACTION_DELETE_COLUMN).c_str(), DTableEdit::Caret(*this));
    const bool records = DTableEdit::Records(scope);
    const int c0 = column - 1;
    for (int r = 0; r < m_nRows; ++r) {
        DWord* moved = nullptr;
        int i = r, j = c0;
        if (GetSpanCorner(&i, &j) && i == r) {
            DWord* cell = m_pCells[i * m_nColumns + j];
            if (records)
                scope.Add(new richtext::DUndoSpecialAttr(cell));
            const int columnSpan = SpanOf(cell, true) - 1;
            SetSpan(cell, true, columnSpan);
            if (j == c0 && columnSpan >= 0) {
                DTableEdit::PlaceCell(*this, cell, r + 1, c0 + 2, scope.GetMode(), scope.GetHolder(), false);
                moved = cell;
            }
        }
        if (DWord* here = m_pCells[r * m_nColumns + c0])
            DTableEdit::PlaceCell(
                *this, nullptr, r + 1, c0 + 1, scope.GetMode(), scope.GetHolder(), here != moved);
    }
    if (records)
        scope.Add(new richtext::DUndoTableColumns(this, column, -1));
    m_pCalcWidths = FreeVector(m_pCalcWidths);
    const bool last = column == m_nColumns;
    DecreaseColumns(column, 1);
    if (last) {
        int more = 0;
        DTableEdit::Walk(*this).GetLeft(&more);
    }
    InitializeRects(GetLogSize());
    DTableEdit::ReapplySize(*this);
    scope.Exit(GetWord(), 1, DTableEdit::Caret(*this));
    DTableEdit::ShowCurrentCell(*this);
}
