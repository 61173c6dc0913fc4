// The flow's editing commands for hosts and the clipboard: putting a piece or plain text at the
// caret, replacing the selection, and whether the flow holds anything.
#include <jvword32/DWord.h>

#include "PieceKinds.h"

#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <string>
#include <string_view>

using richtext::IsKind;

namespace {

// Deletes from `first` to `last` and answers the place where the range began. A range that
// ends inside a later paragraph takes that paragraph's mark with it: what is left of the
// paragraph follows the place, in the paragraph where the range began.
DPoint DeleteRange(DPoint first, DPoint last, UNDO_MODE mode, void** out)
{
    if (first.GetPiece() == last.GetPiece()) {
        first.DeleteTo(last, mode, out);
        return first;
    }
    // The pieces before the range stay: the place is the one after the last of them.
    first.SplitCurrent(mode, out);
    DPoint before = first;
    const bool atHead = !before.PrevPieceEnd(0);
    first.DeleteTo(last, mode, out);
    if (atHead)
        before.GoToHead();
    else
        before.NextPieceHome(0);
    return before;
}

} // namespace

int DWord::InsertPiece(DPiece* piece, UNDO_MODE mode, void** out)
{
    if (!piece)
        return 0;
    DPoint p = *m_caret;
    const int type = piece->GetType();
    if (IsPieceKind(type, PIECE_SECTION)) {
        // A section break is an action of its own, never a step of the caller's.
        const int inserted = p.InsertPiece(piece, UNDO_ACTION, nullptr);
        SetCaretPosition(p);
        return inserted;
    }
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_INSERT).c_str(), &p);
    if (m_select->IsSelected() && m_select->GetType() != WP_SELECT_BOX_RECT) {
        ReplaceSel(nullptr, scope.GetMode(), scope.GetHolder());
        p = *m_caret;
    }
    const int inserted = p.InsertPiece(piece, scope.GetMode(), scope.GetHolder());
    // A new word object takes the caret, which stands after it now.
    if (inserted && IsPieceKind(type, PIECE_WORD_OBJECT))
        --p;
    scope.Exit(this, inserted, &p);
    SetCaretPosition(p);
    return inserted;
}

int DWord::CreatePiece(int type, void* data, UNDO_MODE mode, void** out)
{
    DPiece* piece = NewPiece(type, data, 0);
    const int inserted = InsertPiece(piece, mode, out);
    if (!inserted)
        delete piece; // still ours: the flow did not take it
    return inserted;
}

void DWord::InsertText(const char* text, int length, UNDO_MODE mode, void** out)
{
    if (!text)
        return;
    const std::string_view given = length < 0 ? std::string_view(text) : std::string_view(text, length);
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_INSERT).c_str(), m_caret.get());
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    DPoint p = *m_caret;
    // The run being gathered, its control bytes already blanks: the caller's text stays as it
    // was, and no zero byte enters a run, where it would cut the text short.
    std::string run;
    auto putRun = [&] {
        if (run.empty())
            return;
        int insertMode = 1; // inserted even while the view overwrites
        p.InsertCurrent(run.data(), static_cast<int>(run.size()), 1, &insertMode, inner, holder);
        run.clear();
    };
    auto putPiece = [&](int type) {
        putRun();
        DPiece* piece = NewPiece(type, nullptr, 0);
        if (piece && !p.InsertPiece(piece, inner, holder))
            delete piece;
    };
    bool afterReturn = false;
    for (const char c : given) {
        switch (c) {
        case '\t':
            putPiece(PIECE_TAB);
            afterReturn = false;
            break;
        case '\n':
            // Carriage return and line feed together end one paragraph.
            if (!afterReturn)
                putPiece(PIECE_LINE_BREAK);
            afterReturn = false;
            break;
        case '\r':
            putPiece(PIECE_PARAGRAPH);
            afterReturn = true;
            break;
        default:
            run += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
            afterReturn = false;
            break;
        }
    }
    putRun();
    SetCaretPosition(p);
    scope.Exit(this, 1);
}

void DWord::ReplaceSel(const char* text, UNDO_MODE mode, void** out)
{
    const bool selected = m_select->IsSelected() && m_select->Normalize();
    const DPoint undoPoint = selected ? *m_select->GetFirstPoint() : *m_caret;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_REPLACE).c_str(), &undoPoint);
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    if (selected) {
        DPoint first = *m_select->GetFirstPoint();
        DPoint last = *m_select->GetLastPoint();
        // A section break at the start stays: the new content goes after it.
        if (IsKind(first, PIECE_SECTION))
            ++first;
        HideSelection();
        // The old content goes first and the text goes where it began: inserting first would
        // leave the end of the range to be found again across the pieces the text made.
        SetCaretPosition(DeleteRange(first, last, inner, holder));
    }
    if (text)
        InsertText(text, -1, inner, holder);
    scope.Exit(this, 1, m_caret.get());
}

int DWord::IsEmpty()
{
    DPoint p = *m_caret;
    p.GoToHead();
    ++p;
    return IsKind(p, PIECE_CLOSING);
}
