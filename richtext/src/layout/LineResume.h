// Laying a paragraph out again after an edit inside one of its text runs, from the line before
// the edit until a line starts where an old one started: the old lines read in the new text.
#pragma once

#include <jvword32/DPoint.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class DHardBreak;
class DLine;
class DLineInfo;

namespace richtext {

// One edit of text inside a run, as the reflow driver is told of it: the run, and the offset
// where the changed text now ends (where a deletion took it out).
struct RunEdit {
    DPiece* run = nullptr;
    int end = 0;
};
// The run edit of a character typed or deleted at `where` (the position after the typed
// character, or where the deleted one was): inside a text run, or at the start of the piece after
// one, where a position at the end of a run stands.
std::optional<RunEdit> RunEditAt(const DPoint& where);

// The pieces of a paragraph from its mark to the next, when only text runs and line breaks
// stand between: what a resumed layout checks its old lines against.
struct ParagraphPieces {
    std::vector<DPiece*> pieces; // the mark first, the next mark last
    int textLength = 0;
    bool plain = false;
};
ParagraphPieces SurveyParagraph(const DPoint& mark);

// Records in `info` what its lines were just laid out over.
void StampLines(DLineInfo& info, const DPoint& mark, int width);

// A paragraph's old lines read in its text after one run edit.
class OldLines {
public:
    // Empty when the old lines cannot be read so: laid out over other pieces or at another
    // width, or more than one character changed. A character typed where no run stood (after a
    // line break, at the paragraph's end) comes in a run of its own, which the old lines lack.
    static std::optional<OldLines> Read(DLineInfo& info, const DPoint& mark, const RunEdit& edit, int width);

    // The line the layout starts with: the one before the line of the edit, whose last word a
    // shorter text may pull up. The lines before it stay in `info`; the rest are kept here.
    int FirstLine() const { return m_first; }
    const DPoint& FirstPoint() const;
    // The widest item on the lines that stay.
    int WidestKept() const { return m_widestKept; }

    // When a new line starting at `start` (the next in `info`) starts past the edit, where the
    // old line of its number started, moves the old lines from there on into `info` at their
    // places in the new text and answers the end of the paragraph; else empty.
    std::optional<DPoint> Rejoin(DLineInfo& info, const DPoint& start);

    // Records in `info` what its lines were laid out over, as StampLines does: the paragraph
    // as read here, since laying it out changes no piece.
    void Stamp(DLineInfo& info, const DPoint& mark, int width) const;

private:
    struct Place {
        int piece;
        int offset;
        auto operator<=>(const Place&) const = default;
    };
    // The old lines read near the edit alone, when the tree is as they were laid out over and
    // the edit is the one change of text since.
    static std::optional<OldLines> ReadNear(
        DLineInfo& info, const DPoint& mark, const RunEdit& edit, int width, int growth);
    // Moves the lines from m_first on out of `info`.
    void Keep(DLineInfo& info);
    std::optional<Place> PlaceOf(const DPoint& p) const;
    // Where an old point stands in the new text; empty inside or before the changed text.
    std::optional<DPoint> Shifted(const DPoint& old) const;

    std::unordered_map<const DPiece*, int> m_order; // empty when read near the edit
    std::optional<DPoint> m_editEnd; // where the changed text ends, when read near the edit
    DPiece* m_run = nullptr;
    int m_runOrder = 0;
    int m_newEnd = 0; // of the changed text, in the run
    int m_oldEnd = 0;
    int m_growth = 0; // bytes the edit added (negative: removed)
    int m_first = 0;
    int m_widestKept = 0;
    int m_pieces = 0; // of the paragraph now, mark to mark
    int m_textLength = 0;
    std::vector<DLine> m_lines; // from m_first on
};

} // namespace richtext
