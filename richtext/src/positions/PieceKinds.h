// Whether a piece, or the piece a position stands on, is of one of the kinds in a mask.
#pragma once

#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>

namespace richtext {

inline bool IsKind(const DPiece* piece, int mask)
{
    return piece && IsPieceKind(piece->GetType(), mask);
}

inline bool IsKind(const DPoint& p, int mask)
{
    return IsKind(p.GetPiece(), mask);
}

inline bool IsHeaderOrFooter(const DPiece* piece)
{
    return IsKind(piece, PIECE_HEADER) || IsKind(piece, PIECE_FOOTER);
}

} // namespace richtext
