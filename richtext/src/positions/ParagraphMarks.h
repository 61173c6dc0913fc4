// The paragraph mark a position stands on, for the calls that walk from mark to mark.
#pragma once

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>

namespace richtext {

inline DHardBreak* MarkAt(const DPoint& p)
{
    return p.GetPiece() && IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH)
        ? static_cast<DHardBreak*>(p.GetPiece())
        : nullptr;
}

} // namespace richtext
