// The paragraph mark a position stands on, for the calls that walk from mark to mark, the mark
// that opens a flow, and the flow that holds no paragraph yet.
#pragma once

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>

namespace richtext {

// The horizontal alignment a paragraph mark answers for a justified paragraph.
constexpr int kJustifiedAlign = 0x80;

inline DHardBreak* MarkAt(const DPoint& p)
{
    return p.GetPiece() && IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH)
        ? static_cast<DHardBreak*>(p.GetPiece())
        : nullptr;
}

// A new flow holds only its closing mark: a position there stands in the one empty paragraph
// the flow shows, which the first piece put there has to open.
inline bool IsInFlowWithoutParagraph(const DPoint& p)
{
    return p.GetPiece() && IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING) && !p.GetPrevSibling();
}

// The paragraph mark that opens the flow: nothing stands before it, so no edit goes there.
inline bool IsFirstMark(const DPoint& p)
{
    DPoint head = p;
    head.GoToHead();
    return p == head && MarkAt(p);
}

// A caret on the flow's first mark goes just past it, where the flow's text starts; a new flow's
// closing mark stays where it is.
inline void StepPastFirstMark(DPoint& p)
{
    if (IsFirstMark(p) && !IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING))
        ++p;
}

} // namespace richtext
