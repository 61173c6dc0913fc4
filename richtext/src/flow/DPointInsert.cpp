// Putting a piece into the tree at a position, without undo: the part of range editing that
// building, copying and reading flows needs.
#include <jvword32/DPoint.h>

#include <jvword32/DBox.h>
#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DWord.h>

namespace {

bool StartsTopLevelNode(DPiece* piece)
{
    const int type = piece->GetType();
    if (IsPieceKind(type, PIECE_PARAGRAPH))
        return true;
    return (type & PIECE_BOX) && static_cast<DBox*>(piece)->GetLevel() == 1;
}

} // namespace

void DPoint::AttachNew(DPiece* piece, POSITION node)
{
    DPoint at = *this;
    at.Init(node);
    piece->SetContextLocation(at);
    const int views = m_flow ? m_flow->GetProcessorCount() : 0;
    piece->FitMetricsHolder(views);
    if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH)) {
        auto* mark = static_cast<DHardBreak*>(piece);
        mark->GrowLineInfoHolder(views);
        // A new mark joins the section of the mark before it.
        if (DHardBreak* before = at.GetHardBreak(); before && before != mark)
            mark->SetSectionNumber(before->GetSectionNumber());
    }
    piece->AttachRelations(&at, UNDO_NONE, nullptr);
}

int DPoint::InsertPiece(DPiece* piece)
{
    if (!piece || !m_context)
        return 0;
    const int type = piece->GetType();
    if (type == 0) {
        POSITION node = m_context->SetRoot(piece, NODE_LEAF);
        if (!node)
            return 0;
        Init(node);
        piece->SetContextLocation(*this);
        piece->FitMetricsHolder(m_flow ? m_flow->GetProcessorCount() : 0);
        return 1;
    }
    POSITION root = m_context->GetRootPosition();
    if (!root)
        return 0;
    if (IsPieceKind(type, PIECE_CLOSING)) {
        POSITION node = m_context->AddTail(piece, NODE_LEAF);
        Init(node);
        AttachNew(piece, node);
        return 1;
    }
    if (!m_node || m_node == root)
        return 0;
    // The top-level node the position lies in, and the child of it that holds the position.
    POSITION top = m_node;
    POSITION child = nullptr;
    while (m_context->GetParentPosition(top) != root) {
        child = top;
        top = m_context->GetParentPosition(top);
    }
    if (child && (m_context->GetParentPosition(child) != top || m_node != child || m_offset != 0))
        return 0; // inside a run or deeper: splitting is the range editing's work
    if (StartsTopLevelNode(piece)) {
        if (!m_context->GetAt(root)->CanInsert(piece))
            return 0;
        POSITION node = nullptr;
        if (!child) {
            node = m_context->InsertBefore(top, piece, NODE_LEAF);
        } else {
            node = m_context->Split(top, child);
            m_context->SetAt(node, piece);
        }
        AttachNew(piece, node);
        return 1;
    }
    if (!child) {
        // On a top-level node: the end of the paragraph before it.
        POSITION previous = m_context->GetPrevPosition(top);
        if (!previous || !m_context->GetAt(previous)->CanInsert(piece))
            return 0;
        AttachNew(piece, m_context->AddChild(previous, piece, NODE_LEAF, 0));
        return 1;
    }
    if (!m_context->GetAt(top)->CanInsert(piece))
        return 0;
    AttachNew(piece, m_context->InsertBefore(child, piece, NODE_LEAF));
    return 1;
}
