// The flow's selection for hosts: read and set by offsets, its text, showing and hiding its
// highlight, and what kind of thing it holds.
#include <jvword32/DWord.h>

#include "PieceKinds.h"
#include "PaintContext.h"
#include "ShownSelection.h"

#include <jvword32/DPiece.h>
#include <jvword32/DDragDrop.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DText.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

using richtext::IsKind;

namespace {

// What a piece other than a text run gives in the selected text; none for the closing mark,
// which ends the flow and is never part of the text.
std::string_view StandIn(int type)
{
    if (IsPieceKind(type, PIECE_CLOSING))
        return {};
    if (IsPieceKind(type, PIECE_PARAGRAPH) && !IsPieceKind(type, PIECE_SECTION))
        return "\r";
    if (IsPieceKind(type, PIECE_LINE_BREAK))
        return "\n";
    if (IsPieceKind(type, PIECE_TAB))
        return "\t";
    return " ";
}

// The bytes of `piece` from offset `from` to `to` (-1: its end).
void AppendPiece(std::string& out, DPiece* piece, int from, int to)
{
    if (!IsPieceKind(piece->GetType(), PIECE_TEXT)) {
        out += StandIn(piece->GetType());
        return;
    }
    auto* run = static_cast<DText*>(piece);
    const std::string_view text(run->GetString() ? run->GetString() : "", run->GetStrLength());
    const size_t begin = std::min(static_cast<size_t>(std::max(from, 0)), text.size());
    const size_t end = to < 0 ? text.size() : std::clamp(static_cast<size_t>(to), begin, text.size());
    out += text.substr(begin, end - begin);
}

} // namespace

int DWord::GetSel(int* start, int* end)
{
    if (start)
        *start = 0;
    if (end)
        *end = 0;
    if (!m_select->IsSelected() || !m_select->Normalize())
        return 0;
    DPoint head = *m_caret;
    head.GoToHead();
    const int from = head.GetDistanceB(*m_select->GetFirstPoint());
    if (start)
        *start = from;
    if (end)
        *end = from + m_select->GetFirstPoint()->GetDistanceB(*m_select->GetLastPoint());
    return 1;
}

void DWord::SetSel(int start, int end)
{
    // An end below 0 means the end of the flow, whatever the start.
    if (end >= 0 && end < start)
        return;
    start = std::max(start, 0);
    HideSelection(); // the old highlight must not stay on the screen
    DPoint p = *m_caret;
    p.GoToHead();
    p += start + 1;
    if (IsKind(p, PIECE_HEADER))
        ++p;
    m_select->SetFirstFixed(p);
    if (end < 0)
        p.GoToTail();
    else
        p += end - start;
    DPoint before = p;
    before.PrevPieceEnd(0);
    if (IsKind(before, PIECE_FOOTER)) {
        --before;
        p = before;
    }
    m_select->SetLastFixed(p);
    SetCaretPosition(p);
    ShowSelection();
}

std::string DWord::SelectedText()
{
    std::string text;
    if (!m_select->IsSelected() || !m_select->Normalize())
        return text;
    DPoint from = *m_select->GetFirstPoint();
    const DPoint& to = *m_select->GetLastPoint();
    // The closing side of a bracket pair stands for nothing: the walk starts after it.
    if (from.GetKind() == NODE_END)
        from.NextPieceHome(0);
    while (from.GetPiece() && from.GetPiece() != to.GetPiece()) {
        AppendPiece(text, from.GetPiece(), from.GetOffset(), -1);
        if (!from.NextPieceHome(0))
            return text;
    }
    if (from.GetPiece() == to.GetPiece() && from.GetOffset() != to.GetOffset())
        AppendPiece(text, from.GetPiece(), from.GetOffset(), to.GetOffset());
    return text;
}

int DWord::GetSelText(char* buffer, int size)
{
    if (!buffer || size <= 0 || !m_select->IsSelected())
        return 0;
    const std::string text = SelectedText();
    const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 1;
}

void DWord::HideSelection()
{
    if (m_select->IsSelected()) {
        HideCaret();
        m_select->Normalize();
        richtext::PaintContext paint(this);
        if (richtext::ShowsSelection(*this, paint.paint))
            m_select->InverseStruct(&paint.paint);
        m_select->DeSelect();
    }
    if (dragDrop)
        dragDrop->Reset(1); // a pending drag ends with the selection
}

void DWord::ShowSelection()
{
    if (!m_select->IsSelected())
        return;
    HideCaret();
    m_select->Normalize();
    richtext::PaintContext paint(this);
    if (richtext::ShowsSelection(*this, paint.paint))
        m_select->InverseStruct(&paint.paint);
}

void DWord::ShowSelection(DPoint& from, DPoint& to)
{
    HideCaret();
    richtext::PaintContext paint(this);
    if (paint.paint.dc && paint.paint.technology == DT_RASDISPLAY && IsFocusGained())
        m_select->InverseSelect(paint.paint.dc, from, to, paint.paint.wrapRect, nullptr);
}

int DWord::IsBoxSelected()
{
    return m_select->IsBoxSelected();
}

CAN_CHANGE DWord::CanChangeBox()
{
    if (!IsBoxSelected())
        return 0;
    return m_select->GetFirstPoint()->GetPiece()->CanChange();
}

int DWord::IsTableSelect()
{
    return m_select->GetType() == WP_SELECT_BOX_RECT;
}
