// What a flow's read of a piece learns beyond the piece's answer: the ids of the blocks in it that
// no reader knew, which the flow names.
#pragma once

#include <chunkio32/ChildReads.h>

#include <vector>

namespace wordhost {

// The block the flow stores first in each piece's list: the flow reads it, and has found it, before
// the piece reads its own.
inline constexpr chunkio::ChildRead kPieceType { "Type", chunkio::Form::Plain, chunkio::Stored::Sometimes };

// Collects, while it lives, the ids a piece's read passed over (the innermost one does: a table's
// cells read pieces inside a piece).
class PieceRead {
public:
    PieceRead();
    ~PieceRead();
    PieceRead(const PieceRead&) = delete;
    PieceRead& operator=(const PieceRead&) = delete;

    const std::vector<DWORD>& PassedOver() const { return m_passedOver; }

private:
    friend std::vector<DWORD>* PassedOverInPiece();

    PieceRead* m_outer;
    std::vector<DWORD> m_passedOver;
};

// Where the piece being read adds the ids it passes over; null when no flow is reading one.
std::vector<DWORD>* PassedOverInPiece();

} // namespace wordhost
