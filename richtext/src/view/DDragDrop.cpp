// Dragging a selection and dropping it: the source flow is remembered while the mouse moves,
// and the drop moves or copies the selected range into the flow under the release as one undo
// action, "Drag/Drop", whose parts are the deletion from the source and the insertion into the
// target.
#include <jvword32/DDragDrop.h>

#include "DragDropSteps.h"

#include <jvword32/DContext.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>
#include <jvword32/DWordObject.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <windows.h>

#include <memory>

namespace {

DDragDrop g_dragDrop;

std::string Name(UINT id)
{
    return richtext::LoadEngineString(id);
}

HCURSOR EngineCursor(WORD id)
{
    HCURSOR cursor = LoadCursorA(richtext::EngineModule(), MAKEINTRESOURCEA(id));
    return cursor ? cursor : LoadCursorA(nullptr, IDC_ARROW);
}

} // namespace

DDragDrop* DWord::dragDrop = &g_dragDrop;

DDragDrop::~DDragDrop()
{
    m_bBusy = 0;
    m_pSource = nullptr;
}

HCURSOR DDragDrop::GetCursor(int copy)
{
    // Loaded on first use: the engine's module is not registered yet while statics are made.
    if (!m_hCopyCursor) {
        m_hCopyCursor = EngineCursor(IDC_DRAG_COPY);
        m_hMoveCursor = EngineCursor(IDC_DRAG_MOVE);
    }
    return copy ? m_hCopyCursor : m_hMoveCursor;
}

void DDragDrop::Start(DWord* flow, int)
{
    Reset(1);
    if (!flow)
        return;
    DSelect& select = flow->GetSelect();
    if (!select.IsSelected() || !select.Normalize())
        return;
    const DPoint& caret = flow->GetCaretPosition();
    if (*select.GetFirstPoint() <= caret && caret <= *select.GetLastPoint())
        m_pSource = flow;
    else
        flow->HideSelection();
}

void DDragDrop::Reset(int hide)
{
    if (m_bBusy)
        return;
    DWord* source = m_pSource;
    m_pSource = nullptr;
    if (hide && source && source->GetSelect().IsSelected())
        source->HideSelection();
    SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
}

void DDragDrop::Forget(DWord* flow)
{
    if (flow && flow == m_pSource) {
        m_pSource = nullptr;
        m_bBusy = 0;
    }
}

int DDragDrop::IsDragging() const
{
    return m_pSource && m_pSource->GetSelect().IsSelected();
}

int DDragDrop::SelectionHolds(DPiece* piece) const
{
    if (!IsDragging() || !piece)
        return 0;
    DSelect& select = m_pSource->GetSelect();
    if (!select.Normalize())
        return 0;
    DPoint walk = *select.GetFirstPoint();
    DPiece* last = select.GetLastPoint()->GetPiece();
    while (walk.GetPiece() != last) {
        if (walk.GetPiece() == piece)
            return 1;
        if (!walk.NextPieceHome(0))
            break;
    }
    return 0;
}

int DDragDrop::LiesInsideSelection(DWord* target) const
{
    // Out from the target to the flow the source holds directly: the word object holding that
    // flow lies in the dragged range or not.
    for (DWord* flow = target; flow; flow = flow->GetParentWord()) {
        if (flow == m_pSource)
            return 1;
        if (flow->GetParentWord() == m_pSource) {
            DWordObject* holder = m_pSource->FindWordObject(flow);
            // A cell its parent does not know of is taken to lie inside: nothing is deleted then.
            return holder ? SelectionHolds(holder) : 1;
        }
    }
    return 0;
}

void DDragDrop::Drop(DWord* target, int move)
{
    DWord* source = m_pSource;
    if (!source || !target || !source->GetSelect().IsSelected())
        return;
    DSelect& select = source->GetSelect();
    if (!select.Normalize())
        return;
    const DPoint first = *select.GetFirstPoint();
    const DPoint last = *select.GetLastPoint();
    DPoint drop = target->GetCaretPosition();
    const DPoint sourceCaret = source->GetCaretPosition();
    const bool sameFlow = target == source;
    // Positions compare only within one flow; another flow is refused when it lies inside.
    const bool ontoItself = sameFlow
        ? (first < drop && drop < last) || (move && (drop == first || drop == last))
        : move && LiesInsideSelection(target);
    if (ontoItself) {
        source->HideSelection();
        Reset(1);
        return;
    }

    m_bBusy = 1;
    std::unique_ptr<DContext> copy = source->CopySelected();
    if (!copy) {
        m_bBusy = 0;
        Reset(1);
        return;
    }
    DUndoState outer(UNDO_ACTION, nullptr, Name(IDS_ACTION_DRAG_DROP).c_str(), &sourceCaret);
    void* dragStep = nullptr;
    DUndoState drag(UNDO_AS_STEP, &dragStep, Name(sameFlow ? IDS_ACTION_DRAG_DROP : IDS_ACTION_DRAG).c_str());
    if (move) {
        // Text between the selection and a later drop point stays between them.
        const int distance = sameFlow && last <= drop ? last.GetDistanceC(drop) : -1;
        source->ReplaceSel(nullptr, drag.GetMode(), drag.GetHolder());
        if (distance >= 0) {
            drop = target->GetCaretPosition();
            drop += distance;
        }
        drop.Correct();
        if (!sameFlow)
            source->Update(ACTION_WHOLE_FLOW | ACTION_DELETE, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    } else {
        source->HideSelection();
    }
    target->SetCaretPosition(drop);
    // Where the dropped text starts, counted from the head: the insertion may split the piece
    // the drop point stands on.
    DPoint head = drop;
    head.GoToHead();
    const int startsAt = head.GetDistanceC(drop);

    if (sameFlow) {
        target->InsertContext(copy.get(), drag.GetMode(), drag.GetHolder());
        drag.Exit(target, 1, &target->GetCaretPosition());
        outer.Add(static_cast<DUndoStep*>(dragStep));
    } else {
        drag.Exit(source, 1, &source->GetCaretPosition());
        void* dropStep = nullptr;
        DUndoState dropScope(UNDO_AS_STEP, &dropStep, Name(IDS_ACTION_DROP).c_str(), &drop);
        target->InsertContext(copy.get(), dropScope.GetMode(), dropScope.GetHolder());
        dropScope.Add(new DUndoActivateWindow(source->GetWindow(), target->GetWindow()));
        dropScope.Exit(target, 1, &target->GetCaretPosition());
        outer.Add(static_cast<DUndoStep*>(dragStep));
        outer.Add(static_cast<DUndoStep*>(dropStep));
    }
    const DPoint end = target->GetCaretPosition();
    outer.Exit(target, 1, &end);
    m_bBusy = 0;
    target->Update(ACTION_WHOLE_FLOW | ACTION_INSERT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    Reset(1);

    // The dropped text is selected.
    DPoint start = end;
    start.GoToHead();
    start += startsAt;
    DSelect& selection = target->GetSelect();
    selection.SetFirstFixed(start);
    selection.SetLastFixed(end);
    target->SetCaretPosition(end);
    target->UpdateCaret(nullptr, 1);
    target->ShowSelection();
}
