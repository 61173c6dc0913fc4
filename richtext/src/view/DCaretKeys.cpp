// The caret's keys: the messages the view hands it, the movement keys (with Shift the selection
// follows) and the timer, which blinks the caret and scrolls while a drag rests near an edge.
#include <jvword32/DCaret.h>

#include "ParagraphMarks.h"
#include "PieceKinds.h"

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DWord.h>

#include <windows.h>

using richtext::IsHeaderOrFooter;
using richtext::IsKind;

namespace {

bool IsKey(SHORT state)
{
    return (state & 0x8000) != 0;
}

// Inside a placeholder: a piece with a slot mode, past its start.
bool InsidePlaceholder(const DPoint& p)
{
    return p.GetPiece() && p.GetPiece()->IsSlot() && p.GetOffset() != 0;
}

bool MovesBackward(UINT vk)
{
    return vk == VK_LEFT || vk == VK_UP || vk == VK_HOME || vk == VK_PRIOR;
}

// VK_UP stays in the first line of a section's first paragraph, and in its second line when the
// caret shows at the end of the first.
bool StaysInSectionStart(const DPoint& p, bool atLineEnd)
{
    DHardBreak* mark = p.GetHardBreak();
    if (!IsKind(mark, PIECE_SECTION))
        return false;
    const int line = mark->PointToLine(p);
    return line == 0 || (line == 1 && atLineEnd);
}

// One press of a movement key. `atLineEnd` says the caret shows at the end of a wrapped line,
// and comes back saying whether it should after the move.
void Step(DPoint& p, UINT vk, bool ctrl, bool& atLineEnd)
{
    const bool wasAtLineEnd = atLineEnd;
    atLineEnd = false;
    switch (vk) {
    case VK_LEFT:
        if (ctrl) {
            p.SeparatorHome(0);
            p.NonSeparatorHome(0);
        } else {
            --p;
        }
        break;
    case VK_RIGHT:
        if (ctrl) {
            p.NonSeparatorEnd(0);
            p.SeparatorEnd(0);
        } else if (InsidePlaceholder(p)) {
            p.NextPieceHome(0);
        } else {
            ++p;
        }
        break;
    case VK_UP:
        if (ctrl) {
            if (!IsKind(p.GetPiece(), PIECE_BREAK))
                --p;
            p.PrevBreak();
            ++p;
        } else if (StaysInSectionStart(p, wasAtLineEnd)) {
            atLineEnd = wasAtLineEnd;
        } else if (wasAtLineEnd) {
            // From the end of a line, to the end of the line above.
            const DPoint from = p;
            ++p;
            if (p.LineUp(1)) {
                if (p.GetOffset() != 0)
                    --p;
                atLineEnd = true;
            } else {
                p = from;
                atLineEnd = true;
            }
        } else {
            p.LineUp(1);
        }
        break;
    case VK_DOWN:
        if (ctrl) {
            if (p.NextBreak())
                ++p;
        } else if (wasAtLineEnd) {
            --p;
            if (p.LineDown(1)) {
                if (p.GetOffset() != 0)
                    ++p;
                atLineEnd = true;
            } else {
                ++p;
                atLineEnd = true;
            }
        } else {
            p.LineDown(1);
        }
        break;
    case VK_HOME:
        if (wasAtLineEnd)
            --p;
        if (ctrl) {
            p.GoToHead();
            ++p;
            if (IsKind(p.GetPiece(), PIECE_HEADER))
                ++p;
        } else {
            p.StartOfLine();
        }
        break;
    case VK_END:
        if (ctrl) {
            p.GoToTail();
            if (IsKind(p.GetPrevPiece(0), PIECE_FOOTER)) {
                --p;
                --p;
            }
            atLineEnd = true;
        } else if (IsKind(p.GetPiece(), PIECE_BREAK)) {
            atLineEnd = wasAtLineEnd;
        } else if (wasAtLineEnd) {
            atLineEnd = true;
        } else {
            p.EndOfLine();
            atLineEnd = true;
        }
        break;
    case VK_PRIOR:
        if (ctrl)
            p.VisualPageUp();
        else
            p.PageUp();
        break;
    case VK_NEXT:
        if (ctrl)
            p.VisualPageDown();
        else
            p.PageDown();
        break;
    default:
        break;
    }
    if (InsidePlaceholder(p)) {
        if ((vk == VK_LEFT && !ctrl) || vk == VK_UP || vk == VK_HOME)
            p.SetOffset(0);
        else if ((vk == VK_RIGHT && !ctrl) || vk == VK_DOWN || vk == VK_END)
            p.NextPieceHome(0);
    }
    // Nothing stands before the flow's first mark (what went there would be in no paragraph):
    // a key that reaches it stops just past it.
    richtext::StepPastFirstMark(p);
    if (IsKind(p.GetPiece(), PIECE_SECTION))
        ++p;
}

bool IsMovementKey(UINT vk)
{
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    default:
        return false;
    }
}

} // namespace

LRESULT DCaret::ProcessMessages(HWND window, UINT msg, WPARAM wParam, LPARAM)
{
    if (!m_pWord)
        return 0;
    switch (msg) {
    case WM_KEYDOWN:
        return OnKeyDown(static_cast<UINT>(wParam));
    case WM_KEYUP:
        if (wParam == VK_CONTROL && m_pWord->IsOnDragDrop()) {
            m_pWord->SetDragDropCursor(0); // back to a move
            return 0;
        }
        return 1;
    case WM_CHAR:
    case WM_IME_CHAR:
        return OnChar(static_cast<UINT>(wParam));
    case WM_TIMER:
        OnTimer(window);
        return 0;
    default:
        return 1;
    }
}

LRESULT DCaret::OnKeyDown(UINT vk)
{
    const bool dragging = m_pWord->IsOnDragDrop() != 0;
    if (IsMovementKey(vk)) {
        Move(vk);
        return 0;
    }
    switch (vk) {
    case VK_BACK:
    case VK_DELETE:
        if (!dragging)
            DeleteKey(vk);
        return 0;
    case VK_RETURN:
        if (!dragging)
            NewParagraph(IsKey(GetKeyState(VK_SHIFT)));
        return 0;
    case VK_CONTROL:
        if (!dragging)
            return 1;
        m_pWord->SetDragDropCursor(1); // a copy while Ctrl is down
        return 0;
    default:
        return 1;
    }
}

void DCaret::Move(UINT vk)
{
    DWord& flow = *m_pWord;
    const bool shift = IsKey(GetKeyState(VK_SHIFT));
    const bool ctrl = IsKey(GetKeyState(VK_CONTROL));
    const bool dragging = flow.IsOnDragDrop() != 0;
    flow.SetNewFormatMode(0);
    Hide();
    DPoint& p = flow.GetCaretPosition();
    const DPoint old = p;
    bool atLineEnd = m_bLineStart == 0;
    Step(p, vk, ctrl, atLineEnd);
    if (!shift && (vk == VK_LEFT || vk == VK_UP)) {
        // Pieces that forbid a place before them are passed over, in this one call.
        DPoint before = old;
        while (p != before && p.GetPiece() != before.GetPiece() && p.GetPiece()
            && (p.GetPiece()->IsProtected() & 4)) {
            before = p;
            Step(p, vk, ctrl, atLineEnd);
        }
    }
    int lineEnd = 0;
    int* wish = atLineEnd ? &lineEnd : nullptr;
    DSelect& select = flow.GetSelect();
    if (shift && !dragging) {
        if (!select.IsSelected())
            select.SetFirstFixed(old);
        if (select.IsBoxSelected()) {
            static_cast<DBox*>(select.GetFirstPoint()->GetPiece())->DeSelect();
            select.SetLastFixed(p);
            flow.ShowSelection();
        } else {
            select.SetLastFixed(p);
            DPoint from = MovesBackward(vk) ? p : old;
            DPoint to = MovesBackward(vk) ? old : p;
            flow.ShowSelection(from, to);
        }
        Update(nullptr, wish, 1);
    } else {
        if (!dragging) {
            flow.HideSelection();
            select.SetFirstFixed(p);
        }
        Update(nullptr, wish, 1);
        Show();
    }
    if (p.GetPiece() != old.GetPiece() || p.GetOffset() < 2)
        flow.UpdateMenuState();
}

void DCaret::OnTimer(HWND window)
{
    DPoint& p = m_pWord->GetCaretPosition();
    DPiece* looked = p.GetPiece();
    if (looked && !IsHeaderOrFooter(looked)) {
        looked = p.GetPrevPiece(0);
        if (IsKind(looked, PIECE_FOOTER))
            --p;
    }
    if (IsHeaderOrFooter(looked) && !m_pWord->GetSelect().IsBoxSelected())
        SendMessageA(window, WM_KEYDOWN, VK_RIGHT, 0); // into the object
    m_nTicks = 0;
    if (m_nAutoScroll & CARET_SCROLL_LEFT)
        SendMessageA(window, WM_HSCROLL, SB_LINEUP, 0);
    if (m_nAutoScroll & CARET_SCROLL_RIGHT)
        SendMessageA(window, WM_HSCROLL, SB_LINEDOWN, 0);
    if (m_nAutoScroll & CARET_SCROLL_UP)
        SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    if (m_nAutoScroll & CARET_SCROLL_DOWN)
        SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    if (!m_bHidden || m_pWord->IsOnDragDrop())
        Draw();
}
