// Spans of the current cell: how far they may reach, and setting them with undo, the cells they
// come to cover taken out and the positions they leave given new cells.
#include <jvword32/DTable.h>

#include "TableEdit.h"
#include "TableSteps.h"

#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>

#include <algorithm>

void DTable::GetCellMaxSpans(int& columnSpan, int& rowSpan)
{
    const int row = DTableEdit::CurrentRow(*this);
    const int column = DTableEdit::CurrentColumn(*this);
    if (!m_pCells || row < 1 || row > m_nRows || column < 1 || column > m_nColumns) {
        columnSpan = rowSpan = 0;
        return;
    }
    // Spans never reach past the table's last row or column.
    columnSpan = std::clamp(columnSpan, 0, m_nColumns - column);
    rowSpan = std::clamp(rowSpan, 0, m_nRows - row);
    for (int i = row - 1; i < row + rowSpan; ++i) {
        for (int j = column - 1; j < column + columnSpan; ++j) {
            if (i == row - 1 && j == column - 1)
                continue;
            int ci = i, cj = j;
            DWord* cell = m_pCells[i * m_nColumns + j];
            bool plain = false;
            if (cell) {
                int spans[2] = {};
                cell->GetSpecialAttr(nullptr, nullptr, &spans[0], &spans[1]);
                plain = spans[0] == 0 && spans[1] == 0;
            } else if (!GetSpanCorner(&ci, &cj)) {
                ci = cj = -1; // no cell covers the position
            }
            const bool ownSpan = cell == nullptr && ci >= 0 && ci <= row - 1 && cj <= column - 1;
            if (plain || ownSpan)
                continue;
            if (j >= column) {
                columnSpan = j - column; // this column and those right of it stay out
                break;
            }
            rowSpan = i - row;
            return;
        }
    }
}

void DTable::SetCellSpans(int columnSpan, int rowSpan, DWord* cell, UNDO_MODE mode, void** out)
{
    const int row = DTableEdit::CurrentRow(*this);
    const int column = DTableEdit::CurrentColumn(*this);
    DWord* current = GetCell(row, column);
    if (row < 1 || !current || (cell && cell != current))
        return;
    cell = current;
    int oldColumnSpan = 0, oldRowSpan = 0;
    cell->GetSpecialAttr(nullptr, nullptr, &oldColumnSpan, &oldRowSpan);
    GetCellMaxSpans(columnSpan, rowSpan);
    DUndoState scope(
        mode, out, DTableEdit::ActionName(IDS_ACTION_CHANGE_SPANS).c_str(), DTableEdit::Caret(*this));
    const int lastRow = row - 1 + rowSpan, lastColumn = column - 1 + columnSpan;

    RECT before;
    cell->GetRect(&before);
    RECT after = before;
    for (int i = row - 1; i <= lastRow; ++i) {
        for (int j = column - 1; j <= lastColumn; ++j) {
            DWord* absorbed = m_pCells[i * m_nColumns + j];
            if (!absorbed || absorbed == cell)
                continue;
            RECT r;
            absorbed->GetRect(&r);
            after.right = r.right;
            after.bottom = r.bottom;
            AssignCell(nullptr, i + 1, j + 1, scope.GetMode(), scope.GetHolder());
        }
    }
    for (int i = row - 1; i <= row - 1 + oldRowSpan && i < m_nRows; ++i) {
        for (int j = column - 1; j <= column - 1 + oldColumnSpan && j < m_nColumns; ++j) {
            if ((i > lastRow || j > lastColumn) && !m_pCells[i * m_nColumns + j])
                AssignCell(CreateCell(1), i + 1, j + 1, scope.GetMode(), scope.GetHolder());
        }
    }
    const bool records = DTableEdit::Records(scope);
    if (records)
        scope.Add(new richtext::DUndoResizeWord(cell, before, after));
    cell->Resize(&after, 0);
    if (records)
        scope.Add(new richtext::DUndoSpecialAttr(cell));
    cell->SetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
    DTableEdit::ReapplySize(*this);
    scope.Exit(GetWord(), 1);
}
