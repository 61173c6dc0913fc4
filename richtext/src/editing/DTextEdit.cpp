// Editing a text run: typing and overwriting, deleting, splitting, merging and capitalising,
// each under an undo scope, with the run table kept up to date.
#include <jvword32/DText.h>

#include "FlowDC.h"
#include "TextSteps.h"

#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <windows.h>

#include <algorithm>

// The steps in this file replay an edit through the same DText methods that made it, with
// UNDO_NONE so that the replay records nothing, and keep in m_done whether the edit stands. The
// return value of Delete is not looked at: it is 0 when the run ends up empty, which is an
// ordinary outcome here.
int DUndoInsertText::DoUndo()
{
    m_run->Delete(nullptr, 0, m_offset, static_cast<int>(m_bytes.size()), UNDO_NONE, nullptr);
    m_done = 0;
    return 1;
}

int DUndoInsertText::DoRedo()
{
    // Insert mode 1 makes the bytes push the text apart; mode 0 could replace a character instead.
    m_run->Insert(
        nullptr, 0, 1, m_offset, m_bytes.data(), static_cast<int>(m_bytes.size()), UNDO_NONE, nullptr);
    m_done = 1;
    return 1;
}

int DUndoDeleteText::DoUndo()
{
    // A run deleted as a whole was recorded with offset 0 and all its text, so this brings back
    // everything.
    m_run->Insert(
        nullptr, 0, 1, m_offset, m_bytes.data(), static_cast<int>(m_bytes.size()), UNDO_NONE, nullptr);
    m_done = 0;
    return 1;
}

int DUndoDeleteText::DoRedo()
{
    m_run->Delete(nullptr, 0, m_offset, static_cast<int>(m_bytes.size()), UNDO_NONE, nullptr);
    m_done = 1;
    return 1;
}

int DUndoOverwriteText::DoUndo()
{
    // The two sizes may differ: one byte typed over a double-byte character is undone by deleting
    // 1 byte and inserting 2.
    m_run->Delete(nullptr, 0, m_offset, static_cast<int>(m_typed.size()), UNDO_NONE, nullptr);
    m_run->Insert(
        nullptr, 0, 1, m_offset, m_replaced.data(), static_cast<int>(m_replaced.size()), UNDO_NONE, nullptr);
    m_done = 0;
    return 1;
}

int DUndoOverwriteText::DoRedo()
{
    m_run->Delete(nullptr, 0, m_offset, static_cast<int>(m_replaced.size()), UNDO_NONE, nullptr);
    m_run->Insert(
        nullptr, 0, 1, m_offset, m_typed.data(), static_cast<int>(m_typed.size()), UNDO_NONE, nullptr);
    m_done = 1;
    return 1;
}

namespace {

// Takes the text from `offset` on out of `first` again into `second`, which still holds it. A
// run that was empty before the merge is emptied: there is nothing to split off.
void Unmerge(DText* first, DText* second, int offset, int flag, DPoint* where)
{
    // Split clears `second` and fills it with the tail: "abcd" at 2 leaves "ab" and hands over
    // "cd", the text it held already. Split refuses offset 0, hence the other branch.
    if (offset > 0)
        first->Split(nullptr, flag, offset, where, second, UNDO_NONE, nullptr);
    else
        first->Delete(nullptr, flag, 0, first->GetStrLength(), UNDO_NONE, nullptr);
}

} // namespace

int DUndoSplitText::DoUndo()
{
    // Merge leaves the second run's text as it is; a redo clears it and fills it afresh.
    m_first->Merge(nullptr, m_flag, m_point.get(), m_second, UNDO_NONE, nullptr);
    m_done = 0;
    return 1;
}

int DUndoSplitText::DoRedo()
{
    m_first->Split(nullptr, m_flag, m_offset, m_point.get(), m_second, UNDO_NONE, nullptr);
    m_done = 1;
    return 1;
}

int DUndoMergeText::DoUndo()
{
    Unmerge(m_first, m_second, m_offset, m_flag, m_point.get());
    m_done = 0;
    return 1;
}

int DUndoMergeText::DoRedo()
{
    // Works because the second run still holds its text, which is appended once more.
    m_first->Merge(nullptr, m_flag, m_point.get(), m_second, UNDO_NONE, nullptr);
    m_done = 1;
    return 1;
}

int DUndoChangeText::DoUndo()
{
    // The text is replaced as a whole, so neither direction needs an offset.
    m_run->Delete(nullptr, 0, 0, m_run->GetStrLength(), UNDO_NONE, nullptr);
    m_run->Insert(nullptr, 0, 1, 0, m_before.data(), static_cast<int>(m_before.size()), UNDO_NONE, nullptr);
    m_done = 0;
    return 1;
}

int DUndoChangeText::DoRedo()
{
    m_run->Delete(nullptr, 0, 0, m_run->GetStrLength(), UNDO_NONE, nullptr);
    m_run->Insert(nullptr, 0, 1, 0, m_after.data(), static_cast<int>(m_after.size()), UNDO_NONE, nullptr);
    m_done = 1;
    return 1;
}

// Call it after the text has changed, since it measures the run as it stands. Without a device
// context the width becomes 0, and a run without a record is left alone.
void DText::RefreshRecordWidth(HDC dc, int flag)
{
    if (DMetrics* record = DPiece::GetMetrics())
        record->width = dc ? MeasureBytes(dc, flag, 0, GetStrLength()) : 0;
}

int DText::Insert(
    HDC dcIn, int flag, int insertMode, int offset, const char* text, int n, UNDO_MODE mode, void** out)
{
    if (IsSlot() || !text || n < 0)
        return 0;
    richtext::FlowDC dc(GetWord(), dcIn);
    const std::string bytes(text, static_cast<size_t>(n));
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_TYPING).c_str());
    if (!m_hasText) {
        SetText(bytes);
        scope.Add(new DUndoInsertText(this, 0, bytes, GetCachedLocation()));
        RefreshRecordWidth(dc.Get(), flag);
        DeleteSubPieces();
        scope.Exit(GetWord(), 1);
        return 1;
    }
    // An offset past the end is the end; one inside a double-byte character is its start.
    const int length = GetStrLength();
    offset = offset >= length ? length : CharStart(std::max(offset, 0));
    // Only a single byte (or none) typed before the end of the run replaces a character; longer
    // text is inserted even in overwrite mode.
    const bool overwrite = n <= 1 && offset < length && insertMode == 0;
    if (overwrite) {
        // The whole character goes, also when it takes two bytes.
        const int replaced = CharSize(offset);
        const std::string replacedBytes
            = m_text.substr(static_cast<size_t>(offset), static_cast<size_t>(replaced));
        // The table is patched in place only when one single-byte character takes the place of
        // another. A lead byte would pair up with the byte after it, so then the whole table is
        // dropped.
        const bool incremental = dc.Get() && replaced == 1 && n == 1 && IsWholeSingleByte(offset)
            && !_ismbblead(static_cast<unsigned char>(bytes[0]));
        // The old character leaves the table while the text still holds it; the new one enters
        // after the text has changed.
        if (incremental)
            DeleteSubChar(dc.Get(), flag, offset);
        // Takes the net change in bytes: one byte typed over a double-byte character gives -1.
        NoteChange(static_cast<int>(bytes.size()) - replaced);
        m_text.replace(static_cast<size_t>(offset), static_cast<size_t>(replaced), bytes);
        if (incremental)
            InsertSubChar(dc.Get(), flag, offset);
        else
            DeleteSubPieces();
        scope.Add(new DUndoOverwriteText(this, offset, bytes, replacedBytes, GetCachedLocation()));
    } else {
        NoteChange(static_cast<int>(bytes.size()));
        m_text.insert(static_cast<size_t>(offset), bytes);
        // The text already holds the new byte here, so this tests the typed character and not the
        // one it pushed aside.
        if (dc.Get() && n == 1 && IsWholeSingleByte(offset) && !m_edges.empty())
            InsertSubChar(dc.Get(), flag, offset);
        else
            DeleteSubPieces();
        scope.Add(new DUndoInsertText(this, offset, bytes, GetCachedLocation()));
    }
    RefreshRecordWidth(dc.Get(), flag);
    scope.Exit(GetWord(), 1);
    return 1;
}

// Returns 1 when text is left in the run or there was nothing to delete, and 0 when the run is a
// slot, has no text or has just been emptied. DPoint::DeleteCurrent relies on that 0 to remove the
// piece as well.
int DText::Delete(HDC dcIn, int flag, int from, int n, UNDO_MODE mode, void** out)
{
    if (IsSlot())
        return 0;
    if (n == 0)
        return 1;
    const int length = GetStrLength();
    if (n >= length || !m_hasText) {
        // The whole run goes, wherever `from` points.
        if (!m_hasText)
            return 0;
        DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_TEXT_DELETING).c_str());
        // Recorded before ClearText, while m_text still holds what an undo has to bring back.
        scope.Add(new DUndoDeleteText(this, 0, m_text, GetCachedLocation()));
        ClearText();
        DeleteSubPieces();
        RefreshRecordWidth(nullptr, flag);
        scope.Exit(GetWord(), 1);
        return 0; // the run is empty now
    }
    // Never past the end: an offset beyond it deletes nothing, a count beyond it is cut.
    from = std::clamp(from, 0, length);
    // With 10 bytes, deleting 5 from 8 becomes deleting 2. A negative count also ends at the check
    // below.
    n = std::min(n, length - from);
    if (n <= 0)
        return 1;
    richtext::FlowDC dc(GetWord(), dcIn);
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_TEXT_DELETING).c_str());
    const std::string removed = m_text.substr(static_cast<size_t>(from), static_cast<size_t>(n));
    // Must come before the erase: both the test and DeleteSubChar look at the character that is
    // about to go.
    if (dc.Get() && n == 1 && IsWholeSingleByte(from) && !m_edges.empty())
        DeleteSubChar(dc.Get(), flag, from);
    else
        DeleteSubPieces();
    NoteChange(-n);
    m_text.erase(static_cast<size_t>(from), static_cast<size_t>(n));
    RefreshRecordWidth(dc.Get(), flag);
    scope.Add(new DUndoDeleteText(this, from, removed, GetCachedLocation()));
    scope.Exit(GetWord(), 1);
    return 1;
}

// Keeps the text before `offset` and moves the rest into `other`, whose former text is lost.
// Placing `other` in the tree is left to the caller, as DPoint::SplitCurrent does.
int DText::Split(HDC dcIn, int flag, int offset, DPoint*, DText* other, UNDO_MODE mode, void** out)
{
    if (offset <= 0 || IsSlot() || !other)
        return 0;
    richtext::FlowDC dc(GetWord(), dcIn);
    // A cut inside a double-byte character moves back to its start: for one at 3 and 4, offset 4
    // becomes 3. Inside the first character that gives 0, and the split is refused.
    offset = std::min(CharStart(std::min(offset, GetStrLength())), GetStrLength());
    if (offset <= 0)
        return 0;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_SPLITTING).c_str());
    other->ClearText();
    DeleteSubPieces();
    const std::string rest = m_text.substr(static_cast<size_t>(offset));
    // Not recorded on its own, because the split step below fills `other` again on redo.
    other->Insert(dc.Get(), flag, 1, 0, rest.data(), static_cast<int>(rest.size()), UNDO_NONE, nullptr);
    // Negative, as text leaves the run: 6 bytes cut at 2 give -4.
    NoteChange(offset - static_cast<int>(m_text.size()));
    m_text.resize(static_cast<size_t>(offset));
    RefreshRecordWidth(dc.Get(), flag);
    scope.Add(new DUndoSplitText(GetCachedLocation(), this, other, offset, flag));
    InitSubPieces(dc.Get(), flag);
    scope.Exit(GetWord(), 1);
    return 1;
}

// Appends a copy of the other run's text and leaves that run untouched, so the caller has to take
// it out of the tree. Undoing the merge relies on `other` still holding its text.
int DText::Merge(HDC dcIn, int flag, DPoint*, DText* other, UNDO_MODE mode, void** out)
{
    if (!other)
        return 0;
    richtext::FlowDC dc(GetWord(), dcIn);
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_MERGING).c_str());
    // Taken before the texts are joined; it tells the undo step where to cut, and is 0 when this
    // run was empty.
    const int joinedAt = GetStrLength();
    DeleteSubPieces();
    SetText(m_text + other->m_text);
    RefreshRecordWidth(dc.Get(), flag);
    scope.Add(new DUndoMergeText(GetCachedLocation(), this, other, joinedAt, flag));
    InitSubPieces(dc.Get(), flag);
    scope.Exit(GetWord(), 1);
    return 1;
}

void DText::Capitalize(UNDO_MODE mode, void** out)
{
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_CAPITALIZING).c_str());
    std::string upper = m_text;
    CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    // m_text must still be the old text here, as the step needs both versions.
    scope.Add(new DUndoChangeText(this, m_text, upper, GetCachedLocation()));
    // Capitalising works in place and keeps the number of bytes, so the change in length is 0.
    NoteChange(0);
    m_text = upper;
    // Capitals are wider than small letters: the widths measured before no longer hold.
    DeleteSubPieces();
    ResetAllMetrics();
    scope.Exit(GetWord(), 1);
}
