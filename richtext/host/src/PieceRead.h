// What a flow's read of a piece learns beyond the piece's answer: the ids of the blocks in it that
// no reader knew, and what it keeps otherwise than stored, which the flow names.
#pragma once

#include <chunkio32/ChildReads.h>

#include <string>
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
    const std::vector<std::string>& Notes() const { return m_notes; }

private:
    friend std::vector<DWORD>* PassedOverInPiece();
    friend void NoteInPiece(std::string note);

    PieceRead* m_outer;
    std::vector<DWORD> m_passedOver;
    std::vector<std::string> m_notes;
};

// Where the piece being read adds the ids it passes over; null when no flow is reading one.
std::vector<DWORD>* PassedOverInPiece();
// Tells the flow reading the piece what the piece keeps otherwise than stored; nothing when no flow
// reads one.
void NoteInPiece(std::string note);

} // namespace wordhost
