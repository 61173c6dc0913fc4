// Formats, paragraph alignment, box properties, capitalisation and size steps: the flow's
// commands that change the attributes of the pieces under the selection, or at the caret.
#include <jvword32/DWord.h>

#include "PaintContext.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DText.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <string>

namespace {

bool Matches(const DPiece* piece, int mask)
{
    return piece && IsPieceKind(mask, piece->GetType());
}

// The selection's points in order, or null when nothing is selected.
DSelect* OrderedSelection(DWord& flow)
{
    DSelect& select = flow.GetSelect();
    return select.IsSelected() && select.Normalize() ? &select : nullptr;
}

void ChangeRunSize(DPiece* piece, void* step, UNDO_MODE mode, void** out)
{
    static_cast<DText*>(piece)->ChangeSize(*static_cast<int*>(step), mode, out);
}

void CapitalizeRun(DPiece* piece, void*, UNDO_MODE mode, void** out)
{
    static_cast<DText*>(piece)->Capitalize(mode, out);
}

// Every box of a selection shows its properties; the changes join the caller's action.
void BoxProperties(DPiece* piece, void*, UNDO_MODE mode, void** out)
{
    piece->Properties(mode, out);
}

} // namespace

void* DWord::GetFormat(int mask)
{
    const DPoint caret = *m_caret;
    if (DSelect* select = OrderedSelection(*this)) {
        DPoint first = *select->GetFirstPoint();
        first.Correct();
        if (mask & PIECE_BREAK) {
            DHardBreak* mark = first.GetHardBreak();
            return mark ? mark->GetAttr() : nullptr;
        }
        const DPiece* last = select->GetLastPoint()->GetPiece();
        while (!Matches(first.GetPiece(), mask) && first.GetPiece() != last && first.NextPieceHome(0)) { }
        if (Matches(first.GetPiece(), mask))
            return first.GetPiece()->GetAttr();
    }
    if (mask & PIECE_TEXT)
        return caret.GetCurrentAttr();
    if (mask & PIECE_BREAK) {
        DHardBreak* mark = caret.GetHardBreak();
        return mark ? mark->GetAttr() : nullptr;
    }
    return Matches(caret.GetPiece(), mask) ? caret.GetPiece()->GetAttr() : nullptr;
}

void DWord::SetFormat(int mask, void* attributes, int redraw, UNDO_MODE mode, void** out)
{
    richtext::PaintContext context(this);
    DPoint caret = *m_caret;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_FORMATTING).c_str(), &caret);
    const auto reformat = [&](DPiece* piece) {
        piece->SetAttr(attributes, scope.GetMode(), scope.GetHolder());
        piece->CalcMetrics(context.paint.dc, context.paint.deviceTextOutput, 0);
    };
    if (DSelect* select = OrderedSelection(*this)) {
        DPoint first = *select->GetFirstPoint();
        DPoint last = *select->GetLastPoint();
        first.FormatTo(last, mask, attributes, scope.GetMode(), scope.GetHolder());
        select->Correct();
    } else if (mask & PIECE_BREAK) {
        if (DHardBreak* mark = caret.GetHardBreak())
            reformat(mark);
    } else if (Matches(caret.GetPiece(), mask)) {
        reformat(caret.GetPiece());
    }
    scope.Exit(this, 1);
    if (redraw)
        Update(ACTION_NUMBERING | ACTION_BULLET_PARAGRAPH | ACTION_NUMBER_PARAGRAPH, REDRAW_ALL, nullptr,
            nullptr, nullptr, 1);
}

int DWord::GetParaAlign()
{
    const DSelect* select = OrderedSelection(*this);
    DHardBreak* mark = (select ? *select->GetFirstPoint() : *m_caret).GetHardBreak();
    return mark ? mark->GetHAlign(0) : 0;
}

void DWord::SetParaAlign(int align, int redraw, UNDO_MODE mode, void** out)
{
    DPoint caret = *m_caret;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_ALIGNMENT).c_str(), &caret);
    if (DSelect* select = OrderedSelection(*this)) {
        DPoint first = *select->GetFirstPoint();
        first.ParaAlignTo(*select->GetLastPoint(), align, scope.GetMode(), scope.GetHolder());
    } else {
        DPoint end = caret;
        caret.ParaAlignTo(end, align, scope.GetMode(), scope.GetHolder());
    }
    scope.Exit(this, 1);
    if (redraw) {
        HideCaret();
        Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        ShowCaret();
    }
}

void DWord::SetProperties(UNDO_MODE mode, void** out)
{
    richtext::PaintContext context(this);
    DUndoState scope(
        mode, out, richtext::LoadEngineString(IDS_ACTION_CHANGE_PROPERTIES).c_str(), m_caret.get());
    int result = 1;
    if (m_select->IsBoxSelected()) {
        const DPoint first = *m_select->GetFirstPoint();
        SetCaretPosition(first);
        DPiece* box = first.GetPiece();
        result = box->Properties(scope.GetMode(), scope.GetHolder());
        box->CalcMetrics(context.paint.dc, context.paint.deviceTextOutput, 0);
    } else if (m_select->IsSelected()) {
        SetForSelected(PIECE_BOX, BoxProperties, nullptr, 0, scope.GetMode(), scope.GetHolder());
    }
    // A box whose dialog was cancelled leaves no action behind.
    scope.Exit(this, result);
    Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
}

void DWord::Capitalize(UNDO_MODE mode, void** out)
{
    if (!m_select->IsSelected())
        return;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_CAPITALIZING).c_str(), m_caret.get());
    SetForSelected(PIECE_TEXT, CapitalizeRun, nullptr, 1, scope.GetMode(), scope.GetHolder());
    scope.Exit(this, 1);
}

namespace {

void ChangeSizes(DWord& flow, int step, UINT name, UNDO_MODE mode, void** out)
{
    DUndoState scope(mode, out, richtext::LoadEngineString(name).c_str(), &flow.GetCaretPosition());
    if (flow.GetSelect().IsSelected())
        flow.SetForSelected(PIECE_TEXT, ChangeRunSize, &step, 1, scope.GetMode(), scope.GetHolder());
    else
        flow.SetForEach(PIECE_TEXT, ChangeRunSize, &step, 1, scope.GetMode(), scope.GetHolder());
    scope.Exit(&flow, 1);
    flow.UpdateMenuState();
}

} // namespace

void DWord::Enlarge(UNDO_MODE mode, void** out)
{
    ChangeSizes(*this, 1, IDS_ACTION_ENLARGE, mode, out);
}

void DWord::Reduce(UNDO_MODE mode, void** out)
{
    ChangeSizes(*this, -1, IDS_ACTION_REDUCE, mode, out);
}
