// The undo steps of range editing. Each replays its change through the position operations
// with mode 0, so that undo and redo record nothing.
#include "RangeSteps.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DListMarkers.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>

namespace richtext {

namespace {

// A paragraph that carries a list number changes the numbers after it when it comes or goes.
void Renumber(const DPoint& range, const DPoint* at)
{
    DPiece* piece = range.GetPiece();
    if (!at || !piece || !IsPieceKind(piece->GetType(), PIECE_PARAGRAPH)
        || !static_cast<DHardBreak*>(piece)->GetNumber() || !at->GetWord())
        return;
    DPoint from = *at;
    from.GoToHead();
    at->GetWord()->GetUpdate()->UpdateNumbering(from, 0, 0, nullptr);
}

} // namespace

void SectionNumbers::Keep(DContext* tree, POSITION node)
{
    m_marks.clear();
    if (!tree || !node)
        return;
    const int level = tree->GetLevel(node);
    for (POSITION n = node; n && (n == node || tree->GetLevel(n) > level); n = tree->GetNextInOrder(n)) {
        DPiece* piece = tree->GetKind(n) != NODE_END ? tree->GetAt(n) : nullptr;
        if (piece && IsPieceKind(piece->GetType(), PIECE_PARAGRAPH)
            && !IsPieceKind(piece->GetType(), PIECE_CLOSING)) {
            auto* mark = static_cast<DHardBreak*>(piece);
            m_marks.emplace_back(mark, mark->GetSectionNumber());
        }
    }
}

void SectionNumbers::Restore() const
{
    for (auto [mark, number] : m_marks)
        mark->SetSectionNumber(number);
}

void FreeSubtree(DContext* tree, POSITION node)
{
    if (!tree || !node)
        return;
    const int level = tree->GetLevel(node);
    for (POSITION n = node; n && (n == node || tree->GetLevel(n) > level); n = tree->GetNextInOrder(n)) {
        if (tree->GetKind(n) != NODE_END) {
            delete tree->GetAt(n);
            tree->SetAt(n, nullptr);
        }
    }
    tree->RemoveAt(node);
}

DUndoInsertPoint::DUndoInsertPoint(const DPoint& at, const DLocalPoint& range, int outWhenDone)
    : DUndoStep(&at)
    , m_range(range)
    , m_outWhenDone(outWhenDone)
{
    // A removed subtree keeps the place it was taken from; an inserted one takes its own.
    if (!outWhenDone)
        m_range.InitPosition();
    else
        m_sections.Keep(m_range.GetContext(), m_range.GetNode());
    // The subtree's first and last pieces count while it is in the tree; the piece after it
    // marks where it went in or came out either way.
    if (DContext* tree = m_range.GetContext(); tree && m_range.GetNode()) {
        m_first = tree->GetAt(m_range.GetNode());
        if (POSITION last = tree->GetLastDescendant(m_range.GetNode()))
            m_last = tree->GetAt(last);
        if (m_range.GetNextNode())
            m_next = tree->GetAt(m_range.GetNextNode());
    }
}

DUndoInsertPoint::~DUndoInsertPoint()
{
    if (m_done == m_outWhenDone)
        FreeSubtree(m_range.GetContext(), m_range.GetNode());
}

void DUndoInsertPoint::TakeOut()
{
    m_point->Correct();
    m_sections.Keep(m_range.GetContext(), m_range.GetNode());
    DLocalPoint work = m_range;
    work.DeletePoint(0, UNDO_KEEP, reinterpret_cast<void**>(static_cast<DPoint*>(&m_range)));
    Renumber(m_range, m_point.get());
}

void DUndoInsertPoint::PutBack()
{
    m_point->Correct();
    DPoint work = *m_point;
    work.InsertPoint(&m_range, UNDO_NONE, nullptr);
    m_sections.Restore();
    Renumber(m_range, m_point.get());
}

int DUndoInsertPoint::DoUndo()
{
    TakeOut();
    m_done = 0;
    return 1;
}

int DUndoInsertPoint::DoRedo()
{
    PutBack();
    m_done = 1;
    return 1;
}

bool DUndoInsertPoint::AddReach(DUndoReach& reach) const
{
    reach.marksMayChange = true;
    reach.pieces.insert(reach.pieces.end(), { m_point->GetPiece(), m_first, m_last, m_next });
    return true;
}

int DUndoDeletePoint::DoUndo()
{
    PutBack();
    m_done = 0;
    return 1;
}

int DUndoDeletePoint::DoRedo()
{
    TakeOut();
    m_done = 1;
    return 1;
}

DUndoMovePoint::DUndoMovePoint(const DPoint& moved, const DLocalPoint& destination)
    : DUndoStep(&moved)
    , m_from(moved)
    , m_to(destination)
{
    m_from.InitPosition();
    m_before.Keep(moved.GetContext(), moved.GetNode());
}

int DUndoMovePoint::DoUndo()
{
    m_point->Correct();
    m_after.Keep(m_point->GetContext(), m_point->GetNode());
    DPoint work = *m_point;
    work.MovePoint(m_from, UNDO_NONE, nullptr);
    m_before.Restore();
    m_done = 0;
    return 1;
}

int DUndoMovePoint::DoRedo()
{
    m_point->Correct();
    DPoint work = *m_point;
    work.MovePoint(m_to, UNDO_NONE, nullptr);
    m_after.Restore();
    m_done = 1;
    return 1;
}

DUndoSplitNode::DUndoSplitNode(const DPoint& split, const DLocalPoint& at, std::vector<POSITION> duplicates)
    : DUndoStep(&split)
    , m_at(at)
    , m_duplicates(std::move(duplicates))
{
}

int DUndoSplitNode::DoUndo()
{
    m_point->Correct();
    m_point->GetContext()->MergeBelow(m_point->GetNode(), m_at.GetNode());
    m_done = 0;
    return 1;
}

int DUndoSplitNode::DoRedo()
{
    m_point->Correct();
    m_point->GetContext()->SplitAbove(m_point->GetNode(), m_at.GetNode(), &m_duplicates);
    m_done = 1;
    return 1;
}

DUndoAttachSibling::DUndoAttachSibling(const DPoint& node, DPiece* newPiece, DPiece* oldPiece)
    : DUndoStep(&node)
    , m_new(newPiece)
    , m_old(oldPiece)
{
    m_point->PrevSibling();
}

DUndoAttachSibling::~DUndoAttachSibling()
{
    if (!m_done)
        delete m_new;
}

int DUndoAttachSibling::DoUndo()
{
    DPoint work = *m_point;
    work.NextSibling();
    work.GetContext()->SetAt(work.GetNode(), m_old);
    // The piece goes back without leaving through a position: a mark among them is no longer
    // the one the paragraph tops list.
    if (DWord* flow = work.GetWord())
        flow->GetUpdate()->ForgetParagraphTops();
    m_done = 0;
    return 1;
}

int DUndoAttachSibling::DoRedo()
{
    DLocalPoint work(*m_point);
    work.NextSibling();
    work.GetContext()->SetAt(work.GetNode(), m_new);
    work.SetNode(work.GetNode());
    work.AttachPiece(UNDO_NONE, nullptr);
    m_done = 1;
    return 1;
}

DUndoParaAlign::DUndoParaAlign(DHardBreak* mark, int oldAlign, int newAlign)
    : m_mark(mark)
    , m_old(oldAlign)
    , m_new(newAlign)
{
}

int DUndoParaAlign::DoUndo()
{
    m_mark->SetHAlign(m_old);
    m_done = 0;
    return 1;
}

int DUndoParaAlign::DoRedo()
{
    m_mark->SetHAlign(m_new);
    m_done = 1;
    return 1;
}

bool DUndoParaAlign::AddReach(DUndoReach& reach) const
{
    reach.pieces.push_back(m_mark);
    return true;
}

DUndoListMarker::DUndoListMarker(DHardBreak* mark, DBullet* bullet, DNumber* number)
    : m_mark(mark)
    , m_before { std::unique_ptr<DBullet>(bullet), std::unique_ptr<DNumber>(number) }
    , m_after { std::unique_ptr<DBullet>(mark->GetBullet() ? mark->GetBullet()->Clone() : nullptr),
        std::unique_ptr<DNumber>(mark->GetNumber() ? mark->GetNumber()->Clone() : nullptr) }
{
}

DUndoListMarker::~DUndoListMarker() = default;

void DUndoListMarker::Give(const Marker& marker)
{
    m_mark->SetBullet(marker.bullet ? marker.bullet->Clone() : nullptr);
    m_mark->SetNumber(marker.number ? marker.number->Clone() : nullptr);
}

int DUndoListMarker::DoUndo()
{
    Give(m_before);
    m_done = 0;
    return 1;
}

int DUndoListMarker::DoRedo()
{
    Give(m_after);
    m_done = 1;
    return 1;
}

} // namespace richtext
