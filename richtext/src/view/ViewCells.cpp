// The view's cell stage: moving the current flow between the cells of the word object under the
// main flow's caret by mouse and arrow keys, and dragging a cell's edge to resize or re-span it.
#include "ViewCells.h"
#include "ParagraphMarks.h"
#include "PieceKinds.h"

#include <jvword32/DDragDrop.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DWord.h>
#include <jvword32/DWordObject.h>

#include <windows.h>

#include <utility>

namespace richtext {
using richtext::IsKind;

namespace {

// One edge drag at a time: the mouse is captured while it runs.
struct EdgeDrag {
    bool active = false;
    bool spanning = false; // Ctrl was down at the press: the drag re-spans rather than resizes
    SELECT edge = SELECT_NONE;
    POINT drawn {}; // where the feedback stands
    DWordObject* object = nullptr;
    HCURSOR saved = nullptr; // the cursor a sizing cursor replaced
};

// Whether the stage took the last press: a release belongs to the flow its press went to.
bool& PressTaken()
{
    static bool taken = false;
    return taken;
}

EdgeDrag& Drag()
{
    static EdgeDrag drag;
    return drag;
}

bool Dragging()
{
    return DWord::dragDrop && DWord::dragDrop->IsDragging();
}

// The dragged selection holds the object: a drop onto its cells is not offered.
bool DragHolds(DWordObject* object)
{
    return DWord::dragDrop && DWord::dragDrop->SelectionHolds(object);
}

bool HasSelection(DWord* flow)
{
    return flow && flow->GetSelect().IsSelected();
}

// The sizing cursor for an edge: across for the left and right edges, up and down otherwise.
void ShowSizingCursor(SELECT edge)
{
    const HCURSOR across = LoadCursorA(nullptr, IDC_SIZEWE);
    const HCURSOR upDown = LoadCursorA(nullptr, IDC_SIZENS);
    const HCURSOR previous = SetCursor(edge == SELECT_LEFT || edge == SELECT_RIGHT ? across : upDown);
    if (previous != across && previous != upDown)
        Drag().saved = previous;
}

void ShowFeedback(EdgeDrag& drag)
{
    if (drag.spanning)
        drag.object->ShowSpaning(drag.drawn, drag.edge);
    else
        drag.object->ShowResizing(drag.drawn, drag.edge);
}

// The flow that takes the keys and the mouse from now on. A cell's caret never placed stands on
// the cell's first mark, where nothing may go: it starts past it.
void MakeCurrent(DProcessor& view, DWord* target, int scroll)
{
    StepPastFirstMark(target->GetCaretPosition());
    view.GetCaret().Update(target, nullptr, scroll);
    view.GetCaret().Show();
    view.SetCurrentWordID(target);
    target->UpdateMenuState();
}

struct Stage {
    DProcessor& view;
    HWND window;
    WPARAM keys;
    DWord*& current;
    DWordObject* object; // the innermost word object of the caret's chain (for the mouse, ObjectUnderMouse)
    DWord* own; // the flow that holds it
    DWord* cell; // its current cell, at any depth
    POINT point; // the mouse, in the logical units of `own`
    SIZE tolerance;

    bool Plain() const { return !IsKind(object, PIECE_HEADER) && !IsKind(object, PIECE_FOOTER); }
    bool BoxSelectedOnObject() const
    {
        DSelect& select = own->GetSelect();
        return own->IsBoxSelected() && select.Normalize() && select.GetFirstPoint()->GetPiece() == object;
    }

    void Press()
    {
        PressTaken() = !(cell == own && !BoxSelectedOnObject());
        if (!PressTaken())
            return;
        POINT tracked = point;
        DWord* target = object->MousePointed(tolerance, point, 1);
        own->UpdateMenuState();
        const SELECT edge = object->GetSelect(target, static_cast<UINT>(keys), &tracked, 0);
        const bool ctrl = keys & MK_CONTROL;
        if (edge != SELECT_NONE && target != own
            && (!ctrl || edge == SELECT_RIGHT || edge == SELECT_BOTTOM)) {
            EdgeDrag& drag = Drag();
            SetCapture(window);
            drag = EdgeDrag { true, ctrl, edge, tracked, object, drag.saved };
            ShowFeedback(drag);
            ShowSizingCursor(edge);
            target = current = nullptr;
        }
        if (Dragging())
            target = cell;
        if (!view.IsFocusGained())
            current = nullptr;
        if (!target)
            return;
        if (target != current) {
            if (HasSelection(current))
                current->HideSelection();
            if (!Dragging())
                view.SetCurrentWordID(target);
            target->UpdateMenuState();
            current = target;
        }
        view.GetCaret().Update(target, nullptr, 0);
        view.GetCaret().Show();
    }

    void Move()
    {
        EdgeDrag& drag = Drag();
        DWord* target = nullptr;
        DWord* pointed = cell;
        if (drag.active && (keys & MK_LBUTTON)) {
            ShowFeedback(drag);
            drag.drawn = point;
            ShowFeedback(drag);
            current = nullptr;
        } else {
            pointed = object->MousePointed(tolerance, point, 0);
            POINT p = point;
            const SELECT edge = Dragging()
                ? SELECT_NONE
                : object->GetSelect(pointed, static_cast<UINT>(keys), &p, object->CheckVertical(pointed));
            const bool ctrl = keys & MK_CONTROL;
            if (edge != SELECT_NONE && pointed != own
                && (!ctrl || edge == SELECT_RIGHT || edge == SELECT_BOTTOM)) {
                if (Plain())
                    ShowSizingCursor(edge);
                current = nullptr;
            }
        }
        if (Dragging())
            target = pointed;
        else if (cell->IsBoxSelected())
            target = cell;
        if (!target || DragHolds(object))
            return;
        if (Dragging()) {
            if (DWordObjectIterator* walk = object->GetIterator())
                walk->RestartState();
            MakeCurrent(view, target, 1);
        }
        current = target;
    }

    void Release()
    {
        EdgeDrag& drag = Drag();
        const bool pressTaken = std::exchange(PressTaken(), false);
        // A press the flow around the object took (it put the caret onto the object) ends there,
        // unless a drop is coming.
        if (!pressTaken && !drag.active && !Dragging())
            return;
        DWord* target = cell;
        DWord* pointed = object->MousePointed(tolerance, point, 0);
        if (drag.active) {
            ShowFeedback(drag);
            // Cleared first: giving the capture back tells the stage it was lost.
            drag.active = false;
            if (drag.spanning)
                object->ChangeSpans(cell, tolerance, point, drag.edge, UNDO_ACTION, nullptr);
            else
                object->ChangeSizes(
                    cell, tolerance, point, drag.edge, keys & MK_SHIFT ? 1 : 0, UNDO_ACTION, nullptr);
            ReleaseCapture();
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
            drag.edge = SELECT_NONE;
            SetCursor(drag.saved);
            target = current = nullptr;
        }
        if (Dragging())
            target = pointed;
        else if (cell->IsBoxSelected())
            target = cell;
        if (!target || DragHolds(object))
            return;
        if (target != current)
            MakeCurrent(view, target, 0);
        current = target;
    }

    // The arrow keys leave a cell at its edges for the neighbouring cell, or the object.
    void Key(WPARAM key)
    {
        DWordObjectIterator* walk = object->GetIterator();
        if (!walk)
            return;
        if (cell == own)
            own->HideSelection();
        DPoint p = cell->GetCaretPosition();
        bool edge = false;
        DWord* target = nullptr;
        // Left and up: past the first cell the walk may stand on the object that holds this one.
        const auto backwards = [&](DWord* (DWordObjectIterator::*step)(int*)) {
            target = (walk->*step)(nullptr);
            DWordObject* holder = object;
            if (target == own && cell == own && edge) {
                holder = view.GetWordObject(nullptr);
                if (holder && holder->GetIterator())
                    target = (holder->GetIterator()->*step)(nullptr);
            }
            if (edge)
                edge = holder && !IsKind(holder, PIECE_FOOTER);
        };
        switch (key) {
        case VK_RIGHT:
            edge = !++p;
            if (edge || cell == own) {
                target = walk->GetRight(nullptr);
                if (cell == own && !IsKind(object, PIECE_FOOTER))
                    edge = true;
                else if (target == own)
                    ++own->GetCaretPosition();
            }
            break;
        case VK_LEFT:
            edge = !--p;
            if (edge || IsKind(p.GetPiece(), PIECE_SECTION) || cell == own)
                backwards(&DWordObjectIterator::GetLeft);
            break;
        case VK_DOWN:
            edge = !p.LineDown(0);
            if (edge || cell == own) {
                target = walk->GetDown(nullptr);
                if (cell == own)
                    edge = true;
                else if (target == own)
                    ++own->GetCaretPosition();
            }
            break;
        case VK_UP:
            edge = !p.LineUp(0);
            if (edge || cell == own)
                backwards(&DWordObjectIterator::GetUp);
            break;
        }
        if (target != view.GetMainWord() && target != object->GetPointer(0) && Plain())
            return;
        if (!target || target == current)
            return;
        if (HasSelection(current))
            current->HideSelection();
        MakeCurrent(view, target, 1);
        current = edge ? nullptr : target;
    }
};

// The word object a mouse message deals with. The caret's chain runs from the main flow's
// object through each current cell holding the next object down; the mouse follows it only
// while the point lies in that current cell, so a press reaches the cell under it from any
// depth in one step, as it does from a cell one deep.
DWordObject* ObjectUnderMouse(DWordObject* top, LPARAM lParam)
{
    DWordObject* object = top;
    for (;;) {
        DWord* cell = object->GetPointer(0);
        if (!cell || cell == object->GetWord() || !cell->IsWordObject())
            return object;
        POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        object->GetWord()->ToLP(&point, 1);
        if (object->MousePointed(object->GetPaddingSize(), point, 0) != cell)
            return object;
        object = DWordObject::FromPiece(cell->GetCaretPosition().GetPiece());
    }
}

bool IsArrow(WPARAM key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

} // namespace

bool RunCellStage(DProcessor& view, HWND window, UINT msg, WPARAM wParam, LPARAM lParam, DWord*& current)
{
    if (msg == WM_HSCROLL || msg == WM_VSCROLL)
        return false;
    DWord* main = view.GetMainWord();
    DWordObject* object = main ? main->GetWordObject() : nullptr;
    if (object && (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP))
        object = ObjectUnderMouse(DWordObject::FromPiece(main->GetCaretPosition().GetPiece()), lParam);
    DWord* own = object ? object->GetWord() : nullptr;
    if (!own)
        return false;
    Stage stage { view, window, wParam, current, object, own, object->GetPointer(1), {},
        object->GetPaddingSize() };
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        stage.point = POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        own->ToLP(&stage.point, 1);
        if (msg == WM_LBUTTONDOWN)
            stage.Press();
        else if (msg == WM_MOUSEMOVE)
            stage.Move();
        else
            stage.Release();
        return true;
    case WM_KEYDOWN:
        if (IsArrow(wParam) && GetKeyState(VK_SHIFT) >= 0 && stage.cell)
            stage.Key(wParam);
        return true;
    default:
        return false;
    }
}

void EndCellTracking(DProcessor& view)
{
    EdgeDrag& drag = Drag();
    if (!drag.active)
        return;
    drag.active = false;
    // The object may have gone while another window held the mouse; its feedback went with it.
    DWord* main = view.GetMainWord();
    if (main && main->GetWordObject() == drag.object)
        ShowFeedback(drag);
    drag.edge = SELECT_NONE;
    SetCursor(drag.saved);
}

} // namespace richtext
