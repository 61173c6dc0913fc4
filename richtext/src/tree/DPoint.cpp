// Positions: construction, comparison in document order, moves by character, piece and tree
// link, paragraph marks and sections, distances and insertion rights.
#include <jvword32/DPoint.h>

#include "PieceKinds.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DText.h>
#include <jvword32/WorkCounts.h>

using richtext::IsKind;

// Keeps a place in a tree of pieces as a node, the piece and kind read from it, and an offset
// inside the piece, and moves and compares such places. A character step first asks the piece to
// move the offset; when the piece refuses, the point enters the neighbouring node in document
// order. Piece, paragraph mark and section moves build on the same node walks. The moves change
// the point itself, while the const lookups use a copy or a separate node cursor. The context
// gives access to the tree and also holds a memo of the last mark lookup, shared by the points on
// that context.
DPoint::DPoint(DContext* context, DWord* flow)
    : m_flow(flow)
    , m_context(context)
{
    Init(context && !context->IsEmpty() ? context->GetHeadPosition() : nullptr);
}

// Sets the offset to 0 without asking the piece for its home, unlike Enter. A null node gives the
// same empty state as ClearPiece and leaves the context untouched, so the context may then be
// null.
void DPoint::Init(POSITION node)
{
    m_node = node;
    m_offset = 0;
    m_piece = node ? m_context->GetAt(node) : nullptr;
    m_kind = node ? m_context->GetKind(node) : NODE_LEAF;
}

void DPoint::ClearPiece()
{
    m_piece = nullptr;
    m_node = nullptr;
    m_offset = 0;
    m_kind = NODE_LEAF;
}

// Puts the position on a node at the piece's home (or end, when stepping back).
void DPoint::Enter(POSITION node, bool atEnd)
{
    m_node = node;
    m_piece = m_context->GetAt(node);
    m_kind = m_context->GetKind(node);
    m_offset = 0;
    if (m_piece) {
        // For a text run the end is the start of its last character, not the offset after it:
        // "abc" gives 2.
        if (atEnd)
            m_piece->End(&m_offset);
        else
            m_piece->Home(&m_offset);
    }
}

int DPoint::GetLevel() const
{
    return m_node ? m_context->GetLevel(m_node) : 0;
}

// Compares the piece and offset only; two points on different nodes that carry the same piece
// count as equal.
int DPoint::operator==(const DPoint& other) const
{
    return m_piece == other.m_piece && m_offset == other.m_offset;
}

// Searches outwards from this node in both directions at once, so the cost follows the distance to
// the piece and not the length of the flow. Finding it ahead gives 1; finding it behind, or not at
// all, gives 0. The node itself is not tested, so callers handle the same piece first.
int DPoint::IsLeftOf(DPiece& piece) const
{
    if (!m_node)
        return 0;
    POSITION back = m_node;
    POSITION ahead = m_node;
    long long steps = 0;
    int left = 0;
    while (back || ahead) {
        ++steps;
        if (back) {
            back = m_context->GetPrevInOrder(back);
            if (back && m_context->GetAt(back) == &piece)
                break;
        }
        if (ahead) {
            ahead = m_context->GetNextInOrder(ahead);
            if (ahead && m_context->GetAt(ahead) == &piece) {
                left = 1;
                break;
            }
        }
    }
    richtext::Work().orderSteps += steps;
    return left;
}

// The climb tests the starting piece before the first Parent call, so a point standing on the
// piece itself also counts as its child.
int DPoint::IsChildOf(DPiece& piece) const
{
    DPoint climb = *this;
    do {
        if (climb.m_piece == &piece)
            return 1;
    } while (climb.Parent());
    return 0;
}

int DPoint::operator<(const DPoint& other) const
{
    // Offsets are comparable only within one piece; otherwise the tree has to be walked, which
    // costs far more.
    if (m_piece == other.m_piece)
        return m_offset < other.m_offset;
    return other.m_piece && IsLeftOf(*other.m_piece);
}

int DPoint::operator>(const DPoint& other) const
{
    if (m_piece == other.m_piece)
        return m_offset > other.m_offset;
    return !other.m_piece || !IsLeftOf(*other.m_piece);
}

int DPoint::operator<=(const DPoint& other) const
{
    return *this == other || *this < other;
}

int DPoint::operator>=(const DPoint& other) const
{
    return *this == other || *this > other;
}

void DPoint::GoToHead()
{
    Init(m_context ? m_context->GetHeadPosition() : nullptr);
}

void DPoint::GoToTail()
{
    Init(m_context ? m_context->GetTailPosition() : nullptr);
}

int DPoint::operator++()
{
    // A text run refuses to step past its last character, so the place after "abc" is the home of
    // the next node and not offset 3.
    if (m_node && m_piece && m_piece->Right(&m_offset))
        return 1;
    POSITION next = m_node ? m_context->GetNextInOrder(m_node) : nullptr;
    if (!next) {
        GoToTail();
        return 0;
    }
    Enter(next, false);
    return 1;
}

int DPoint::operator--()
{
    if (m_node && m_piece && m_piece->Left(&m_offset))
        return 1;
    POSITION prev = m_node ? m_context->GetPrevInOrder(m_node) : nullptr;
    // The root is not a place to stop at: reaching it counts as the start of the flow. The null
    // test comes first because a point without a node may have no context either.
    if (!prev || prev == m_context->GetRootPosition()) {
        GoToHead();
        return 0;
    }
    Enter(prev, true);
    return 1;
}

// Moves by n characters and answers 1 only if all n steps were made. If the flow ends early, the
// point is left at the tail.
int DPoint::operator+=(int n)
{
    if (n < 0)
        return *this -= -n;
    int made = 0;
    while (made < n) {
        if (!++*this)
            break;
        ++made;
        // After a single step, the rest of the piece is skipped in one go if it fits. With n = 10
        // at the start of a five-character run, one step leaves 4 characters; 4 fits in the
        // remaining 9, so the point jumps to the next piece with 5 made.
        const int rest = m_piece ? m_piece->GetCharsNumber(m_offset, -1) : 0;
        if (rest > 0 && rest <= n - made && NextPieceHome(0))
            made += rest;
    }
    return made == n;
}

int DPoint::operator-=(int n)
{
    if (n < 0)
        return *this += -n;
    int made = 0;
    while (made < n) {
        if (!--*this)
            break;
        ++made;
        // The extra 1 is the step from the piece's start onto the last character of the previous
        // piece. From offset 5 in single-byte text with n = 10, one step reaches offset 4, then 4
        // + 1 = 5 more are made by the jump, 6 in total.
        const int before = m_piece ? m_piece->GetCharsNumber(0, m_offset) + 1 : 1;
        if (before <= n - made && PrevPieceEnd(0))
            made += before;
    }
    return made == n;
}

void DPoint::Correct()
{
    // An offset at or past the piece's end is replayed as steps from its start. In single-byte
    // text, offset 7 in a run of 5 becomes offset 2 of a text run that follows. In an empty piece
    // at offset 0 the replay is zero steps and nothing moves.
    if (m_piece && m_offset >= m_piece->GetStrLength()) {
        const int old = m_offset;
        m_offset = 0;
        *this += old;
    }
}

// Leaves the rest of the current piece and enters the next node, passing over closing nodes unless
// stopOnEnd is set. On failure the point is not kept but sent to the tail, so a caller that needs
// its old place must save it.
int DPoint::NextPieceHome(int stopOnEnd)
{
    for (;;) {
        POSITION next = m_node ? m_context->GetNextInOrder(m_node) : nullptr;
        if (!next) {
            GoToTail();
            return 0;
        }
        Enter(next, false);
        if (stopOnEnd || m_kind != NODE_END)
            return 1;
    }
}

// Mirrors NextPieceHome: it enters at the piece's end, and failure sends the point to the head.
int DPoint::PrevPieceEnd(int stopOnEnd)
{
    for (;;) {
        POSITION prev = m_node ? m_context->GetPrevInOrder(m_node) : nullptr;
        if (!prev || prev == m_context->GetRootPosition()) {
            GoToHead();
            return 0;
        }
        Enter(prev, true);
        if (stopOnEnd || m_kind != NODE_END)
            return 1;
    }
}

// Looks strictly after the current node, so from a mark it finds the following one. When there is
// none, the starting place and offset are restored.
int DPoint::NextBreak()
{
    const DPoint start = *this;
    m_offset = 0;
    for (POSITION node = m_node ? m_context->GetNextInOrder(m_node) : nullptr; node;
         node = m_context->GetNextInOrder(node)) {
        if (m_context->GetKind(node) != NODE_END && IsKind(m_context->GetAt(node), PIECE_PARAGRAPH)) {
            Init(node);
            return *this != start;
        }
    }
    *this = start;
    return 0;
}

int DPoint::PrevBreak()
{
    if (!m_node)
        return 0;
    // The walk back stops early at the node the tree remembers a mark for: the caret's, or the
    // last position a drawing or a layout asked of in the same paragraph.
    const DContext::MarkMemo memo = m_context->GetMarkMemo();
    // A node just before the remembered one has the same mark, unless it is a mark itself.
    const bool known = memo.node == m_node
        || (memo.node && m_context->GetNextInOrder(m_node) == memo.node
            && !(
                m_context->GetKind(m_node) != NODE_END && IsKind(m_context->GetAt(m_node), PIECE_PARAGRAPH)));
    // A remembered null mark is an answer too: it says that no mark lies before the node, and the
    // walk is skipped just the same.
    POSITION mark = known ? memo.mark : nullptr;
    long long passed = 0;
    for (POSITION node = known ? nullptr : m_context->GetPrevInOrder(m_node); node;
         node = m_context->GetPrevInOrder(node)) {
        ++passed;
        // This test must come before the memo test. If the remembered node is itself a mark, it is
        // the answer here, whereas memo.mark names the mark before it.
        if (m_context->GetKind(node) != NODE_END && IsKind(m_context->GetAt(node), PIECE_PARAGRAPH)) {
            mark = node;
            break;
        }
        if (node == memo.node) {
            mark = memo.mark;
            break;
        }
    }
    richtext::Work().markSteps += passed;
    // The result is stored under the starting node, even when no mark was found, so asking again
    // from the same place costs no walk.
    m_context->SetMarkMemo(m_node, mark);
    if (!mark)
        return 0;
    Init(mark);
    return 1;
}

int DPoint::Parent()
{
    // The root has no parent to enter, which is what ends the climb in IsChildOf.
    if (!m_node || m_node == m_context->GetRootPosition())
        return 0;
    Enter(m_context->GetParentPosition(m_node), false);
    return 1;
}

int DPoint::FirstChild()
{
    POSITION child = m_node ? m_context->GetFirstChildPosition(m_node) : nullptr;
    if (!child)
        return 0;
    Enter(child, false);
    return 1;
}

// Enters the child at its home, whereas PrevSibling enters at the end.
int DPoint::LastChild()
{
    POSITION child = m_node ? m_context->GetLastChildPosition(m_node) : nullptr;
    if (!child)
        return 0;
    Enter(child, false);
    return 1;
}

int DPoint::NextSibling()
{
    POSITION next = m_node ? m_context->GetNextPosition(m_node) : nullptr;
    if (!next)
        return 0;
    Enter(next, false);
    return 1;
}

int DPoint::PrevSibling()
{
    POSITION prev = m_node ? m_context->GetPrevPosition(m_node) : nullptr;
    if (!prev)
        return 0;
    Enter(prev, true);
    return 1;
}

int DPoint::NextOutside()
{
    if (!m_node)
        return 0;
    // In document order the descendants follow their node, so the first node outside the subtree
    // comes right after the deepest last one. A node without descendants stands in for itself.
    POSITION deepest = m_context->GetLastDescendant(m_node);
    POSITION next = m_context->GetNextInOrder(deepest ? deepest : m_node);
    if (!next)
        return 0;
    Enter(next, false);
    return 1;
}

// Advances the caller's cursor and leaves the point alone. A null result can mean the end of the
// flow or a node without a piece; the cursor is null only in the first case.
DPiece* DPoint::NextPiece(POSITION* node) const
{
    *node = *node ? m_context->GetNextInOrder(*node) : nullptr;
    return *node ? m_context->GetAt(*node) : nullptr;
}

DPiece* DPoint::PrevPiece(POSITION* node) const
{
    *node = *node ? m_context->GetPrevInOrder(*node) : nullptr;
    return *node ? m_context->GetAt(*node) : nullptr;
}

DPiece* DPoint::ParentPiece(POSITION* node) const
{
    *node = *node ? m_context->GetParentPosition(*node) : nullptr;
    return *node ? m_context->GetAt(*node) : nullptr;
}

DPiece* DPoint::FirstChildPiece(POSITION* node) const
{
    *node = *node ? m_context->GetFirstChildPosition(*node) : nullptr;
    return *node ? m_context->GetAt(*node) : nullptr;
}

DPiece* DPoint::LastChildPiece(POSITION* node) const
{
    *node = *node ? m_context->GetLastChildPosition(*node) : nullptr;
    return *node ? m_context->GetAt(*node) : nullptr;
}

DPiece* DPoint::NextSiblingPiece(POSITION* node) const
{
    *node = *node ? m_context->GetNextPosition(*node) : nullptr;
    return *node ? m_context->GetAt(*node) : nullptr;
}

DPiece* DPoint::PrevSiblingPiece(POSITION* node) const
{
    *node = *node ? m_context->GetPrevPosition(*node) : nullptr;
    return *node ? m_context->GetAt(*node) : nullptr;
}

DPiece* DPoint::NextOutsidePiece(POSITION* node) const
{
    *node = *node ? m_context->GetNextOutsidePosition(*node) : nullptr;
    return *node ? m_context->GetAt(*node) : nullptr;
}

DPiece* DPoint::GetNextPiece(int withEnd) const
{
    POSITION node = m_node;
    while (DPiece* piece = NextPiece(&node)) {
        if (withEnd || m_context->GetKind(node) != NODE_END)
            return piece;
    }
    // At the end of the flow the answer is the point's own piece, not null; null is left for a
    // node that carries no piece.
    return node ? nullptr : m_piece;
}

DPiece* DPoint::GetPrevPiece(int withEnd) const
{
    POSITION node = m_node;
    DPiece* last = m_piece;
    for (;;) {
        DPiece* piece = PrevPiece(&node);
        if (!node)
            return last;
        if (withEnd || m_context->GetKind(node) != NODE_END)
            return piece;
        // Remembers the closing node's piece just passed, so that reaching the start yields the
        // last piece seen instead of null.
        last = piece;
    }
}

DPiece* DPoint::GetParent() const
{
    POSITION node = m_node;
    return ParentPiece(&node);
}

DPiece* DPoint::GetFirstChild() const
{
    POSITION node = m_node;
    return FirstChildPiece(&node);
}

DPiece* DPoint::GetLastChild() const
{
    POSITION node = m_node;
    return LastChildPiece(&node);
}

DPiece* DPoint::GetNextSibling() const
{
    POSITION node = m_node;
    return NextSiblingPiece(&node);
}

DPiece* DPoint::GetPrevSibling() const
{
    POSITION node = m_node;
    return PrevSiblingPiece(&node);
}

DPiece* DPoint::GetNextOutside() const
{
    POSITION node = m_node;
    return NextOutsidePiece(&node);
}

// PrevBreak looks strictly before the node, so a point standing on a later mark gets the mark
// before it. On the first mark PrevBreak fails and leaves the copy in place, so that mark itself
// is returned.
DHardBreak* DPoint::GetHardBreak() const
{
    DPoint copy = *this;
    copy.PrevBreak();
    return IsKind(copy.m_piece, PIECE_PARAGRAPH) ? static_cast<DHardBreak*>(copy.m_piece) : nullptr;
}

int DPoint::SectionOf(const DHardBreak* mark) const
{
    return mark ? mark->GetSectionNumber() : 0;
}

int DPoint::StartOfSection()
{
    const int section = SectionOf(GetHardBreak());
    while (PrevBreak()) {
        // The first mark with another number lies one too far back. NextBreak returns to the
        // section's first mark and NextPieceHome steps to the piece after it. If no such mark
        // exists, the point stays on the earliest mark reached.
        if (SectionOf(static_cast<DHardBreak*>(m_piece)) != section) {
            NextBreak();
            NextPieceHome(0);
            return 1;
        }
    }
    return 1;
}

int DPoint::NextSection()
{
    const DPoint start = *this;
    const DHardBreak* current = GetHardBreak();
    const int section = SectionOf(current);
    while (SectionOf(current) == section) {
        // A mark the point stands on is read before stepping off it. NextBreak searches only
        // beyond the current node, so with two adjacent marks the second would otherwise be
        // missed.
        if (IsKind(m_piece, PIECE_PARAGRAPH)) {
            current = static_cast<DHardBreak*>(m_piece);
            if (!NextPieceHome(0))
                break;
        } else if (NextBreak()) {
            current = static_cast<DHardBreak*>(m_piece);
        } else {
            *this = start;
            return 0;
        }
    }
    return 1;
}

int DPoint::PrevSection()
{
    const DPoint start = *this;
    const int section = SectionOf(GetHardBreak());
    while (PrevBreak()) {
        // Stops at a mark at least two numbers lower, then goes one mark forward to the first of
        // the preceding section. From section 5 over marks 5, 4, 4, 3, the difference 5 - 3 = 2
        // stops the walk and NextBreak lands on the earlier 4.
        if (section - SectionOf(static_cast<DHardBreak*>(m_piece)) > 1) {
            NextBreak();
            return 1;
        }
    }
    *this = start;
    return 0;
}

DPoint DPoint::GetSectFirstPoint() const
{
    DPoint p = *this;
    p.StartOfSection();
    p.m_offset = 0;
    return p;
}

// The point returned is where the next section is entered, or the tail when there is none, always
// at offset 0.
DPoint DPoint::GetSectLastPoint() const
{
    DPoint p = *this;
    if (!p.NextSection())
        p.GoToTail();
    p.m_offset = 0;
    return p;
}

int DPoint::GetDistanceB(const DPoint& other) const
{
    // The walk only goes forward: from a later position it would run on to the end of the flow.
    if (other < *this)
        return -other.GetDistanceB(*this);
    // Distance in bytes. The difference of offsets may start negative and is made good by the
    // lengths of the pieces passed: from offset 3 in a run of 10 to offset 2 in the next, 2 - 3 +
    // 10 = 9.
    int d = other.m_offset - m_offset;
    DPoint walk = *this;
    while (walk.m_piece != other.m_piece) {
        d += walk.m_piece ? walk.m_piece->GetStrLength() : 0;
        if (!walk.NextPieceHome(0))
            break;
    }
    return d;
}

int DPoint::GetDistanceC(const DPoint& other) const
{
    if (!m_piece)
        return 0;
    if (m_piece == other.m_piece) {
        // The offsets are passed in rising order because a text run counts 0 characters for a
        // reversed range.
        return m_offset <= other.m_offset ? m_piece->GetCharsNumber(m_offset, other.m_offset)
                                          : -m_piece->GetCharsNumber(other.m_offset, m_offset);
    }
    if (other < *this)
        return -other.GetDistanceC(*this);
    // Distance in characters, so a double-byte character counts once. It adds the rest of this
    // piece, the whole pieces between and the part of the last before the other offset: 3 left, 1
    // between and 3 before give 7.
    int d = m_piece->GetCharsNumber(m_offset, -1);
    DPoint walk = *this;
    while (walk.NextPieceHome(0) && walk.m_piece != other.m_piece)
        d += walk.m_piece->GetCharsNumber(0, -1);
    return d + walk.m_piece->GetCharsNumber(0, other.m_offset);
}

int DPoint::CanInsert() const
{
    if (!m_piece)
        return 0;
    // Neither bit forbids anything alone: insertion is refused only when this piece carries 4 and
    // the piece before it carries 8. At the head PrevPieceEnd fails and the test is passed over.
    if (m_piece->IsProtected() & 4) {
        DPoint before = *this;
        if (before.PrevPieceEnd(0) && before.m_piece != m_piece && (before.m_piece->IsProtected() & 8))
            return 0;
    }
    if (IsKind(m_piece, PIECE_HEADER))
        return 0;
    if (IsKind(m_piece, PIECE_CLOSING) && IsKind(GetPrevPiece(0), PIECE_FOOTER))
        return 0;
    // Offset 0 stays allowed because text put there goes in front of the run and does not split
    // it.
    if (IsKind(m_piece, PIECE_TEXT) && m_offset > 0 && (m_piece->IsProtected() & 2))
        return 0;
    return 1;
}
