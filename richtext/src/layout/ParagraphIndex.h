// The tops of a flow's paragraphs in one view, searchable by height: a position's y and the
// paragraph under a point are found without walking the paragraphs above them. The index lists
// the marks from the flow's head in order with their heights (lines plus clear offset) in a
// Fenwick tree. A mark entering or leaving the flow (through DPoint::AttachPiece and DetachPiece,
// which tell the driver) is inserted into or removed from the current view's index; the index is
// built from the flow on first use when that could not be done, in other views, after code that
// swaps a mark in place (it tells the driver itself) or a layout of the whole flow. The reflow
// driver sets the heights of the paragraphs it lays out again.
#pragma once

#include <vector>

class DHardBreak;
class DPoint;
class DWord;

namespace richtext {

class ParagraphIndex {
public:
    // Whether the index still lists the flow's marks: built at the driver's paragraph-top
    // generation `generation`.
    bool IsCurrent(unsigned generation) const;
    // Lists the marks from the flow's head while they follow one another, with their heights in
    // the flow's current view, and stamps each mark's line record with its place in the list.
    void Build(DWord& flow, unsigned generation);

    int Count() const { return static_cast<int>(m_marks.size()); }
    DHardBreak* MarkAt(int ordinal) const { return m_marks[ordinal]; }
    // Whether the last mark listed is the flow's closing mark.
    bool EndsAtClosingMark() const { return m_endsAtClosing; }
    // The place of `mark` in the list, or -1 when it is not listed.
    int OrdinalOf(const DHardBreak& mark) const;
    // The heights of the paragraphs before the `ordinal`th.
    int TopOf(int ordinal) const;
    // How many paragraphs from the head end at or above `down` (their heights add up to at
    // most `down`); heights are never negative, so these are the first ones.
    int CountEndingAbove(int down) const;
    // Following a mark in or out costs a pass over the list, so only the first of a run of them
    // with no reader between is followed: a range deleted, or put back by an undo, then costs one
    // build at the next read, not a pass for each mark.
    // Lists the plain mark at `at`, just entered between two listed neighbours, and holds for
    // `generation`; false, leaving the index to be built again, when its neighbours are not
    // listed one after the other or a mark came or went since the last read.
    bool Insert(const DPoint& at, unsigned generation);
    // Drops the listed `mark`, which is leaving the flow, and holds for `generation`; false, as
    // for Insert, when it is not listed or a mark came or went since the last read.
    bool Remove(const DHardBreak& mark, unsigned generation);
    // A reader has the index: the next mark coming or going is followed again.
    void MarkRead() { m_editedUnread = false; }
    // The listed `mark` was laid out again and is now `height` high; false when it is not listed.
    bool SetHeight(const DHardBreak& mark, int height);

private:
    void Add(int ordinal, int delta);
    // Stamps the line records of the marks from `from` on with their places in the list.
    void StampFrom(int from);
    void SumHeights();

    unsigned m_generation = 0;
    unsigned m_stamp = 0; // this build's stamp in the marks' line records
    int m_view = 0; // the view whose line records are stamped
    std::vector<DHardBreak*> m_marks;
    std::vector<int> m_heights;
    std::vector<int> m_sums; // the Fenwick tree over m_heights, from 1
    bool m_endsAtClosing = false;
    bool m_editedUnread = false; // a mark came or went since the last read
};

} // namespace richtext
