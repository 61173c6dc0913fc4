// The flow's side of the caret and keyboard: the view's caret as the flow reaches it, and the
// selection and insertion commands the keys call, in the form the keys need.
#include <jvword32/DWord.h>

#include "PaintContext.h"
#include "ShownSelection.h"

#include <jvword32/DCaret.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <windows.h>

#include <cstring>

namespace {

// Inverts the selection where it shows: on the screen when it was off, off when it was on.
void InvertShown(DWord& flow)
{
    richtext::PaintContext context(&flow);
    if (richtext::ShowsSelection(flow, context.paint))
        flow.GetSelect().InverseStruct(&context.paint);
}

} // namespace

void DWord::DrawCaret()
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().Draw();
}

void DWord::CaretSetScroll(int bits)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().SetScroll(bits);
}

void DWord::CaretResetTimer()
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().ResetTimer();
}

int DWord::GetYScrollPage()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetYScrollPage() : 0;
}

int DWord::CreatePiece(int type, void* data, UNDO_MODE mode, void** out)
{
    return InsertPiece(NewPiece(type, data, 0), mode, out);
}

int DWord::InsertPiece(DPiece* piece, UNDO_MODE mode, void** out)
{
    if (!piece)
        return 0;
    DPoint at = *m_caret;
    int inserted = 0;
    if (IsPieceKind(piece->GetType(), PIECE_SECTION)) {
        // A section break is an action of its own.
        inserted = at.InsertPiece(piece, UNDO_ACTION, nullptr);
    } else {
        DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_INSERT).c_str(), &at);
        if (m_select->IsSelected() && m_select->GetType() != WP_SELECT_BOX_RECT) {
            ReplaceSel(nullptr, scope.GetMode(), scope.GetHolder());
            at = *m_caret;
        }
        inserted = at.InsertPiece(piece, scope.GetMode(), scope.GetHolder());
        scope.Exit(this, inserted, &at);
        if (inserted && IsPieceKind(piece->GetType(), PIECE_WORD_OBJECT))
            --at;
    }
    if (!inserted)
        delete piece; // still the caller's on failure, and the caller handed it over
    SetCaretPosition(at);
    return inserted;
}

void DWord::ReplaceSel(char* text, UNDO_MODE mode, void** out)
{
    const bool selected = m_select->IsSelected() && m_select->Normalize();
    const DPoint undoPoint = selected ? *m_select->GetFirstPoint() : *m_caret;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_REPLACE).c_str(), &undoPoint);
    if (selected) {
        InvertShown(*this); // off the screen
        DPoint first = *m_select->GetFirstPoint();
        DPoint last = *m_select->GetLastPoint();
        if (first.GetPiece() && IsPieceKind(first.GetPiece()->GetType(), PIECE_SECTION))
            ++first;
        m_select->DeSelect();
        // The old content goes first and the text is typed where it was: typed first, text that
        // splits a run would leave the range's ends pointing into the wrong pieces.
        first.DeleteTo(last, scope.GetMode(), scope.GetHolder());
        SetCaretPosition(first);
    }
    if (text && *text)
        m_caret->InsertCurrent(
            text, static_cast<int>(std::strlen(text)), 0, nullptr, scope.GetMode(), scope.GetHolder());
    scope.Exit(this, 1, m_caret.get());
}

void DWord::HideSelection()
{
    if (!m_select->IsSelected())
        return;
    HideCaret();
    m_select->Normalize();
    InvertShown(*this); // off the screen
    m_select->DeSelect();
}

void DWord::ShowSelection()
{
    if (!m_select->IsSelected())
        return;
    HideCaret();
    m_select->Normalize();
    InvertShown(*this);
}

void DWord::ShowSelection(DPoint& from, DPoint& to)
{
    HideCaret();
    richtext::PaintContext context(this);
    if (context.paint.technology == DT_RASDISPLAY && IsFocusGained())
        m_select->InverseSelect(context.paint.dc, from, to, context.paint.wrapRect, nullptr);
}

// FIXME: drag and drop comes with the mouse; until then none is ever under way.
int DWord::IsOnDragDrop()
{
    return 0;
}

void DWord::SetDragDropCursor(int) { }
