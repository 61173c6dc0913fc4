// The mouse of every view: caret placement, drag selection, double-click, box tracking, the
// cursor, auto-scrolling near the window's edges and the start and end of dragging a selection.
#include <jvword32/DMouse.h>

#include "PieceKinds.h"

#include <jvword32/DBox.h>
#include <jvword32/DDragDrop.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DWord.h>
#include <jvword32/TextHelpers.h>

#include <windows.h>

using richtext::IsHeaderOrFooter;
using richtext::IsKind;

namespace {

constexpr int kEdgeStrip = 8; // pixels inside the client area where the view scrolls itself

// Inside a placeholder of the given slot mode, past its start.
bool InsidePlaceholder(const DPoint& p, int slotMode)
{
    return p.GetPiece() && p.GetPiece()->IsSlot() == slotMode && p.GetOffset() != 0;
}

DBox* SelectedBox(DWord& flow)
{
    DSelect& select = flow.GetSelect();
    if (!select.IsBoxSelected())
        return nullptr;
    return dynamic_cast<DBox*>(select.GetFirstPoint()->GetPiece());
}

DDragDrop& Drag()
{
    return *DWord::dragDrop;
}

bool InFlowRect(DWord& flow, POINT point)
{
    RECT r {};
    flow.GetRect(&r, 1);
    return PtInRect(&r, &point) != 0;
}

void SetSystemCursor(int id)
{
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(id)));
}

} // namespace

DMouse& DMouse::Library()
{
    static DMouse mouse;
    return mouse;
}

void DMouse::ActivateWindow(HWND window)
{
    if (!window || !IsWindow(window))
        return;
    SetFocus(window);
    if (HWND parent = GetParent(window))
        SendMessageA(parent, WM_ACTIVATE, 1, 0);
}

LRESULT DMouse::ProcessMessages(
    HWND window, UINT msg, WPARAM wParam, LPARAM lParam, DWord* flow, WP_MSG_TYPE* type)
{
    if (!flow)
        return 1;
    WP_MSG_TYPE ownType = WP_MSG_ENGINE;
    if (!type)
        type = &ownType;
    POINT point { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) };
    switch (msg) {
    case WM_SETCURSOR:
        return OnSetCursor(window, wParam, lParam, flow, *type);
    case WM_CONTEXTMENU:
        if (*type == WP_MSG_MOUSE)
            *type = WP_MSG_ENGINE;
        flow->ProcessPopup(point);
        return 0;
    case WM_CAPTURECHANGED:
        if (m_bCaptured && reinterpret_cast<HWND>(lParam) != window)
            OnCaptureLost(flow);
        return 0;
    case WM_CANCELMODE:
        if (m_bCaptured)
            OnCaptureLost(flow);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        break;
    default:
        return 1;
    }
    flow->ToLP(&point, 1);
    flow->CaretSetScroll(0);
    switch (msg) {
    case WM_LBUTTONDOWN:
        return OnLButtonDown(window, point, flow, type);
    case WM_MOUSEMOVE:
        return OnMouseMove(window, wParam, lParam, point, flow, type);
    case WM_LBUTTONUP:
        return OnLButtonUp(window, wParam, lParam, point, flow, type);
    default:
        return OnLButtonDblClk(point, flow, type);
    }
}

void DMouse::HitTest(DPoint& p, POINT point, int* lineStart)
{
    m_bOnPiece = p.FromXY(&point, WP_METRICS_LAZY, lineStart, 1, WP_POINT_NEAREST);
    DPiece* piece = p.GetPiece();
    if (!piece || !piece->IsSlot() || p.GetOffset() == 0)
        return;
    // A placeholder is taken whole: the place goes to its nearer side.
    if (piece->GetCharsNumber(0, p.GetOffset()) > (piece->GetCharsNumber(0, -1) >> 1))
        p.NextPieceHome(0);
    else
        p.SetOffset(0);
}

LRESULT DMouse::OnLButtonDown(HWND window, POINT point, DWord* flow, WP_MSG_TYPE* type)
{
    if (!flow->IsFocusGained())
        return 0;
    m_nState = kPressed;
    if (*type == WP_MSG_MOUSE) {
        if (!InFlowRect(*flow, point)) {
            *type = WP_MSG_ENGINE_THEN_PREVIOUS;
            m_nState = kNone;
            flow->HideSelection();
            return 0;
        }
        *type = WP_MSG_ENGINE;
    }
    flow->HideCaret();
    DPoint p = flow->GetCaretPosition();
    int lineStart = 1;
    HitTest(p, point, &lineStart);
    if (IsKind(p.GetPiece(), PIECE_SECTION))
        ++p;
    flow->SetCaretPosition(p);

    DSelect& select = flow->GetSelect();
    if (select.IsSelected()) {
        if (DBox* box = SelectedBox(*flow); box && box->Track(window, point))
            return 0;
        if (!Drag().IsDragging()) {
            if (select.InOnSelect(flow, point)) {
                const int cx = GetSystemMetrics(SM_CXDRAG);
                const int cy = GetSystemMetrics(SM_CYDRAG);
                m_rcDrag = RECT { point.x - cx, point.y - cy, point.x + cx, point.y + cy };
                m_nState = kOnSelection;
            } else {
                flow->HideSelection();
            }
        } else if (select.Normalize() && *select.GetFirstPoint() != p) {
            Drag().Reset(1);
        }
    }
    if (!select.IsSelected()) {
        if (!m_bCaptured) {
            SetCapture(window);
            m_bCaptured = 1;
        }
        select.SetFirstFixed(p);
    }
    flow->UpdateCaret(&lineStart, 0);
    if (m_nState != kOnSelection)
        flow->ShowCaret();
    flow->UpdateMenuState();
    return 0;
}

LRESULT DMouse::OnMouseMove(
    HWND window, WPARAM keys, LPARAM lParam, POINT point, DWord* flow, WP_MSG_TYPE* type)
{
    if (!(keys & MK_LBUTTON)) {
        m_nState = kNone;
    } else if (m_nState == kPressed) {
        m_nState = kSelecting;
    } else if (m_nState == kOnSelection && !Drag().IsDragging() && !PtInRect(&m_rcDrag, &point)) {
        Drag().Start(flow, 0);
    }
    if (*type == WP_MSG_MOUSE)
        *type = m_nState != kNone ? WP_MSG_ENGINE : WP_MSG_ENGINE_THEN_PREVIOUS;

    DSelect& select = flow->GetSelect();
    const bool dragging = Drag().IsDragging() != 0;
    if (m_nState == kSelecting || m_nState == kOnSelection || select.IsBoxSelected()) {
        DPoint p = flow->GetCaretPosition();
        int lineStart = 1;
        HitTest(p, point, &lineStart);
        if (p != flow->GetCaretPosition()) {
            if (dragging || m_nState == kOnSelection || m_nState == kNone) {
                if (dragging) {
                    if (!flow->IsFocusGained())
                        SetFocus(window);
                    flow->SetDragDropCursor((keys & MK_CONTROL) != 0);
                }
                flow->HideCaret();
            } else {
                if (!select.IsBoxSelected())
                    SetSystemCursor(32513); // IDC_IBEAM
                if (!InsidePlaceholder(p, 2)) {
                    if (DBox* box = SelectedBox(*flow)) {
                        box->DeSelect();
                        select.SetLastFixed(p);
                        flow->ShowSelection();
                    } else {
                        DPoint before = flow->GetCaretPosition();
                        select.SetLastFixed(p);
                        if (before < p)
                            flow->ShowSelection(before, p);
                        else
                            flow->ShowSelection(p, before);
                    }
                }
            }
            if (m_nState != kNone || dragging) {
                flow->SetCaretPosition(p);
                flow->UpdateCaret(&lineStart, 1);
                if (dragging)
                    flow->ShowCaret();
            }
        }
    } else {
        if (dragging)
            Drag().Reset(1);
        m_nCursor = 32513; // IDC_IBEAM
        if (select.IsSelected() && select.Normalize()) {
            DPoint p = flow->GetCaretPosition();
            HitTest(p, point, nullptr);
            if (*select.GetFirstPoint() <= p && p < *select.GetLastPoint())
                m_nCursor = 32512; // IDC_ARROW: the selection may be dragged from here
        }
    }
    if (m_nState != kNone)
        AutoScroll(window, lParam, flow);
    return 0;
}

void DMouse::AutoScroll(HWND window, LPARAM lParam, DWord* flow)
{
    if (!flow->IsScrollable() || flow->GetScrollType() == 2)
        return;
    RECT client {};
    GetClientRect(window, &client);
    const int x = LOWORD(lParam);
    const int y = HIWORD(lParam);
    int bits = 0;
    if (y >= client.top && y <= client.bottom) {
        if (x >= client.left && x <= client.left + kEdgeStrip)
            bits |= 1;
        if (x >= client.right - kEdgeStrip && x <= client.right)
            bits |= 2;
    }
    if (x >= client.left && x <= client.right) {
        if (y >= client.top && y <= client.top + kEdgeStrip)
            bits |= 4;
        if (y >= client.bottom - kEdgeStrip && y <= client.bottom)
            bits |= 8;
    }
    flow->CaretSetScroll(bits);
    flow->CaretResetTimer();
}

LRESULT DMouse::OnLButtonUp(
    HWND window, WPARAM keys, LPARAM lParam, POINT point, DWord* flow, WP_MSG_TYPE* type)
{
    if (*type == WP_MSG_MOUSE)
        *type = m_nState != kNone ? WP_MSG_ENGINE : WP_MSG_ENGINE_THEN_PREVIOUS;
    DSelect& select = flow->GetSelect();
    DPoint p = flow->GetCaretPosition();
    HitTest(p, point, nullptr);
    // What this release selects stays selected: the dropped text, or a box or placeholder.
    bool keepSelection = false;
    DBox* box = SelectedBox(*flow);
    if (m_nState == kOnSelection && !box && !Drag().IsDragging()) {
        // A click inside a selection that dragged nothing ends the selection and goes on as a
        // click without one: onto a box it selects the box, so that the next click reaches a
        // table's cell rather than leaving the table selected whole.
        flow->HideSelection();
        select.SetFirstFixed(flow->GetCaretPosition());
    }
    if (m_nState != kSelecting && m_bOnPiece && box && select.Normalize() && p == *select.GetFirstPoint()) {
        // A click on a selected box: a word object passes the click on to the cell under it.
        Drag().Reset(0);
        if (IsKind(box, PIECE_WORD_OBJECT)) {
            SendMessageA(window, WM_LBUTTONDOWN, keys, lParam);
            if (m_bResend) {
                m_bResend = 0;
                SendMessageA(window, WM_LBUTTONUP, keys, lParam);
                m_bResend = 1;
            }
        }
        Drag().Reset(1);
    } else if (m_nState == kOnSelection && Drag().IsDragging()) {
        ActivateWindow(window);
        Drag().Drop(flow, !(keys & MK_CONTROL));
        keepSelection = true;
    } else if (!select.IsSelected() && m_bOnPiece) {
        // A click on a box or placeholder selects it whole.
        DPoint* fixed = select.GetFirstFixed();
        DPiece* piece = fixed ? fixed->GetPiece() : nullptr;
        if (piece && ((piece->GetType() & PIECE_BOX) || piece->IsSlot()) && !IsHeaderOrFooter(piece)) {
            DPoint start = *fixed;
            start.SetOffset(0);
            DPoint next = start;
            next.NextPieceHome(0);
            select.SetFirstFixed(start);
            select.SetLastFixed(next);
            flow->SetCaretPosition(next);
            flow->ShowSelection();
            keepSelection = true;
        }
    }
    ReleaseCapture();
    if ((m_nState == kPressed || m_nState == kOnSelection) && !select.IsBoxSelected() && !keepSelection)
        flow->HideSelection();
    if (select.IsSelected())
        flow->HideCaret();
    else
        flow->ShowCaret();
    m_nState = kNone;
    flow->UpdateMenuState();
    return 0;
}

LRESULT DMouse::OnLButtonDblClk(POINT point, DWord* flow, WP_MSG_TYPE* type)
{
    if (*type == WP_MSG_MOUSE) {
        if (!InFlowRect(*flow, point)) {
            flow->HideSelection();
            *type = WP_MSG_ENGINE_THEN_PREVIOUS;
            m_nState = kNone;
            return 0;
        }
        *type = WP_MSG_ENGINE;
    }
    DSelect& select = flow->GetSelect();
    if (DBox* box = SelectedBox(*flow); box && m_bOnPiece) {
        // The scroll bars stay while the box is edited in place.
        const int fixed = DProcessor::m_bScrollBarFixed;
        DProcessor::m_bScrollBarFixed = 1;
        box->InplaceEdit();
        DProcessor::m_bScrollBarFixed = fixed;
    } else if (!flow->IsEmpty()) {
        flow->HideSelection();
        flow->HideCaret();
        DPoint p = flow->GetCaretPosition();
        int lineStart = 1;
        HitTest(p, point, &lineStart);
        // The word under the point; on the blanks after a word, that word.
        if (p.SeparatorEnd(1))
            p.SeparatorHome(1);
        p.NonSeparatorHome(0);
        if (IsKind(p.GetPiece(), PIECE_BREAK))
            ++p;
        const bool headerOrFooter = IsHeaderOrFooter(p.GetPiece());
        if (!headerOrFooter)
            select.SetFirstFixed(p);
        if (!p.NonSeparatorEnd(0))
            return 0;
        flow->SetCaretPosition(p);
        flow->UpdateCaret(&lineStart, 0);
        if (!headerOrFooter)
            select.SetLastFixed(p);
        if (select.IsSelected()) {
            flow->ShowSelection();
            if (select.Normalize()) {
                DPiece* first = select.GetFirstPoint()->GetPiece();
                if (first && first->IsSlot() == 4)
                    first->Properties(UNDO_ACTION, nullptr);
            }
        } else {
            flow->ShowCaret();
        }
    }
    m_nState = kNone;
    return 0;
}

LRESULT DMouse::OnSetCursor(HWND window, WPARAM wParam, LPARAM lParam, DWord* flow, WP_MSG_TYPE type)
{
    if (DBox* box = SelectedBox(*flow);
        box && box->SetCursor(static_cast<UINT>(wParam), static_cast<LONG>(lParam)))
        return 1;
    if (!Drag().IsDragging() && LOWORD(lParam) == HTCLIENT)
        return SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(m_nCursor))) ? 1 : 0;
    if (type == WP_MSG_ENGINE_THEN_PREVIOUS)
        return 0;
    return DefWindowProcA(window, WM_SETCURSOR, wParam, lParam);
}

void DMouse::ReleaseCapture()
{
    if (!m_bCaptured)
        return;
    // Cleared first: releasing sends WM_CAPTURECHANGED, which must not end the gesture twice.
    m_bCaptured = 0;
    ::ReleaseCapture();
}

void DMouse::OnCaptureLost(DWord* flow)
{
    m_bCaptured = 0;
    m_nState = kNone;
    flow->CaretSetScroll(0);
    if (flow->GetSelect().IsSelected())
        flow->HideCaret();
    else
        flow->ShowCaret();
}
