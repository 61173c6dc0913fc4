// The undo steps of table editing. Each replays its change with undo mode 0, after putting the
// table's current cell back where it stood when the step was made.
#include "TableSteps.h"

#include "RangeSteps.h"
#include "TableEdit.h"

#include <jvword32/DContext.h>
#include <jvword32/DWord.h>

#include <algorithm>
#include <utility>

namespace richtext {

namespace {

// The object's own walk, made on first use.
DWordObjectIterator& CurrentWalk(DWordObject& object)
{
    object.GetPointer(0);
    return *object.GetIterator();
}

} // namespace

CurrentCellMark::CurrentCellMark(DWordObject* object)
    : m_object(object)
    , m_state(object->CreateIterator())
{
    m_state->SetCurrentState(CurrentWalk(*object));
}

void CurrentCellMark::ApplyTo(DWordObject& object) const
{
    CurrentWalk(object).SetCurrentState(*m_state);
}

DUndoAssignCell::DUndoAssignCell(
    DTable* table, DWord* newCell, int row, int column, DWord* oldCell, int owning)
    : m_table(table)
    , m_current(table)
    , m_new(newCell)
    , m_row(row)
    , m_column(column)
    , m_old(oldCell)
    , m_owning(owning)
{
}

DUndoAssignCell::~DUndoAssignCell()
{
    if (m_owning)
        delete (m_done ? m_old : m_new);
}

int DUndoAssignCell::DoUndo()
{
    m_current.Restore();
    m_table->SetCell(m_old, m_row, m_column);
    m_done = 0;
    return 1;
}

int DUndoAssignCell::DoRedo()
{
    m_current.Restore();
    m_table->SetCell(m_new, m_row, m_column);
    m_done = 1;
    return 1;
}

DUndoTableRows::DUndoTableRows(DTable* table, int row, int count)
    : m_table(table)
    , m_current(table)
    , m_row(row)
    , m_count(count)
    , m_headerBefore(DTableEdit::HeaderRows(*table))
    , m_footerBefore(DTableEdit::FooterRows(*table))
{
    if (count < 0)
        m_removedHeight = DTableEdit::RowHeight(*table, row);
}

int DUndoTableRows::DoUndo()
{
    m_current.Restore();
    m_headerAfter = DTableEdit::HeaderRows(*m_table);
    m_footerAfter = DTableEdit::FooterRows(*m_table);
    m_table->DecreaseRows(m_row, m_count);
    DTableEdit::HeaderRows(*m_table) = m_headerBefore;
    DTableEdit::FooterRows(*m_table) = m_footerBefore;
    if (m_count < 0)
        DTableEdit::SetRowHeight(*m_table, m_row, m_removedHeight);
    m_done = 0;
    return 1;
}

int DUndoTableRows::DoRedo()
{
    m_current.Restore();
    m_table->IncreaseRows(m_row, m_count);
    DTableEdit::HeaderRows(*m_table) = m_headerAfter;
    DTableEdit::FooterRows(*m_table) = m_footerAfter;
    m_done = 1;
    return 1;
}

DUndoTableColumns::DUndoTableColumns(DTable* table, int column, int count)
    : m_table(table)
    , m_current(table)
    , m_column(column)
    , m_count(count)
{
    if (count < 0)
        m_removedWidth = DTableEdit::ColumnWidth(*table, column);
}

int DUndoTableColumns::DoUndo()
{
    m_current.Restore();
    m_table->DecreaseColumns(m_column, m_count);
    if (m_count < 0)
        DTableEdit::SetColumnWidth(*m_table, m_column, m_removedWidth);
    m_done = 0;
    return 1;
}

int DUndoTableColumns::DoRedo()
{
    m_current.Restore();
    m_table->IncreaseColumns(m_column, m_count);
    m_done = 1;
    return 1;
}

DUndoSpecialAttr::DUndoSpecialAttr(DWord* flow)
    : m_flow(flow)
{
    flow->GetSpecialAttr(&m_kept[0], &m_kept[1], &m_kept[2], &m_kept[3]);
}

int DUndoSpecialAttr::Swap()
{
    int live[4];
    m_flow->GetSpecialAttr(&live[0], &live[1], &live[2], &live[3]);
    m_flow->SetSpecialAttr(&m_kept[0], &m_kept[1], &m_kept[2], &m_kept[3]);
    std::copy(live, live + 4, m_kept);
    return 1;
}

DUndoCaptionAlign::DUndoCaptionAlign(DTable* table)
    : m_table(table)
    , m_kept(table->GetCaptionAlign())
{
}

int DUndoCaptionAlign::Swap()
{
    std::swap(DTableEdit::CaptionAlign(*m_table), m_kept);
    return 1;
}

DUndoPieceAttr::DUndoPieceAttr(const DPoint* point, DPiece* piece)
    : DUndoStep(point)
    , m_piece(piece)
    , m_old(piece->GetAttr())
{
    if (IsPieceKind(piece->GetType(), PIECE_WORD_OBJECT))
        m_current = std::make_unique<CurrentCellMark>(static_cast<DWordObject*>(piece));
}

DUndoPieceAttr::~DUndoPieceAttr()
{
    if (m_old)
        m_piece->FreeAttr(m_old);
    if (m_new)
        m_piece->FreeAttr(m_new);
}

int DUndoPieceAttr::DoUndo()
{
    if (m_current)
        m_current->Restore();
    if (!m_new)
        m_new = m_piece->GetAttr();
    if (m_old)
        m_piece->SetAttr(m_old, UNDO_NONE, nullptr);
    m_done = 0;
    return 1;
}

int DUndoPieceAttr::DoRedo()
{
    if (m_current)
        m_current->Restore();
    if (m_new)
        m_piece->SetAttr(m_new, UNDO_NONE, nullptr);
    m_done = 1;
    return 1;
}

DUndoReplacePiece::DUndoReplacePiece(DPoint& at)
    : DUndoStep(&at)
    , m_old(at)
    , m_copy(at)
{
    DPiece* old = at.GetPiece();
    const bool object = IsPieceKind(old->GetType(), PIECE_WORD_OBJECT);
    std::unique_ptr<CurrentCellMark> current;
    if (object)
        current = std::make_unique<CurrentCellMark>(static_cast<DWordObject*>(old));
    m_old.InitPosition();
    DPoint work = at;
    work.DeletePoint(0, UNDO_KEEP, reinterpret_cast<void**>(static_cast<DPoint*>(&m_old)));
    DPiece* copy = old->Copy();
    work.InsertPiece(copy, UNDO_NONE, nullptr);
    --work;
    // The copy's cells joined the flow's views as it went in.
    if (object)
        current->ApplyTo(*static_cast<DWordObject*>(copy));
    m_copy = DLocalPoint(work);
    m_copy.InitPosition();
    *m_point = work;
    if (DWord* flow = work.GetWord())
        flow->SetCaretPosition(work);
    at = work;
}

DUndoReplacePiece::~DUndoReplacePiece()
{
    DLocalPoint& out = m_done ? m_old : m_copy;
    FreeSubtree(out.GetContext(), out.GetNode());
}

void DUndoReplacePiece::Swap(DLocalPoint& out, DLocalPoint& in)
{
    out.InitPosition();
    DLocalPoint work = out;
    work.DeletePoint(0, UNDO_KEEP, reinterpret_cast<void**>(static_cast<DPoint*>(&out)));
    work.InsertPoint(&in, UNDO_NONE, nullptr);
    *m_point = work;
    if (DWord* flow = work.GetWord())
        flow->SetCaretPosition(work);
}

int DUndoReplacePiece::DoUndo()
{
    Swap(m_copy, m_old);
    m_done = 0;
    return 1;
}

int DUndoReplacePiece::DoRedo()
{
    Swap(m_old, m_copy);
    m_done = 1;
    return 1;
}

DUndoResizeWord::DUndoResizeWord(DWord* flow, RECT before, RECT after)
    : m_flow(flow)
    , m_before(before)
    , m_after(after)
{
}

int DUndoResizeWord::DoUndo()
{
    m_flow->Resize(&m_before, 0);
    return 1;
}

int DUndoResizeWord::DoRedo()
{
    m_flow->Resize(&m_after, 0);
    return 1;
}

} // namespace richtext
