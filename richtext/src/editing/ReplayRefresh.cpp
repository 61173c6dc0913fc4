// Laying out again what a replayed undo action changed: the paragraphs between the first and the
// last piece its steps name, or the whole flow when a step cannot tell.
#include <jvword32/DWord.h>

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUndo.h>
#include <jvword32/DUpdateWord.h>

#include <optional>
#include <unordered_set>
#include <utility>

namespace {

bool IsMark(const DPiece* piece)
{
    return piece && IsPieceKind(piece->GetType(), PIECE_PARAGRAPH);
}

// Whether `piece` hangs in `tree` at the node it last stood on; a piece taken out with its
// subtree keeps a node whose ancestors end below the root.
bool StandsInTree(const DContext& tree, const DPiece& piece, const DPoint& cached)
{
    POSITION node = cached.GetNode();
    if (!node || tree.GetAt(node) != &piece)
        return false;
    while (POSITION up = tree.GetParentPosition(node))
        node = up;
    return node == tree.GetRootPosition();
}

// The paragraphs a replay changed: the position after the mark of the first and how many follow
// from it; nothing when the flow must be laid out whole.
struct ReplayedParagraphs {
    DPoint where;
    int count;
};

// Walks out from `seed` both ways, a mark at a time, until every mark of `marks` has been passed:
// the first and last of them in document order, found in steps of the paragraphs between them
// (telling two positions' order walks from one to the other, which for every mark of a long
// replay would cost the square of their number).
std::optional<std::pair<DPoint, DPoint>> OuterMarks(
    const DPoint& seed, const std::unordered_set<const DPiece*>& marks)
{
    DPoint first = seed;
    DPoint last = seed;
    DPoint back = seed;
    DPoint ahead = seed;
    size_t passed = 1;
    bool backOpen = true;
    bool aheadOpen = true;
    while (passed < marks.size() && (backOpen || aheadOpen)) {
        if (backOpen && (backOpen = back.PrevBreak() != 0) && marks.count(back.GetPiece())) {
            first = back;
            ++passed;
        }
        if (aheadOpen && (aheadOpen = ahead.NextBreak() != 0) && marks.count(ahead.GetPiece())) {
            last = ahead;
            ++passed;
        }
    }
    if (passed < marks.size())
        return std::nullopt;
    return std::pair { first, last };
}

std::optional<ReplayedParagraphs> FindReplayedParagraphs(DWord& flow, const DUndoReach& reach)
{
    DContext* tree = flow.GetContext();
    std::unordered_set<const DPiece*> marks;
    std::optional<DPoint> seed;
    for (DPiece* piece : reach.pieces) {
        if (!piece)
            continue;
        const DPoint* cached = piece->GetCachedLocation();
        // A piece never placed, or one of another flow (a cell's), is beyond what this flow's
        // layout can bound.
        if (!cached || cached->GetContext() != tree)
            return std::nullopt;
        // A piece out of the tree changes nothing there; the step that took it out names the place.
        if (!StandsInTree(*tree, *piece, *cached))
            continue;
        // A mark's own paragraph is the one it opens; a position at a mark ends the one before.
        DPoint mark = *cached;
        mark.SetOffset(0);
        if (!IsMark(piece) && !mark.PrevBreak())
            return std::nullopt;
        if (marks.insert(mark.GetPiece()).second && !seed)
            seed = mark;
    }
    if (!seed)
        return std::nullopt;
    auto outer = OuterMarks(*seed, marks);
    if (!outer)
        return std::nullopt;
    auto& [first, last] = *outer;
    // A mark that came or went changes the paragraph before it too.
    if (reach.marksMayChange) {
        DPoint before = first;
        if (before.PrevBreak())
            first = before;
    }
    int count = 1;
    for (DPoint p = first; p.GetPiece() != last.GetPiece(); ++count) {
        if (!p.NextBreak())
            return std::nullopt;
    }
    // The driver lays out from the paragraph holding `where`; at a mark it takes the one before.
    DPoint where = first;
    where.NextPieceHome(0);
    return ReplayedParagraphs { where, count };
}

} // namespace

void DWord::UpdateReplayed(const DUndoFrame& frame)
{
    // An action taken in a cell is laid out again in the cell's flow first: a layout of this
    // flow alone would keep the cell's old lines, whose positions may name pieces the replay
    // took out. This flow then takes the cell's new size, laid out whole.
    const DPoint* at = frame.GetUndoPoint() ? frame.GetUndoPoint() : frame.GetRedoPoint();
    if (DWord* edited = at ? at->GetWord() : nullptr; edited && edited != this) {
        edited->UpdateReplayed(frame);
        Update(ACTION_UNDO_REDO, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        return;
    }
    DUndoReach reach;
    std::optional<ReplayedParagraphs> paragraphs;
    if (frame.GetReach(reach))
        paragraphs = FindReplayedParagraphs(*this, reach);
    if (!paragraphs) {
        Update(ACTION_UNDO_REDO, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        return;
    }
    const ACTION_FLAG flags = ACTION_UNDO_REDO | (reach.marksMayChange ? ACTION_BREAK : 0);
    Update(flags, REDRAW_ALL, nullptr, &paragraphs->where, nullptr, paragraphs->count);
}
