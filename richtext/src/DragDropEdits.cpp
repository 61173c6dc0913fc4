/*
 * Shows, hides, copies, deletes and inserts a flow's selected content for the mouse. The highlight
 * is an inversion, so the same drawing puts it on and takes it off, and it has to be taken off
 * while the selection still exists. Edits run inside a DUndoState, and InsertContext hands its
 * scope to DeleteSelection so that replacing a selection is one action. Positions are worked on as
 * copies and written back to the caret at the end.
 */
#include "DragDropEdits.h"

#include "PaintContext.h"

#include <jvword32/DContext.h>
#include <jvword32/DDragDrop.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <memory>

namespace richtext {

namespace {

bool IsKind(const DPiece* piece, int mask)
{
    return piece && IsPieceKind(piece->GetType(), mask);
}

// The selection stands inverted while the flow's view has the focus (see ShownSelection.h).
bool Shows(DWord& flow)
{
    return flow.IsFocusGained() != 0;
}

} // namespace

void ShowSelection(DWord& flow)
{
    DSelect& select = flow.GetSelect();
    if (!select.IsSelected())
        return;
    flow.HideCaret();
    // The caret is already hidden here, even when the focus is elsewhere and nothing gets
    // inverted.
    if (!select.Normalize() || !Shows(flow))
        return;
    PaintContext context(&flow);
    select.InverseStruct(&context.paint);
}

void ShowSelection(DWord& flow, DPoint& from, DPoint& to)
{
    flow.HideCaret();
    if (!Shows(flow))
        return;
    PaintContext context(&flow);
    if (context.paint.dc)
        flow.GetSelect().InverseSelect(context.paint.dc, from, to, context.paint.wrapRect, nullptr);
}

void HideSelection(DWord& flow)
{
    DSelect& select = flow.GetSelect();
    if (select.IsSelected()) {
        flow.HideCaret();
        // This must come before DeSelect(), since ShowSelection does nothing without a selection.
        ShowSelection(flow); // inverting again takes the highlight off
        select.DeSelect();
    }
    if (DWord::dragDrop)
        DWord::dragDrop->Reset(1);
}

bool IsEmptyFlow(DWord& flow)
{
    // p is a copy, so the caret stays put while the piece one step past the head is looked at.
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    ++p;
    return IsKind(p.GetPiece(), PIECE_CLOSING);
}

DContext* CopySelected(DWord& flow)
{
    DSelect& select = flow.GetSelect();
    if (!select.IsSelected() || !select.Normalize())
        return nullptr;
    DPoint first = *select.GetFirstPoint();
    DPoint last = *select.GetLastPoint();
    if (IsKind(first.GetPiece(), PIECE_HEADER))
        ++first;
    // If the piece just before the end is a footer, the end moves back in front of it.
    DPoint beforeLast = last;
    if (--beforeLast && IsKind(beforeLast.GetPiece(), PIECE_FOOTER))
        last = beforeLast;
    auto context = std::make_unique<DContext>();
    if (!first.CopyTo(last, context.get()))
        return nullptr;
    // The caller owns the returned tree; a failed copy is freed by the unique_ptr.
    return context.release();
}

void DeleteSelection(DWord& flow, UNDO_MODE mode, void** out)
{
    DSelect& select = flow.GetSelect();
    const bool selected = select.IsSelected() && select.Normalize();
    const DPoint undoPoint = selected ? *select.GetFirstPoint() : flow.GetCaretPosition();
    DUndoState scope(mode, out, LoadEngineString(IDS_ACTION_REPLACE).c_str(), &undoPoint);
    if (selected) {
        if (Shows(flow)) {
            PaintContext context(&flow);
            select.InverseStruct(&context.paint);
        }
        DPoint first = *select.GetFirstPoint();
        DPoint last = *select.GetLastPoint();
        if (IsKind(first.GetPiece(), PIECE_SECTION))
            ++first;
        // The caret leaves the range before its pieces go, so it never points into deleted
        // content.
        flow.SetCaretPosition(first);
        select.DeSelect();
        first.DeleteTo(last, scope.GetMode(), scope.GetHolder());
        first.Correct();
        flow.SetCaretPosition(first);
    }
    scope.Exit(&flow, 1, &flow.GetCaretPosition());
}

int InsertContext(DWord& flow, DContext& context, UNDO_MODE mode, void** out)
{
    DUndoState scope(mode, out, LoadEngineString(IDS_ACTION_INSERT).c_str(), &flow.GetCaretPosition());
    if (flow.GetSelect().IsSelected())
        DeleteSelection(flow, scope.GetMode(), scope.GetHolder());
    DPoint at = flow.GetCaretPosition();
    for (POSITION node = context.GetHeadPosition(); node; node = context.GetNextInOrder(node)) {
        DPiece* piece = context.GetAt(node);
        // End nodes and closing marks only give the source tree its shape; the target flow has its
        // own.
        if (!piece || context.GetKind(node) == NODE_END || IsKind(piece, PIECE_CLOSING))
            continue;
        // The flow may refuse a piece from elsewhere: it is left out.
        DPiece* converted = flow.ConvertPiece(piece, &at, scope.GetMode(), scope.GetHolder());
        // A piece that could not be inserted has no owner in the flow, so it is freed here.
        if (converted && !at.InsertPiece(converted, scope.GetMode(), scope.GetHolder()))
            delete converted;
    }
    flow.SetCaretPosition(at);
    scope.Exit(&flow, 1, &at);
    return 1;
}

} // namespace richtext
