// The bookkeeping around a piece entering or leaving a flow's tree: its context location, its
// records per view, its section, its cells' views, and the paragraph events the flow reports.
#include <jvword32/DPoint.h>

#include <jvword32/DHardBreak.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>
#include <jvword32/DWordObject.h>

namespace {

constexpr int kParagraphEvent = 0x100;
constexpr int kSectionStartEvent = 0x200;

bool IsMark(const DPiece* piece)
{
    return piece && IsPieceKind(piece->GetType(), PIECE_PARAGRAPH);
}

int SectionAt(const DPoint& p)
{
    return static_cast<const DHardBreak*>(p.GetPiece())->GetSectionNumber();
}

} // namespace

int DPoint::AttachPiece(UNDO_MODE mode, void** out)
{
    m_piece->SetContextLocation(*this);
    if (!m_flow)
        return 1;
    const int views = m_flow->GetProcessorCount();
    m_piece->GrowMetricsHolder(views);
    const int type = m_piece->GetType();
    const bool plainMark = IsPieceKind(type, PIECE_PARAGRAPH) && !IsPieceKind(type, PIECE_SECTION);
    if (IsPieceKind(type, PIECE_PARAGRAPH)) {
        auto* mark = static_cast<DHardBreak*>(m_piece);
        if (!IsPieceKind(type, PIECE_SECTION)) {
            if (DHardBreak* before = GetHardBreak(); before && before != mark)
                mark->SetSectionNumber(before->GetSectionNumber());
        }
        mark->GrowLineInfoHolder(views);
        if (plainMark)
            m_flow->GetUpdate()->ParagraphTopsGain(*this);
        else
            m_flow->GetUpdate()->ForgetParagraphTops();
    }
    // A word object pasted or put back by undo comes with cells no view shows: unattached, they
    // are never laid out, so the object is neither drawn nor sized.
    if (DWordObject* object = DWordObject::FromPiece(m_piece)) {
        for (int id = 0; id < views; ++id)
            object->AttachProcessor(m_flow->GetProcessor(id));
    }
    m_piece->AttachRelations(this, mode, out);
    if (plainMark) {
        m_flow->SetEventMask(m_flow->GetEventMask() | kParagraphEvent);
        m_flow->DoEventAction(this, mode, out);
    }
    return 1;
}

int DPoint::DetachPiece(UNDO_MODE mode, void** out)
{
    if (!MayDetach(mode, out))
        return 0;
    DetachAsked(mode, out);
    return 1;
}

// A mark that begins its section leaves only when the flow agrees.
int DPoint::MayDetach(UNDO_MODE mode, void** out)
{
    if (!m_flow || !IsMark(m_piece) || IsPieceKind(m_piece->GetType(), PIECE_CLOSING))
        return 1;
    DPoint previous = *this;
    if (!previous.PrevBreak() || !IsMark(previous.m_piece)
        || SectionAt(previous) == static_cast<DHardBreak*>(m_piece)->GetSectionNumber())
        return 1;
    m_flow->SetEventMask(m_flow->GetEventMask() | kSectionStartEvent);
    return m_flow->DoEventAction(this, mode, out) ? 1 : 0;
}

void DPoint::DetachAsked(UNDO_MODE mode, void** out)
{
    if (m_flow && !IsPieceKind(m_piece->GetType(), PIECE_CLOSING)) {
        if (IsMark(m_piece)) {
            const int section = static_cast<DHardBreak*>(m_piece)->GetSectionNumber();
            const int mask = m_flow->GetEventMask() & ~kSectionStartEvent;
            DPoint previous = *this;
            const bool beginsSection
                = !previous.PrevBreak() || !IsMark(previous.m_piece) || SectionAt(previous) != section;
            DPoint next = *this;
            if (beginsSection && (!next.NextBreak() || !IsMark(next.m_piece) || SectionAt(next) != section)) {
                // The section had only this paragraph. It is the mark's section that goes,
                // wherever the caret is: a position inside the mark's own paragraph names it.
                DPoint inside = *this;
                inside.NextPieceHome(0);
                m_flow->DeleteSection(&inside, mode, out);
            }
            m_flow->SetEventMask(mask | kParagraphEvent);
            m_flow->GetUpdate()->ParagraphTopsLose(*static_cast<DHardBreak*>(m_piece));
        }
        m_piece->DetachRelations(this, mode, out);
        // Every view lets go of the cells, so that a word object an undo step keeps after its
        // views have gone points at none of them.
        if (DWordObject* object = DWordObject::FromPiece(m_piece)) {
            for (int id = 0; id < m_flow->GetProcessorCount(); ++id)
                object->DetachProcessor(m_flow->GetProcessor(id));
        }
    }
    m_piece->ClearContextLocation();
}
