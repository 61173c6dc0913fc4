// Whether a piece, or the piece a position stands on, is of one of the kinds in a mask; the text
// run a position stands on.
#pragma once

#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DText.h>

namespace richtext {

inline bool IsKind(const DPiece* piece, int mask)
{
    return piece && IsPieceKind(piece->GetType(), mask);
}

inline bool IsKind(const DPoint& p, int mask)
{
    return IsKind(p.GetPiece(), mask);
}

// The text run a position stands on, or null.
inline DText* RunAt(const DPoint& p)
{
    return IsKind(p, PIECE_TEXT) ? static_cast<DText*>(p.GetPiece()) : nullptr;
}

inline bool IsHeaderOrFooter(const DPiece* piece)
{
    return IsKind(piece, PIECE_HEADER) || IsKind(piece, PIECE_FOOTER);
}

} // namespace richtext
