// Typing and deleting characters at a position, and splitting the text run there.
#include <jvword32/DPoint.h>

#include "FlowDC.h"
#include "PieceKinds.h"

#include <jvword32/DText.h>
#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <windows.h>

using richtext::RunAt;

namespace {

// False also when the position has no piece, so it can be asked right after a move or a deletion.
bool IsText(const DPoint& p)
{
    return p.GetPiece() && IsPieceKind(p.GetPiece()->GetType(), PIECE_TEXT);
}

} // namespace

// Cuts the run in two at the offset and leaves this position at the start of the second half:
// "abcdef" at 2 becomes "ab" and "cdef", with the position before the "c". Having nothing to split
// (no run, or offset 0) counts as success; 0 means that the run is protected or that the second
// half could not be made or placed.
int DPoint::SplitCurrent(UNDO_MODE mode, void** out)
{
    DText* run = RunAt(*this);
    if (!run || m_offset <= 0)
        return 1;
    if (run->IsProtected() & 2)
        return 0;
    auto* made = static_cast<DText*>(m_flow ? m_flow->NewPiece(PIECE_TEXT, nullptr, 0) : run->Copy());
    if (!made)
        return 0;
    // The second half takes the format of the first; what GetAttr handed out is given back through
    // FreeAttr once it has been set.
    void* attributes = run->GetAttr();
    made->SetAttr(attributes, UNDO_NONE, nullptr);
    run->FreeAttr(attributes);
    const int textOut = m_flow ? m_flow->IsTextOutMode() : 0;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_SPLITTING).c_str(), this);
    if (!run->Split(nullptr, textOut, m_offset, this, made, scope.GetMode(), scope.GetHolder())) {
        delete made;
        return 0;
    }
    DPoint next = *this;
    next.NextPieceHome(0);
    if (!next.InsertPiece(made, scope.GetMode(), scope.GetHolder())) {
        // The text split off must not be lost with the run that could not be placed.
        run->Merge(nullptr, textOut, this, made, UNDO_NONE, nullptr);
        delete made;
        return 0;
    }
    *this = next;
    // InsertPiece left the position behind the new run, so one piece back, at offset 0, is the
    // start of the text split off.
    PrevPieceEnd(0);
    m_offset = 0;
    scope.Exit(m_flow, 1);
    return 1;
}

int DPoint::DeleteCurrent(UNDO_MODE mode, void** out)
{
    if (!m_piece)
        return 0;
    if (m_piece->IsProtected() & 3) {
        MessageBeep(MB_ICONHAND);
        return 0;
    }
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_DELETE).c_str(), this);
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    // Asked while m_piece is still the old piece. A caret that is this very object moves along by
    // itself; a separate one on the same piece has to be set at the end.
    const bool caretHere
        = m_flow && &m_flow->GetCaretPosition() != this && m_flow->GetCaretPosition().GetPiece() == m_piece;
    const int textOut = m_flow ? m_flow->IsTextOutMode() : 0;
    int result = 1;
    bool deleted = false;
    if (DText* run = RunAt(*this)) {
        int next = m_offset;
        // Right moves `next` on by one character, so a double-byte character at 3 gives 5 - 3 = 2
        // bytes; when it cannot, the rest of the run is taken.
        const int bytes = (run->Right(&next) ? next : run->GetStrLength()) - m_offset;
        deleted = run->Delete(nullptr, textOut, m_offset, bytes, inner, holder) != 0;
        if (deleted && m_offset >= run->GetStrLength())
            NextPieceHome(0);
    }
    // DText::Delete returns 0 when it has emptied the run, and also for a slot, which it leaves
    // alone. In both cases the piece itself goes, as it does when the "a" of a run "a" is deleted.
    if (!deleted) {
        const bool wasText = IsText(*this);
        result = DeletePiece(0, inner, holder);
        DPoint previous = *this;
        if (result && wasText && IsText(*this) && previous.PrevPieceEnd(0) && IsText(previous)
            && RunAt(previous)->CompareAttr(RunAt(*this))) {
            // Two runs of one format meet: the second joins the first.
            DText* first = RunAt(previous);
            // The length before the merge is where the second text begins: "ab" and "cd" give
            // "abcd" with the position at 2.
            const int joinedAt = first->GetStrLength();
            first->Merge(nullptr, textOut, &previous, RunAt(*this), inner, holder);
            // Merge only copies the text, so the second run must leave the tree or its text would
            // stand there twice.
            DeletePiece(0, inner, holder);
            *this = previous;
            m_offset = joinedAt;
        }
    }
    if (caretHere)
        m_flow->SetCaretPosition(*this);
    scope.Exit(m_flow, 1);
    return result;
}

int DPoint::InsertCurrent(
    const char* text, int length, int forceIntoRun, int* insertMode, UNDO_MODE mode, void** out)
{
    if (!text || length <= 0 || !CanInsert()) {
        MessageBeep(MB_ICONHAND);
        return 0;
    }
    // A mode given by the caller overrides the flow's; with neither, text is inserted.
    const int insert = insertMode ? *insertMode : (m_flow ? m_flow->IsInsertMode() : 1);
    const int chars = GetCharsNumber(text, length);
    const int newFormat = m_flow ? m_flow->IsNewFormatMode() : 0;
    const int mixedFormat = m_flow ? m_flow->IsMixedFormatMode() : 0;
    const int textOut = m_flow ? m_flow->IsTextOutMode() : 0;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_INSERT).c_str(), this);
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    richtext::FlowDC dc(m_flow);
    auto put = [&](DText* run, int offset, int typeMode) {
        return run->Insert(dc.Get(), textOut, typeMode, offset, text, length, inner, holder) != 0;
    };

    int result = 0;
    DText* run = RunAt(*this);
    if (text[0] == '\t') {
        // A tab is a piece of its own; the rest of the text is not typed.
        if (m_offset > 0)
            SplitCurrent(inner, holder);
        DPiece* tab = m_flow ? m_flow->NewPiece(PIECE_TAB, nullptr, 0) : nullptr;
        result = tab && InsertPiece(tab, inner, holder);
        if (!result)
            delete tab;
    } else if (run && !(run->IsProtected() & 2)
        && (forceIntoRun || (m_offset > 0 && (!newFormat || (mixedFormat && run->GetLink()))))) {
        if (put(run, m_offset, insert)) {
            *this += chars;
            result = 1;
        }
    } else {
        const DPoint here = *this;
        // PrevPieceEnd moves this position, so `here` keeps the old place; the next branch goes
        // back to it before anything is typed there or into a new run.
        DText* before = PrevPieceEnd(0) ? RunAt(*this) : nullptr;
        // At the end of a run there is no character to replace, so DText::Insert appends even in
        // overwrite mode; the character that follows is deleted separately below.
        if (before && here.m_offset == 0 && before->CanInsert(newFormat, mixedFormat)
            && put(before, before->GetStrLength(), insert)) {
            *this += chars + 1;
            // Typing over replaces a character, never a mark, break or box.
            if (!insert && IsText(*this))
                DeleteCurrent(inner, holder);
            result = 1;
        } else if (*this = here; run && m_offset == 0 && run->CanInsert(newFormat, mixedFormat)) {
            if (put(run, 0, insert)) {
                *this += chars;
                result = 1;
            }
        } else if (m_flow) {
            result = InsertNewRun(text, length, insert, inner, holder);
        }
    }
    scope.Exit(m_flow, result);
    if (!result)
        MessageBeep(MB_ICONEXCLAMATION);
    return result;
}

// Types into a run of its own, in the format typing takes here.
int DPoint::InsertNewRun(const char* text, int length, int insertMode, UNDO_MODE mode, void** out)
{
    auto* run = static_cast<DText*>(m_flow->NewPiece(PIECE_TEXT, nullptr, 0));
    if (!run)
        return 0;
    void* attributes = GetCurrentAttr();
    run->SetAttr(attributes, UNDO_NONE, nullptr);
    if (!m_flow->IsMixedFormatMode() && run->GetLink())
        run->SetLink(nullptr);
    // DText::Insert refuses a slot, so the run must not be one when its text goes in.
    run->SetSlot(0, UNDO_NONE, nullptr);
    // The position now stands at the start of the second half: the new run goes between the
    // halves, and DeleteCurrent takes the character that followed.
    SplitCurrent(mode, out);
    // Typing over replaces a character, never a mark, break or box: taking the mark that opens
    // the flow left a text that no undo could mend.
    if (!insertMode && IsText(*this))
        DeleteCurrent(mode, out);
    int result = 0;
    if (!InsertPiece(run, mode, out)) {
        delete run; // still the caller's
    } else if (run->Insert(nullptr, m_flow->IsTextOutMode(), 1, 0, text, length, mode, out)) {
        result = 1;
    } else {
        // The tree owns the run now: it leaves through the tree, not by a bare delete.
        DPoint placed = *this;
        if (placed.PrevPieceEnd(0) && placed.GetPiece() == run)
            placed.DeletePiece(0, mode, out);
    }
    // Reached whether or not the run found its place, so the attributes are given back in both
    // cases.
    m_flow->FreeAttr(attributes, 1);
    return result;
}
