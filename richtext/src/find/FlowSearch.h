// A flow's text laid flat for finding: the characters of its text runs, and one zero byte for
// every other piece, so that no match runs across a tab, a box or a paragraph mark. Each flat
// index maps back to its position in the flow.
#pragma once

#include <jvword32/DPoint.h>

#include <string>
#include <vector>

namespace richtext {

class FlatFlow {
public:
    // With foldCase the text is upper-cased, for searches that ignore case.
    FlatFlow(DWord& flow, bool foldCase);

    int Size() const { return static_cast<int>(m_text.size()); }
    // The flat index of a position; the end when the position is not in the flow.
    int IndexOf(const DPoint& p) const;
    DPoint PointAt(int index) const;
    // The first match of `what` starting in [from, Size()) going down, or in [0, from] going
    // up; -1 when none. With wholeWord, the match has separators (or pieces) on both sides.
    int Find(const std::string& what, int from, bool down, bool wholeWord) const;
    // Every match going down from the head, in order, none overlapping the one before.
    std::vector<int> FindAll(const std::string& what, bool wholeWord) const;

    // The position `count` flat characters after `p` in its flow, as PointAt gives it: a
    // position at the end of a piece stands at the next piece's home.
    static DPoint Forward(DPoint p, int count);

private:
    struct Piece {
        int start; // flat index of the piece's first character
        DPoint home;
    };
    const Piece& PieceAt(int index) const;
    bool IsSeparatorAt(int index) const;
    bool IsWord(int at, int length) const;

    std::string m_text;
    std::vector<Piece> m_pieces;
};

} // namespace richtext
