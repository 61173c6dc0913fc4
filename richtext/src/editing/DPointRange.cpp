// Range operations from a position to an end: deleting, copying, moving, formatting, aligning
// paragraphs and calling a function for each piece. A range whose end lies before its start is
// refused: the walks would otherwise run on to the end of the flow.
#include <jvword32/DPoint.h>

#include "PieceKinds.h"
#include "FlowDC.h"
#include "RangeSteps.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DText.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <functional>
#include <unordered_set>

using richtext::IsKind;
using richtext::RunAt;

namespace {

constexpr int kKeepsFormat = 2; // protection: no typing, no new format

// A piece belongs to a type mask when every one of its type bits is in the mask.
bool Belongs(const DPiece* piece, int mask)
{
    const int type = piece->GetType();
    return (type & mask) == type;
}

// How often the governing mark is handed over: twice for a mask that takes paragraph marks but
// not line breaks, as the callers expect.
int MarkTurns(int mask)
{
    if (!(mask & PIECE_BREAK))
        return 0;
    return IsPieceKind(mask, PIECE_PARAGRAPH) && !IsPieceKind(mask, PIECE_LINE_BREAK) ? 2 : 1;
}

// Whether taking `mark` out alone joins its paragraph, which holds `end` among its own pieces,
// to the paragraph before: only a mark that follows another mark hands its pieces to it. A
// piece nested deeper (in a box) keeps its paragraph, as does the flow's first mark.
bool JoinsParagraphBefore(const DPoint& mark, const DPoint& end)
{
    if (!IsKind(mark.GetPiece(), PIECE_PARAGRAPH) || IsKind(mark.GetPiece(), PIECE_CLOSING)
        || end.GetParent() != mark.GetPiece())
        return false;
    DPoint before = mark;
    return before.PrevSibling() && before.GetKind() != NODE_END && IsKind(before.GetPiece(), PIECE_PARAGRAPH);
}

} // namespace

int DPoint::DeleteTo(DPoint& endIn, UNDO_MODE mode, void** out)
{
    // The end may be the caret, which the deletions below move.
    const DPoint end = endIn;
    if (end < *this)
        return 0;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_DELETE).c_str(), this);
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    richtext::FlowDC dc(m_flow);
    const int textOut = m_flow ? m_flow->IsTextOutMode() : 0;
    if (end.m_piece == m_piece) {
        DText* run = RunAt(*this);
        if (!run || (run->IsProtected() & 3))
            return 0;
        if (!run->Delete(dc.Get(), textOut, m_offset, end.m_offset - m_offset, inner, holder))
            DeletePiece(1, inner, holder);
        scope.Exit(m_flow, 1);
        return 1;
    }
    DPiece* stop = end.GetNextPiece(0);
    if (m_piece->IsProtected() & 3)
        NextPieceHome(0);
    else
        SplitCurrent(inner, holder);
    while (m_piece && m_piece != end.m_piece && m_piece != stop && !IsKind(m_piece, PIECE_CLOSING)) {
        bool moved = true;
        if (m_piece->IsProtected() & 3) {
            moved = NextPieceHome(0);
        } else if (end.IsChildOf(*m_piece)) {
            // The paragraph the range ends in joins the one it began in wherever in its text
            // the range ends; any other piece holding the end is entered.
            if (!JoinsParagraphBefore(*this, end) || !DeletePoint(1, inner, holder))
                moved = NextPieceHome(0);
        } else if (!DeletePoint(0, inner, holder)) {
            moved = NextPieceHome(0);
        }
        if (!moved)
            break;
    }
    if (m_piece == end.m_piece) {
        m_offset = end.m_offset;
        if (RunAt(*this) && !(m_piece->IsProtected() & 3) && m_offset > 0) {
            SplitCurrent(inner, holder);
            PrevPieceEnd(0);
            DeletePiece(1, inner, holder);
        }
    }
    scope.Exit(m_flow, 1);
    return 1;
}

int DPoint::CopyTo(DPoint& end, DContext* target)
{
    if (!target || !m_piece || end < *this)
        return 0;
    DPiece* parent = GetParent();
    DPiece* root = parent ? parent->Copy() : nullptr;
    if (!target->SetRoot(root, NODE_LEAF)) {
        delete root;
        return 0;
    }
    richtext::FlowDC dc(m_flow);
    const int textOut = m_flow ? m_flow->IsTextOutMode() : 0;
    // A run cut by the range keeps only its part inside it: [from, to), `to` -1 for its end.
    auto append = [&](DPiece* piece, int from, int to) {
        DPiece* copy = piece->Copy();
        if (auto* run = IsKind(copy, PIECE_TEXT) ? static_cast<DText*>(copy) : nullptr) {
            if (to >= 0)
                run->Delete(nullptr, textOut, to, run->GetStrLength() - to, UNDO_NONE, nullptr);
            if (from > 0)
                run->Delete(nullptr, textOut, 0, from, UNDO_NONE, nullptr);
            run->CalcMetrics(dc.Get(), textOut, 0);
        }
        target->AddTail(copy, NODE_LEAF);
    };
    if (end.m_piece == m_piece) {
        if (RunAt(*this) && end.m_offset > m_offset)
            append(m_piece, m_offset, end.m_offset);
        return 1;
    }
    append(m_piece, m_offset, -1);
    DPoint walk = *this;
    while (walk.NextPieceHome(0) && walk.m_piece != end.m_piece)
        append(walk.m_piece, 0, -1);
    if (walk.m_piece == end.m_piece && end.m_offset > 0)
        append(end.m_piece, 0, end.m_offset);
    return 1;
}

int DPoint::MoveTo(DPoint& endIn, DPoint& parent, UNDO_MODE mode, void** out)
{
    const DPoint end = endIn;
    if (end < *this)
        return 0;
    if (*this == end)
        return 1;
    // A parent inside the range would be moved under itself.
    if (parent >= *this && parent < end)
        return 0;
    // Nor may it hold the start: its pieces would go round to its own end without an end.
    if (parent.m_piece && IsChildOf(*parent.m_piece))
        return 0;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_CUT).c_str(), this);
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    if (end.m_piece == m_piece) {
        if (RunAt(*this)) {
            DPoint after = end;
            after.SplitCurrent(inner, holder);
            SplitCurrent(inner, holder);
            MovePiece(parent, inner, holder);
        }
        scope.Exit(m_flow, 1);
        return 1;
    }
    SplitCurrent(inner, holder);
    // A walk that meets a piece it moved has come round to the destination: it stops there.
    std::unordered_set<const DPiece*> moved;
    while (m_piece && m_piece != end.m_piece && !IsKind(m_piece, PIECE_CLOSING) && !moved.count(m_piece)) {
        // A piece that holds the end is entered, not moved whole with the end inside it.
        const bool holdsEnd = end.IsChildOf(*m_piece);
        if (!holdsEnd)
            moved.insert(m_piece);
        if (!(holdsEnd ? NextPieceHome(0) : MovePiece(parent, inner, holder)))
            break;
    }
    if (m_piece == end.m_piece && end.m_offset > 0 && RunAt(*this)) {
        DPoint after = end;
        after.SplitCurrent(inner, holder);
        after.PrevPieceEnd(0);
        after.MovePiece(parent, inner, holder);
    }
    scope.Exit(m_flow, 1);
    return 1;
}

// The walk FormatTo and SetForEachTo share: `give` for the governing mark (per MarkTurns) and
// for every piece of the mask in the range, with the runs at either end split when `splits`
// says so for that run.
void DPoint::ApplyTo(const DPoint& end, int mask, const std::function<bool(DText*)>& splits,
    const std::function<void(DPiece*, bool mark)>& give, UNDO_MODE mode, void** out)
{
    DText* first = RunAt(*this);
    if (first && Belongs(first, mask) && (mask & PIECE_TEXT) && splits(first)) {
        if (end.m_piece == m_piece) {
            DPoint after = end;
            after.SplitCurrent(mode, out);
            SplitCurrent(mode, out);
            if (Belongs(m_piece, mask) && !(m_piece->IsProtected() & kKeepsFormat))
                give(m_piece, false);
            return;
        }
        SplitCurrent(mode, out);
    }
    if (DHardBreak* mark = GetHardBreak()) {
        for (int i = 0; i < MarkTurns(mask); ++i)
            give(mark, true);
    }
    DPoint walk = *this;
    while (walk.m_piece && walk.m_piece != end.m_piece) {
        if (Belongs(walk.m_piece, mask) && !(walk.m_piece->IsProtected() & kKeepsFormat))
            give(walk.m_piece, false);
        if (!walk.NextPieceHome(0))
            return;
    }
    if (walk.m_piece != end.m_piece || end.m_offset <= 0 || !Belongs(end.m_piece, mask)
        || (end.m_piece->IsProtected() & kKeepsFormat))
        return;
    DText* last = RunAt(end);
    if (last && (mask & PIECE_TEXT) && splits(last)) {
        DPoint after = end;
        after.SplitCurrent(mode, out);
        after.PrevPieceEnd(0);
        give(after.m_piece, false);
        return;
    }
    give(end.m_piece, false);
}

void DPoint::FormatTo(DPoint& end, int mask, void* attributes, UNDO_MODE mode, void** out)
{
    if (end < *this)
        return;
    richtext::FlowDC dc(m_flow);
    const int textOut = m_flow ? m_flow->IsTextOutMode() : 0;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_FORMATTING).c_str(), this);
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    ApplyTo(
        DPoint(end), mask, [&](DText* run) { return run->NeedsFormat(attributes) != 0; },
        [&](DPiece* piece, bool mark) {
            if (mark && (piece->IsProtected() & kKeepsFormat))
                return;
            piece->SetAttr(attributes, inner, holder);
            piece->CalcMetrics(dc.Get(), textOut, 0);
        },
        inner, holder);
    scope.Exit(m_flow, 1);
}

void DPoint::SetForEachTo(DPoint& end, int mask, void (*each)(DPiece*, void*, UNDO_MODE, void**), void* data,
    UNDO_MODE mode, void** out)
{
    if (!each || end < *this)
        return;
    richtext::FlowDC dc(m_flow);
    const int textOut = m_flow ? m_flow->IsTextOutMode() : 0;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_CHANGES).c_str(), this);
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    ApplyTo(
        DPoint(end), mask, [](DText*) { return true; },
        [&](DPiece* piece, bool mark) {
            each(piece, data, inner, holder);
            if (!mark)
                piece->CalcMetrics(dc.Get(), textOut, 0);
        },
        inner, holder);
    scope.Exit(m_flow, 1);
}

void DPoint::GetForEachTo(DPoint& end, int mask, void (*each)(const DPiece*, void*), void* data)
{
    if (!each || end < *this)
        return;
    if (DHardBreak* mark = GetHardBreak()) {
        for (int i = 0; i < MarkTurns(mask); ++i)
            each(mark, data);
    }
    DPoint walk = *this;
    while (walk.m_piece && walk.m_piece != end.m_piece) {
        if (Belongs(walk.m_piece, mask))
            each(walk.m_piece, data);
        if (!walk.NextPieceHome(0))
            return;
    }
    if (walk.m_piece == end.m_piece && end.m_offset > 0 && Belongs(end.m_piece, mask))
        each(end.m_piece, data);
}

void DPoint::ParaAlignTo(DPoint& end, int align, UNDO_MODE mode, void** out)
{
    if (end < *this)
        return;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_PARAGRAPH_ALIGNMENT).c_str(), this);
    auto realign = [&](DHardBreak* mark) {
        if (!mark || (mark->IsProtected() & kKeepsFormat))
            return;
        scope.Add(new richtext::DUndoParaAlign(mark, mark->GetHAlign(1), align));
        mark->SetHAlign(align);
    };
    realign(GetHardBreak());
    DPoint walk = *this;
    while (walk.m_piece && walk.m_piece != end.m_piece) {
        if (IsKind(walk.m_piece, PIECE_PARAGRAPH))
            realign(static_cast<DHardBreak*>(walk.m_piece));
        if (!walk.NextPieceHome(0))
            break;
    }
    scope.Exit(m_flow, 1);
}
