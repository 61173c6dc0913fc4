// Cells put into a table with undo, and what the table's edits share: the current cell, the
// matrix fitted to a new size, single entries of the set lists, the caret the edits are named at.
#include "TableEdit.h"

#include "TableSteps.h"

#include <jvword32/DProcessor.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <algorithm>

DWordObjectIterator& DTableEdit::Walk(DTable& table)
{
    table.GetPointer(0); // makes the walk on first use
    return *table.GetIterator();
}

int DTableEdit::CurrentRow(DTable& table)
{
    return static_cast<DTableIterator&>(Walk(table)).GetRow();
}

int DTableEdit::CurrentColumn(DTable& table)
{
    return static_cast<DTableIterator&>(Walk(table)).GetColumn();
}

const DPoint* DTableEdit::Caret(DTable& table)
{
    DWord* flow = table.GetWord();
    return flow ? &flow->GetCaretPosition() : nullptr;
}

std::string DTableEdit::ActionName(unsigned id)
{
    return richtext::LoadEngineString(id);
}

void DTableEdit::ShowCurrentCell(DTable& table)
{
    DWord* flow = table.GetWord();
    if (!flow)
        return;
    DWord* cell = table.GetPointer(1);
    if (DProcessor* view = flow->GetProcessor(flow->GetCurrentProcessorID()))
        view->SetCurrentWordID(cell);
}

void DTableEdit::ReapplySize(DTable& table)
{
    if (table.GetWord())
        table.SetLogSize(table.GetLogSize(), 1, 1);
}

void DTableEdit::PlaceCell(
    DTable& table, DWord* cell, int row, int column, UNDO_MODE mode, void** out, bool owning)
{
    const bool inside = row == 0
        || (table.m_pCells && row >= 1 && row <= table.m_nRows && column >= 1 && column <= table.m_nColumns);
    if (!inside)
        return;
    DWord* old = table.GetCell(row, column);
    DUndoState scope(mode, out, ActionName(IDS_ACTION_CHANGE_PROPERTIES).c_str(), Caret(table));
    if (Records(scope))
        scope.Add(new richtext::DUndoAssignCell(&table, cell, row, column, old, owning ? 1 : 0));
    else if (owning && old != cell)
        table.DeleteCell(old);
    table.SetCell(cell, row, column);
    scope.Exit(table.GetWord(), 1);
}

void DTableEdit::CorrectCellsMatrix(DTable& table, int rows, int columns)
{
    DWord** fresh = DTable::AllocMatrix(rows, columns);
    for (int r = 0; r < table.m_nRows; ++r) {
        for (int c = 0; c < table.m_nColumns; ++c) {
            DWord* cell = table.m_pCells ? table.m_pCells[r * table.m_nColumns + c] : nullptr;
            if (!cell)
                continue;
            if (!fresh || r >= rows || c >= columns) {
                table.DeleteCell(cell);
                continue;
            }
            int columnSpan = 0, rowSpan = 0;
            cell->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
            columnSpan = std::min(columnSpan, columns - 1 - c);
            rowSpan = std::min(rowSpan, rows - 1 - r);
            cell->SetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
            fresh[r * columns + c] = cell;
        }
    }
    DTable::FreeMatrix(table.m_pCells);
    table.m_pCells = fresh;
}

int DTableEdit::RowHeight(const DTable& table, int row)
{
    return table.m_pRowHeights && row >= 0 && row <= table.m_nRows ? table.m_pRowHeights[row] : 0;
}

void DTableEdit::SetRowHeight(DTable& table, int row, int height)
{
    if (table.m_pRowHeights && row >= 0 && row <= table.m_nRows)
        table.m_pRowHeights[row] = height;
}

int DTableEdit::ColumnWidth(const DTable& table, int column)
{
    return table.m_pColumnWidths && column >= 1 && column <= table.m_nColumns
        ? table.m_pColumnWidths[column - 1]
        : 0;
}

void DTableEdit::SetColumnWidth(DTable& table, int column, int width)
{
    if (table.m_pColumnWidths && column >= 1 && column <= table.m_nColumns)
        table.m_pColumnWidths[column - 1] = width;
}

void DTable::AssignCell(DWord* cell, int row, int column, UNDO_MODE mode, void** out)
{
    DTableEdit::PlaceCell(*this, cell, row, column, mode, out, true);
}
