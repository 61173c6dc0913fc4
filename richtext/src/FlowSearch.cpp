/*
 * Flattens a flow into one string so that it can be searched with plain string functions, and maps
 * string indexes back to positions in the flow. The constructor walks the pieces from the head and
 * records the index at which each one starts. Find reads the string, while PointAt and the
 * separator tests go back to the recorded pieces. The string is a snapshot, so edits made to the
 * flow later are not seen.
 */
#include "FlowSearch.h"

#include <jvword32/DPiece.h>
#include <jvword32/DText.h>
#include <jvword32/DWord.h>

#include <win32/CodePages.h>

#include <algorithm>

namespace richtext {

FlatFlow::FlatFlow(DWord& flow, bool foldCase)
{
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    while (p.GetPiece()) {
        // The closing side of a bracket pair stands for nothing.
        if (p.GetKind() != NODE_END) {
            m_pieces.push_back({ Size(), p });
            auto* run = dynamic_cast<DText*>(p.GetPiece());
            if (run && (run->GetType() & PIECE_TEXT)) {
                const int length = run->GetStrLength();
                std::string text(static_cast<size_t>(length) + 1, '\0');
                run->GetText(text.data(), 0, length);
                text.resize(static_cast<size_t>(length));
                m_text += text;
            } else {
                // One null byte gives the piece an index of its own and keeps ordinary text from
                // matching across it.
                m_text += '\0';
            }
        }
        if (!p.NextPieceHome(0))
            break;
    }
    // Folding works byte for byte in place, so the recorded starts stay valid. Find does not fold
    // its argument; the caller must.
    if (foldCase && !m_text.empty())
        CharUpperBuffA(m_text.data(), static_cast<DWORD>(m_text.size()));
}

const FlatFlow::Piece& FlatFlow::PieceAt(int index) const
{
    // Takes the last piece starting at or before the index. With "ab", a picture-like piece and
    // "cd" the starts are 0, 2 and 3, so index 4 gives the third.
    auto after = std::upper_bound(
        m_pieces.begin(), m_pieces.end(), index, [](int i, const Piece& piece) { return i < piece.start; });
    return *std::prev(after);
}

int FlatFlow::IndexOf(const DPoint& p) const
{
    for (const Piece& piece : m_pieces)
        if (piece.home.GetPiece() == p.GetPiece())
            return piece.start + std::max(0, p.GetOffset() - piece.home.GetOffset());
    return Size();
}

DPoint FlatFlow::PointAt(int index) const
{
    const Piece& piece = PieceAt(std::clamp(index, 0, Size() - 1));
    DPoint p = piece.home;
    // The offset uses the unclamped index, so an index equal to Size() gives the end of the last
    // piece.
    p.SetOffset(piece.home.GetOffset() + index - piece.start);
    return p;
}

bool FlatFlow::IsSeparatorAt(int index) const
{
    // Both ends of the flow count as separators, so a word there can still be whole.
    if (index < 0 || index >= Size())
        return true;
    const Piece& piece = PieceAt(index);
    return piece.home.GetPiece()->IsSeparator(piece.home.GetOffset() + index - piece.start, 0) != 0;
}

bool FlatFlow::IsWord(int at, int length) const
{
    return IsSeparatorAt(at - 1) && IsSeparatorAt(at + length);
}

int FlatFlow::Find(const std::string& what, int from, bool down, bool wholeWord) const
{
    if (what.empty() || from < 0)
        return -1;
    const auto length = static_cast<int>(what.size());
    if (down) {
        for (size_t at = m_text.find(what, static_cast<size_t>(from)); at != std::string::npos;
             at = m_text.find(what, at + 1))
            if (!wholeWord || IsWord(static_cast<int>(at), length))
                return static_cast<int>(at);
        return -1;
    }
    // Stops after a match at 0, because at - 1 would wrap round to npos and start again from the
    // end.
    for (size_t at = m_text.rfind(what, static_cast<size_t>(from)); at != std::string::npos;
         at = at == 0 ? std::string::npos : m_text.rfind(what, at - 1))
        if (!wholeWord || IsWord(static_cast<int>(at), length))
            return static_cast<int>(at);
    return -1;
}

} // namespace richtext
