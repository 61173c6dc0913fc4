// Range editing on the tree: inserting and deleting pieces and subtrees, moving subtrees and
// children, splitting a branch and merging it again, each recorded for undo.
#include <jvword32/DPoint.h>

#include "PieceKinds.h"
#include "ParagraphMarks.h"
#include "RangeSteps.h"

#include <jvword32/DBox.h>
#include <jvword32/DContext.h>
#include <jvword32/DLocalPoint.h>
#include <jvword32/DPiece.h>
#include <jvword32/DSelect.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <optional>
#include <vector>

using richtext::DUndoAttachSibling;
using richtext::DUndoDeletePoint;
using richtext::DUndoInsertPoint;
using richtext::DUndoMovePoint;
using richtext::DUndoSplitNode;

using richtext::IsKind;

namespace {

std::string Name(UINT id)
{
    return richtext::LoadEngineString(id);
}

// Nested calls never write through the out parameter of mode 1, which names the caller's
// DPoint rather than a frame holder.
void** Nested(UNDO_MODE mode, void** out)
{
    return mode == UNDO_KEEP ? nullptr : out;
}

// Steps back to the piece before a place that is about to change, and later on to the piece
// that follows it then; at the head of the flow there is no piece before, so the head is taken
// again afterwards (the piece that stood there may be gone).
class FollowingPlace {
public:
    explicit FollowingPlace(const DPoint& p)
        : m_place(p)
        , m_atHead(!m_place.PrevPieceEnd(0))
    {
    }
    DPoint Get()
    {
        DPoint p = m_place;
        if (m_atHead)
            p.GoToHead();
        else
            p.NextPieceHome(0);
        return p;
    }

private:
    DPoint m_place;
    bool m_atHead;
};

// A piece that stands in a paragraph, put into a flow that holds none, opens the paragraph
// first. Paragraph marks open their own (readers put the first mark into a new cell's flow).
bool NeedsOpeningParagraph(const DPoint& p, DPiece& piece)
{
    const int type = piece.GetType();
    if (!richtext::IsInFlowWithoutParagraph(p) || IsPieceKind(type, PIECE_PARAGRAPH))
        return false;
    return !((type & PIECE_BOX) && static_cast<DBox&>(piece).GetLevel() == 1);
}

// Takes `at`'s node out of the tree: UNDO_KEEP hands the caller where it was
// in `out`, any other mode gives it to the undo scope.
void DetachKept(DPoint& at, DUndoState& scope, UNDO_MODE mode, void** out)
{
    DLocalPoint removed(at);
    removed.InitPosition();
    at.GetContext()->Detach(at.GetNode());
    if (mode == UNDO_KEEP) {
        if (out)
            *reinterpret_cast<DPoint*>(out) = removed;
    } else {
        scope.Add(new DUndoDeletePoint(at, removed));
    }
}

} // namespace

// Where the children of this position's node go when the node itself leaves: to the end of the
// previous sibling when it takes them, else to the parent, before the node. 0 when neither
// takes the first child.
int DPoint::ChildrenTarget(const DPoint& child, DPoint& target, int& beforeThis) const
{
    target = *this;
    if (target.PrevSibling() && target.m_kind != NODE_END && target.m_piece->CanInsert(child.m_piece)) {
        beforeThis = 0;
        return 1;
    }
    target = *this;
    beforeThis = 1;
    return target.Parent() && target.m_piece && target.m_piece->CanInsert(child.m_piece);
}

int DPoint::InsertPiece(DPiece* piece, UNDO_MODE mode, void** out)
{
    if (!piece || !m_context || (m_piece && !CanInsert()))
        return 0;
    const int type = piece->GetType();
    if (type == 0 || IsPieceKind(type, PIECE_CLOSING))
        return InsertPiece(piece);
    if (!m_node)
        return 0;
    if (IsPieceKind(type, PIECE_SECTION)) {
        POSITION node = m_context->InsertBefore(m_node, piece, NODE_LEAF);
        DPoint at = *this;
        at.Init(node);
        at.AttachPiece(UNDO_NONE, nullptr);
        return 1;
    }
    DUndoState scope(mode, out, Name(IDS_ACTION_INSERT).c_str(), this);
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    // The paragraph opened for the piece, taken out again when the piece finds no place.
    std::optional<DPoint> opened;
    auto refuse = [&] {
        if (opened)
            opened->DeletePiece(0, UNDO_NONE, nullptr);
        return 0;
    };
    if (NeedsOpeningParagraph(*this, *piece)) {
        DPiece* mark = m_flow ? m_flow->NewPiece(PIECE_PARAGRAPH, nullptr, 0) : nullptr;
        if (!IsKind(mark, PIECE_PARAGRAPH)) {
            delete mark;
            return 0;
        }
        opened = *this;
        opened->Init(m_context->InsertBefore(m_node, mark, NODE_LEAF));
        scope.Add(new DUndoInsertPoint(*this, DLocalPoint(*opened)));
        opened->AttachPiece(inner, holder);
    }
    SplitCurrent(inner, holder);
    // The node to receive the piece: the first one at or above the piece before this place that
    // accepts it.
    DPoint b = *this;
    if (!b.PrevPieceEnd(1))
        b.Init(m_context->GetRootPosition());
    const DPoint first = b;
    DPoint upper = *this;
    auto refuses = [&] { return b.m_kind == NODE_END || !b.m_piece || !b.m_piece->CanInsert(piece); };
    while (refuses()) {
        upper = b;
        if (!b.Parent())
            break;
    }
    if (refuses())
        return refuse();

    POSITION node = nullptr;
    if (b.m_piece != GetParent() && b.m_piece == first.m_piece && first.m_kind != NODE_END) {
        node = m_context->AddChild(first.m_node, piece, NODE_LEAF, 1);
    } else if (GetLevel() == upper.GetLevel()) {
        node = m_context->InsertBefore(m_node, piece, NODE_LEAF);
    } else if (GetLevel() < upper.GetLevel()) {
        node = m_context->InsertAfter(upper.m_node, piece, NODE_LEAF);
    } else if (upper.m_piece && IsChildOf(*upper.m_piece)) {
        if (!piece->CanInsert(m_piece)) {
            DPoint top = upper;
            const int split = top.SplitTo(*this, piece, inner, holder);
            scope.Exit(m_flow, split);
            return split ? 2 : 0;
        }
        node = m_context->InsertAfter(upper.m_node, piece, NODE_LEAF);
        DPoint parent = *this;
        parent.Init(node);
        upper.MoveChildren(this, parent, nullptr, inner, holder);
    } else {
        // No place the level rules allow: nothing is inserted and the piece stays the caller's.
        return refuse();
    }
    DPoint at = *this;
    at.Init(node);
    scope.Add(new DUndoInsertPoint(*this, DLocalPoint(at)));
    at.AttachPiece(inner, holder);
    at.NextPieceHome(0);
    scope.Exit(m_flow, 1);
    *this = at;
    return 1;
}

int DPoint::DeletePiece(int moveCaret, UNDO_MODE mode, void** out)
{
    if (!m_node || IsKind(m_piece, PIECE_CLOSING))
        return IsKind(m_piece, PIECE_CLOSING) ? 1 : 0;
    DPiece* parent = GetParent();
    if (parent && !parent->CanDelete(m_piece))
        return 0;
    // Only the piece goes: children that no neighbour takes would go with it.
    DPoint child = *this;
    DPoint target = *this;
    int beforeThis = 0;
    if (child.FirstChild() && !ChildrenTarget(child, target, beforeThis))
        return 0;
    const bool caretOnPiece = m_flow && m_flow->GetCaretPosition().GetPiece() == m_piece;
    if (!DetachPiece(mode, Nested(mode, out)))
        return 0;
    if (m_flow)
        m_flow->GetSelect().Remove(m_piece);
    DUndoState scope(mode, out, Name(IDS_ACTION_DELETE).c_str(), this);
    FollowingPlace caretTo(*this);
    // Only the piece goes: its children move out of its node first.
    ThrowChildren(nullptr, scope.GetMode(), Nested(mode, scope.GetHolder()));
    if (mode == UNDO_NONE) {
        richtext::FreeSubtree(m_context, m_node);
    } else {
        DetachKept(*this, scope, mode, out);
    }
    const DPoint next = caretTo.Get();
    if (m_flow && (moveCaret || caretOnPiece))
        m_flow->SetCaretPosition(next);
    scope.Exit(m_flow, mode != UNDO_NONE && mode != UNDO_KEEP, &next);
    *this = next;
    if (m_flow && !caretOnPiece)
        m_flow->DoEventAction(this, mode, Nested(mode, out));
    return 1;
}

int DPoint::DeletePoint(int pieceOnly, UNDO_MODE mode, void** out)
{
    if (pieceOnly)
        return DeletePiece(1, mode, out);
    if (!m_node || m_node == m_context->GetRootPosition())
        return 0;
    if (IsKind(m_piece, PIECE_CLOSING))
        return 1;
    // The subtree's nodes, asked first: a refusal leaves every one of them attached.
    std::vector<DPoint> nodes;
    const int level = GetLevel();
    for (POSITION n = m_node; n && (n == m_node || m_context->GetLevel(n) > level);
         n = m_context->GetNextInOrder(n)) {
        if (m_context->GetKind(n) == NODE_END)
            continue;
        DPoint p = *this;
        p.Init(n);
        nodes.push_back(p);
    }
    for (DPoint& p : nodes) {
        if (!p.MayDetach(mode, Nested(mode, out)))
            return 0;
    }
    bool caretInside = false;
    for (DPoint& p : nodes) {
        p.DetachAsked(mode, Nested(mode, out));
        if (m_flow) {
            m_flow->GetSelect().Remove(p.m_piece);
            caretInside = caretInside || m_flow->GetCaretPosition().GetPiece() == p.m_piece;
        }
    }
    FollowingPlace caretTo(*this);
    if (mode == UNDO_NONE) {
        richtext::FreeSubtree(m_context, m_node);
    } else {
        DUndoState scope(mode, out, Name(IDS_ACTION_DELETE).c_str(), this);
        DetachKept(*this, scope, mode, out);
        const DPoint after = caretTo.Get();
        scope.Exit(m_flow, mode != UNDO_KEEP, &after);
    }
    const DPoint next = caretTo.Get();
    // A caret anywhere in the subtree would point at a piece out of the tree.
    if (caretInside)
        m_flow->SetCaretPosition(next);
    *this = next;
    return 1;
}

int DPoint::InsertPoint(DLocalPoint* where, UNDO_MODE mode, void** out)
{
    if (!where || !where->GetNode() || (!where->GetNextNode() && !where->GetParentNode()))
        return 0;
    DUndoState scope(mode, out, Name(IDS_ACTION_INSERT).c_str(), this);
    POSITION node = where->GetNode();
    if (where->GetNextNode())
        m_context->InsertNodeBefore(where->GetNextNode(), node);
    else
        m_context->InsertNodeAsChild(where->GetParentNode(), node, 1);
    scope.Add(new DUndoInsertPoint(*this, *where));
    const int level = m_context->GetLevel(node);
    for (POSITION n = node; n && (n == node || m_context->GetLevel(n) > level);
         n = m_context->GetNextInOrder(n)) {
        if (m_context->GetKind(n) == NODE_END)
            continue;
        DPoint p = *this;
        p.Init(n);
        p.AttachPiece(scope.GetMode(), scope.GetHolder());
    }
    Init(node);
    scope.Exit(m_flow, 1);
    return 1;
}

int DPoint::MovePoint(DLocalPoint& destination, UNDO_MODE mode, void** out)
{
    if (!m_node || !destination.GetParentNode())
        return 0;
    FollowingPlace following(*this);
    DUndoState scope(mode, out, Name(IDS_ACTION_CUT).c_str(), this);
    scope.Add(new DUndoMovePoint(*this, destination));
    m_context->MoveNode(m_node, destination.GetParentNode(), destination.GetNextNode());
    DPoint moved = *this;
    moved.Init(m_node);
    moved.AttachPiece(scope.GetMode(), scope.GetHolder());
    scope.Exit(m_flow, 1);
    *this = following.Get();
    return 1;
}

int DPoint::MovePiece(DPoint& parent, UNDO_MODE mode, void** out)
{
    DLocalPoint destination(parent);
    destination.SetNewPosition(parent.m_node, nullptr);
    return MovePoint(destination, mode, out);
}

int DPoint::MoveChildren(DPoint* start, DPoint& parent, DPoint* before, UNDO_MODE mode, void** out)
{
    if (!m_node || !m_context->GetFirstChildPosition(m_node))
        return 0;
    DPoint walker = *this;
    if (start)
        walker = *start;
    else
        walker.FirstChild();
    DLocalPoint destination(parent);
    destination.SetNewPosition(parent.m_node, before ? before->m_node : nullptr);
    const int level = GetLevel();
    int result = 1;
    while (walker.m_node && walker.GetLevel() > level) {
        if (parent.m_kind != NODE_END && parent.m_piece && parent.m_piece->CanInsert(walker.m_piece)) {
            walker.MovePoint(destination, mode, out);
            continue;
        }
        result = 0;
        if (!walker.NextSibling() && !walker.NextOutside())
            break;
    }
    return result;
}

int DPoint::ThrowChildren(DPoint* start, UNDO_MODE mode, void** out)
{
    DUndoState scope(mode, out, Name(IDS_ACTION_CUT).c_str(), this);
    DPoint walker = *this;
    if (start) {
        start->SplitCurrent(scope.GetMode(), scope.GetHolder());
        walker = *start;
    } else if (!walker.FirstChild()) {
        scope.Exit(m_flow, 1);
        return 1;
    }
    DPoint target = *this;
    int beforeThis = 0;
    ChildrenTarget(walker, target, beforeThis);
    if (target.m_node != m_node)
        MoveChildren(&walker, target, beforeThis ? this : nullptr, scope.GetMode(), scope.GetHolder());
    scope.Exit(m_flow, 1);
    return 1;
}

int DPoint::SplitTo(DPoint& at, DPiece* piece, UNDO_MODE mode, void** out)
{
    if (at.m_piece == m_piece)
        return SplitCurrent(mode, out);
    if (!piece || !at.m_node || !at.IsChildOf(*m_piece))
        return 0;
    DUndoState scope(mode, out, Name(IDS_ACTION_SPLITTING).c_str(), this);
    std::vector<POSITION> duplicates;
    POSITION top = m_context->SplitAbove(m_node, at.m_node, &duplicates);
    if (!top)
        return 0;
    scope.Add(new DUndoSplitNode(*this, DLocalPoint(at), std::move(duplicates)));
    auto give = [&](POSITION node, DPiece* newPiece) {
        DPoint dup = *this;
        dup.Init(node);
        scope.Add(new DUndoAttachSibling(dup, newPiece, dup.m_piece));
        m_context->SetAt(node, newPiece);
        dup.Init(node);
        dup.AttachPiece(scope.GetMode(), scope.GetHolder());
    };
    give(top, piece);
    // The duplicates below the top share their originals' pieces until each gets a copy.
    for (POSITION node = m_context->GetParentPosition(at.m_node); node && node != top;
         node = m_context->GetParentPosition(node))
        give(node, m_context->GetAt(node)->Copy());
    scope.Exit(m_flow, 1);
    NextSibling();
    if (m_kind == NODE_END)
        NextSibling();
    return 1;
}

int DPoint::MergeTo(DPoint& at, DPiece* piece, UNDO_MODE mode, void** out)
{
    if (!m_node || !at.m_node)
        return 0;
    // Without a piece the next sibling's is taken; nobody else holds it, so it goes too.
    const bool ownPiece = !piece;
    if (!piece) {
        DPoint next = *this;
        if (!next.NextSibling() || (next.m_kind == NODE_END && !next.NextSibling()))
            return 0;
        piece = next.m_piece;
    }
    if (!at.IsChildOf(*piece))
        return 0;
    DUndoState scope(mode, out, Name(IDS_ACTION_MERGING).c_str());
    // The right branch's copies go; the node holding `piece` leaves the tree with it.
    DPoint climb = at;
    while (climb.Parent() && climb.m_piece != piece) {
        DPiece* copy = climb.m_piece;
        climb.DetachPiece(scope.GetMode(), scope.GetHolder());
        m_context->SetAt(climb.m_node, nullptr);
        delete copy;
    }
    climb.DetachPiece(scope.GetMode(), scope.GetHolder());
    m_context->MergeBelow(m_node, at.m_node);
    if (ownPiece)
        delete piece;
    scope.Exit(m_flow, 1);
    return 1;
}
