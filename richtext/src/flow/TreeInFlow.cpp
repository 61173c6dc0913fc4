// What pieces and positions ask of the flow that holds them: a new piece's place in the flow,
// the number of the view being served, and the format typing at a position takes.
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>

#include "PieceKinds.h"

#include <jvword32/DSelect.h>
#include <jvword32/DWord.h>

using richtext::IsKind;

DPiece::DPiece(DWord* flow)
{
    if (flow) {
        m_location = std::make_unique<DPoint>(flow->GetCaretPosition());
        m_location->ClearPiece();
    }
}

int DPiece::GetCurrentProcessorID() const
{
    DWord* flow = GetWord();
    return flow ? flow->GetCurrentProcessorID() : 0;
}

void* DPoint::GetCurrentAttr() const
{
    if (m_flow && m_flow->IsNewFormatMode())
        return m_flow->GetNewFormat();
    // Over a selection the run's own format counts, as it does inside a run.
    if (IsKind(m_piece, PIECE_TEXT) && (m_offset > 0 || (m_flow && m_flow->GetSelect().IsSelected())))
        return m_piece->GetAttr();
    DPoint back = *this;
    if (back.PrevPieceEnd(0) && IsKind(back.m_piece, PIECE_TEXT))
        return back.m_piece->GetAttr();
    if (IsKind(m_piece, PIECE_TEXT))
        return m_piece->GetAttr();
    while (back.PrevPieceEnd(0)) {
        if (IsKind(back.m_piece, PIECE_TEXT))
            return back.m_piece->GetAttr();
    }
    DPoint ahead = *this;
    while (ahead.NextPieceHome(0)) {
        if (IsKind(ahead.m_piece, PIECE_TEXT))
            return ahead.m_piece->GetAttr();
    }
    return m_flow ? m_flow->GetNewFormat() : nullptr;
}
