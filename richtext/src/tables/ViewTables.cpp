// The view's table commands: forwarded to the flow whose caret stands on the table that holds
// the current cell.
#include <jvword32/DProcessor.h>

namespace {

// The flow holding the current flow as a cell, or the current flow itself when it is no cell.
DWord* TableHolder(const DProcessor& view)
{
    DWord* current = view.GetCurrentWord();
    if (!current)
        return nullptr;
    DWord* parent = current->GetParentWord();
    return parent && parent != current ? parent : current;
}

} // namespace

void DProcessor::SelectTable()
{
    if (DWord* flow = TableHolder(*this))
        flow->SelectTable();
}

void DProcessor::SelectTableRow()
{
    if (DWord* flow = TableHolder(*this))
        flow->SelectTableRow();
}

void DProcessor::SelectTableColumn()
{
    if (DWord* flow = TableHolder(*this))
        flow->SelectTableColumn();
}

void DProcessor::InsertTableRow(UNDO_MODE, void**)
{
    if (DWord* flow = TableHolder(*this))
        flow->InsertTableRow(UNDO_ACTION, nullptr);
}

void DProcessor::DeleteTableRow(UNDO_MODE, void**)
{
    if (DWord* flow = TableHolder(*this))
        flow->DeleteTableRow(UNDO_ACTION, nullptr);
}

void DProcessor::InsertTableColumn(UNDO_MODE, void**)
{
    if (DWord* flow = TableHolder(*this))
        flow->InsertTableColumn(UNDO_ACTION, nullptr);
}

void DProcessor::DeleteTableColumn(UNDO_MODE, void**)
{
    if (DWord* flow = TableHolder(*this))
        flow->DeleteTableColumn(UNDO_ACTION, nullptr);
}

void DProcessor::SetTableCellAlign(int align, DWord* cell, UNDO_MODE mode, void** out)
{
    DWord* flow = m_multiSelect.empty() ? TableHolder(*this) : GetCurrentWord();
    if (flow)
        flow->SetTableCellAlign(align, cell, mode, out);
}

void DProcessor::SetTableCellHeader(int header, DWord* cell, UNDO_MODE mode, void** out)
{
    DWord* flow = m_multiSelect.empty() ? TableHolder(*this) : GetCurrentWord();
    if (flow)
        flow->SetTableCellHeader(header, cell, mode, out);
}
