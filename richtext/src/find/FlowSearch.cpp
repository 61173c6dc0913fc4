#include "FlowSearch.h"

#include <jvword32/DPiece.h>
#include <jvword32/DText.h>
#include <jvword32/DWord.h>

#include <win32/CodePages.h>

#include <algorithm>

namespace richtext {

namespace {

// How many flat characters a piece stands for: its characters for a text run, else one.
int FlatLength(DPiece& piece)
{
    auto* run = dynamic_cast<DText*>(&piece);
    return run && (run->GetType() & PIECE_TEXT) ? run->GetStrLength() : 1;
}

} // namespace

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
                // Read straight into the flat text: one copy of the flow's characters.
                const auto length = static_cast<size_t>(run->GetStrLength());
                const size_t at = m_text.size();
                m_text.resize(at + length + 1);
                run->GetText(m_text.data() + at, 0, static_cast<int>(length));
                m_text.resize(at + length);
            } else {
                m_text += '\0';
            }
        }
        if (!p.NextPieceHome(0))
            break;
    }
    if (foldCase && !m_text.empty())
        CharUpperBuffA(m_text.data(), static_cast<DWORD>(m_text.size()));
}

const FlatFlow::Piece& FlatFlow::PieceAt(int index) const
{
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
    p.SetOffset(piece.home.GetOffset() + index - piece.start);
    return p;
}

bool FlatFlow::IsSeparatorAt(int index) const
{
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
    for (size_t at = m_text.rfind(what, static_cast<size_t>(from)); at != std::string::npos;
         at = at == 0 ? std::string::npos : m_text.rfind(what, at - 1))
        if (!wholeWord || IsWord(static_cast<int>(at), length))
            return static_cast<int>(at);
    return -1;
}

std::vector<int> FlatFlow::FindAll(const std::string& what, bool wholeWord) const
{
    std::vector<int> matches;
    for (int at = 0; (at = Find(what, at, true, wholeWord)) >= 0; at += static_cast<int>(what.size()))
        matches.push_back(at);
    return matches;
}

DPoint FlatFlow::Forward(DPoint p, int count)
{
    for (;;) {
        DPiece* piece = p.GetPiece();
        if (!piece)
            return p;
        const int room = p.GetKind() == NODE_END ? 0 : std::max(0, FlatLength(*piece) - p.GetOffset());
        if (count < room) {
            p.SetOffset(p.GetOffset() + count);
            return p;
        }
        count -= room;
        if (!p.NextPieceHome(0))
            return p;
    }
}

} // namespace richtext
