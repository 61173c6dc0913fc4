// The flow's commands on the table at its caret: a cell's alignment and header flag, the table,
// its current row or column selected, and rows and columns inserted and deleted at its current
// cell; before a layout, the tables sized by their content start again from nothing.
#include <jvword32/DWord.h>

#include "TableSteps.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DTable.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <string>
#include <vector>

namespace {

DTable* TableAt(DWord& flow)
{
    DPiece* piece = flow.GetCaretPosition().GetPiece();
    return piece && IsPieceKind(piece->GetType(), PIECE_TABLE) ? static_cast<DTable*>(piece) : nullptr;
}

std::vector<DWord*>* MultiSelect(DWord& flow)
{
    DProcessor* view = flow.GetProcessor(flow.GetCurrentProcessorID());
    return view && !view->GetMultiSelect().empty() ? &view->GetMultiSelect() : nullptr;
}

enum class CellValue { Align, Header };

// Sets one special value of the cell, or of every flow of the multi-select list, each with its
// undo step; the header flag also tells the table the cell's new role.
void SetCellValue(DWord& flow, CellValue which, int value, DWord* cell, UNDO_MODE mode, void** out)
{
    DTable* table = TableAt(flow);
    std::vector<DWord*>* list = MultiSelect(flow);
    if (!cell && !list) {
        if (!table)
            return;
        cell = table->GetPointer(1);
        if (!cell || cell == &flow)
            return;
    }
    const UINT name = which == CellValue::Align ? IDS_ACTION_CELL_ALIGNMENT : IDS_ACTION_CELL_ATTRIBUTES;
    DUndoState scope(mode, out, richtext::LoadEngineString(name).c_str(), &flow.GetCaretPosition());
    std::vector<DWord*> treated = list ? *list : std::vector<DWord*> { cell };
    if (!list)
        cell->HideCaret();
    for (DWord* each : treated) {
        if (which == CellValue::Header && table) {
            if (value)
                table->SetHeadersAttr(each, scope.GetMode(), scope.GetHolder());
            else
                table->SetCellsAttr(each, scope.GetMode(), scope.GetHolder());
        }
        if (scope.GetMode() > UNDO_KEEP)
            scope.Add(new richtext::DUndoSpecialAttr(each));
        if (which == CellValue::Align)
            each->SetSpecialAttr(&value, nullptr, nullptr, nullptr);
        else
            each->SetSpecialAttr(nullptr, &value, nullptr, nullptr);
    }
    scope.Exit(&flow, 1);
    if (which == CellValue::Header)
        flow.Update(static_cast<ACTION_FLAG>(0x80000000u), REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    else
        flow.Draw(nullptr);
    if (!list) {
        cell->UpdateCaret(nullptr, 1);
        cell->ShowCaret();
    }
}

enum class TableEdit { InsertRow, DeleteRow, InsertColumn, DeleteColumn };

void EditTable(DWord& flow, TableEdit edit, UNDO_MODE mode, void** out)
{
    DTable* table = TableAt(flow);
    if (!table)
        return;
    static constexpr UINT kNames[] = { IDS_ACTION_INSERT_ROW, IDS_ACTION_DELETE_ROW, IDS_ACTION_INSERT_COLUMN,
        IDS_ACTION_DELETE_COLUMN };
    DUndoState scope(mode, out, richtext::LoadEngineString(kNames[static_cast<int>(edit)]).c_str(),
        &flow.GetCaretPosition());
    if (DWord* before = table->GetPointer(1))
        before->HideCaret();
    switch (edit) {
    case TableEdit::InsertRow:
        table->InsertRow(scope.GetMode(), scope.GetHolder());
        break;
    case TableEdit::DeleteRow:
        table->DeleteRow(scope.GetMode(), scope.GetHolder());
        break;
    case TableEdit::InsertColumn:
        table->InsertColumn(scope.GetMode(), scope.GetHolder());
        break;
    case TableEdit::DeleteColumn:
        table->DeleteColumn(scope.GetMode(), scope.GetHolder());
        break;
    }
    // A row command may have replaced nothing but the caption; the table is still at the caret.
    if (DWord* current = table->GetPointer(1)) {
        const bool inserted = edit == TableEdit::InsertRow || edit == TableEdit::InsertColumn;
        DProcessor* view = flow.GetProcessor(flow.GetCurrentProcessorID());
        if (inserted)
            current->UpdateCaret(nullptr, 1);
        else if (view)
            view->GetCaret().Update(current, nullptr, 0);
        current->ShowCaret();
        current->UpdateMenuState();
    }
    scope.Exit(&flow, 1);
}

} // namespace

void DWord::SetTableCellAlign(int align, DWord* cell, UNDO_MODE mode, void** out)
{
    SetCellValue(*this, CellValue::Align, align, cell, mode, out);
}

void DWord::SetTableCellHeader(int header, DWord* cell, UNDO_MODE mode, void** out)
{
    SetCellValue(*this, CellValue::Header, header, cell, mode, out);
}

void DWord::SelectTable()
{
    if (DTable* table = TableAt(*this))
        table->SelectAll();
}

void DWord::SelectTableRow()
{
    if (DTable* table = TableAt(*this))
        table->SelectRow();
}

void DWord::SelectTableColumn()
{
    if (DTable* table = TableAt(*this))
        table->SelectColumn();
}

void DWord::InsertTableRow(UNDO_MODE mode, void** out)
{
    EditTable(*this, TableEdit::InsertRow, mode, out);
}

void DWord::DeleteTableRow(UNDO_MODE mode, void** out)
{
    EditTable(*this, TableEdit::DeleteRow, mode, out);
}

void DWord::InsertTableColumn(UNDO_MODE mode, void** out)
{
    EditTable(*this, TableEdit::InsertColumn, mode, out);
}

void DWord::DeleteTableColumn(UNDO_MODE mode, void** out)
{
    EditTable(*this, TableEdit::DeleteColumn, mode, out);
}

// Tables not fixed in both directions take their size from their content: before a layout each
// starts again from nothing.
void DWord::RemeasureSizedByContent(bool cellsToo)
{
    DContext& tree = *m_context;
    for (POSITION node = tree.GetRootPosition(); node; node = tree.GetNextInOrder(node)) {
        DPiece* piece = tree.GetKind(node) != NODE_END ? tree.GetAt(node) : nullptr;
        if (!piece || !IsPieceKind(piece->GetType(), PIECE_TABLE))
            continue;
        auto* table = static_cast<DTable*>(piece);
        if (table->GetWidthUnit() != DTable::kUnitFixed || table->GetHeightUnit() != DTable::kUnitFixed) {
            table->ResetMetrics();
            table->SetLogSize(0, 0, 0, 1);
            if (cellsToo)
                table->UpdateMetrics(SIZE { 0, 0 });
        }
    }
}
