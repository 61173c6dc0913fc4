// The caret's edits: characters typed (or over the selection), Backspace and Delete, and Enter,
// each one undoable action followed by a reflow request that says what changed.
#include <jvword32/DCaret.h>

#include "PieceKinds.h"
#include <jvword32/DDragDrop.h>

#include "AnsiPage.h"
#include "ParagraphMarks.h"
#include "TableSelection.h"

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DListMarkers.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DText.h>
#include <jvword32/DUndo.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <windows.h>

#include <optional>
#include <utility>

using richtext::IsKind;
using richtext::RunAt;

namespace {

constexpr UINT kEscape = 27;
constexpr UINT kDeleteChar = 0x7F; // what Ctrl+Backspace translates to
constexpr SLOT_MODE kReplacedPlaceholder = 2; // typing over it replaces the placeholder

// The list bit of a paragraph: a bullet wins over a numbering.
ACTION_FLAG ListFlag(const DHardBreak* mark)
{
    if (!mark)
        return 0;
    if (mark->GetBullet())
        return ACTION_BULLET_PARAGRAPH;
    return mark->GetNumber() ? ACTION_NUMBER_PARAGRAPH : 0;
}

// What deleting the piece at `p` changes, for the reflow.
ACTION_FLAG DeletionFlags(const DPoint& p, DSymbol& symbol)
{
    DPiece* piece = p.GetPiece();
    const int type = piece->GetType();
    if (IsPieceKind(type, PIECE_BREAK)) {
        const auto* mark
            = IsPieceKind(type, PIECE_PARAGRAPH) ? static_cast<const DHardBreak*>(piece) : p.GetHardBreak();
        return ACTION_BREAK | ListFlag(mark);
    }
    if (IsPieceKind(type, PIECE_TEXT)) {
        if (piece->IsSlot())
            return ACTION_WHOLE_FLOW;
        symbol.m_nChar = static_cast<int>(static_cast<DText*>(piece)->GetChar(p.GetOffset()));
        return ACTION_CHARACTER;
    }
    if (IsPieceKind(type, PIECE_BOX)) {
        const BOX_ALIGN align = static_cast<DBox*>(piece)->GetAlign(0);
        return ACTION_BOX | ((align & 5) == 0 ? ACTION_INLINE_BOX : 0);
    }
    return 0;
}

// Whether the two bytes are one character of the ANSI page.
bool MakesOneCharacter(UINT lead, UINT trail)
{
    const char pair[2] = { static_cast<char>(lead), static_cast<char>(trail) };
    WCHAR wide[2] = {};
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, wide, 2) == 1;
}

// Where a position stands in its paragraph's lines, for the symbol.
void Describe(const DPoint& p, DSymbol& symbol)
{
    if (DHardBreak* mark = p.GetHardBreak()) {
        if (!mark->PointToLinePos(p, symbol.m_pLinePos))
            *symbol.m_pLinePos = DLinePos { -1, 0 };
    }
}

} // namespace

std::optional<UINT> DCaret::JoinLeadByte(UINT code)
{
    const UINT lead = std::exchange(m_leadByte, 0);
    if (code > 0xFF)
        return code; // the input method's whole character
    if (lead && MakesOneCharacter(lead, code))
        return lead << 8 | code;
    // A lead byte that cannot take this byte is dropped: alone it would join the text after it.
    if (richtext::AnsiPageHasLeadBytes() && IsDBCSLeadByte(static_cast<BYTE>(code))) {
        m_leadByte = code;
        return std::nullopt;
    }
    return code;
}

LRESULT DCaret::OnChar(UINT typed)
{
    DWord& flow = *m_pWord;
    if (flow.IsOnDragDrop()) {
        DropLeadByte();
        if (typed != kEscape)
            return 0;
        DWord::dragDrop->Reset(1);
    }
    const std::optional<UINT> joined = JoinLeadByte(typed);
    if (!joined)
        return 0; // the lead byte waits for its trail byte
    const UINT code = *joined;
    if (code == VK_BACK || code == VK_RETURN)
        return 0; // their keys did the work
    Hide();
    DSelect& select = flow.GetSelect();
    DPoint& p = flow.GetCaretPosition();
    const bool selected = select.IsSelected() && select.Normalize();
    const bool tab = code == '\t';
    const bool printable = (code >= 32 && code != kDeleteChar) || tab;
    char text[3] = {};
    int length = 1;
    if (code > 0xFF) {
        // A double-byte character of the input method: high byte first.
        text[0] = static_cast<char>((code >> 8) & 0xFF);
        text[1] = static_cast<char>(code & 0xFF);
        length = 2;
    } else {
        text[0] = static_cast<char>(code);
    }
    if (printable && richtext::SelectsPartOfTable(select)) {
        MessageBeep(MB_ICONHAND);
        Show();
        return 0;
    }
    DSymbol symbol;
    symbol.m_nChar = static_cast<int>(code);
    Describe(p, symbol);

    ACTION_FLAG flags = ACTION_CHARACTER;
    int done = 0;
    const DPiece* selectionStart = selected ? select.GetFirstPoint()->GetPiece() : nullptr;
    const bool overPlaceholder = selectionStart && selectionStart->IsSlot() == kReplacedPlaceholder;
    if (!printable) {
        if (selected)
            flow.HideSelection();
        flags = ACTION_FULL_LAYOUT; // nothing to lay out
    } else if (selected && !tab && !overPlaceholder) {
        flow.ReplaceSel(text, UNDO_ACTION, nullptr);
        flags |= ACTION_SELECTION_REPLACED;
        done = 1;
    } else {
        DUndoState scope(UNDO_ACTION, nullptr, richtext::LoadEngineString(IDS_ACTION_TYPING).c_str(), &p);
        if (selected && !tab) {
            // The placeholder takes the text before the selection over it goes.
            DPoint first = *select.GetFirstPoint();
            done = first.InsertCurrent(text, length, 0, nullptr, scope.GetMode(), scope.GetHolder());
            flow.ReplaceSel(nullptr, scope.GetMode(), scope.GetHolder());
            flags |= ACTION_SELECTION_REPLACED;
        } else {
            if (selected) {
                flow.ReplaceSel(nullptr, scope.GetMode(), scope.GetHolder());
                flags |= ACTION_SELECTION_REPLACED;
            }
            done = p.InsertCurrent(text, length, 0, nullptr, scope.GetMode(), scope.GetHolder());
        }
        scope.Exit(&flow, done, &p);
        if (done && !selected)
            flags |= ACTION_INSERT;
        flow.UpdateMenuState();
        flow.SetNewFormatMode(0);
    }
    if (done && !(flags & ACTION_FULL_LAYOUT)) {
        DPoint where = p;
        flow.Update(flags, REDRAW_ALL, nullptr, &where, &symbol, 1);
    }
    select.SetFirstFixed(p);
    Show();
    return 0;
}

void DCaret::DeleteKey(UINT vk)
{
    DWord& flow = *m_pWord;
    flow.SetNewFormatMode(0);
    Hide();
    DSymbol symbol;
    DSelect& select = flow.GetSelect();
    DPoint& p = flow.GetCaretPosition();
    const DPoint old = p;
    ACTION_FLAG flags = 0;
    int deleted = 0;
    if (richtext::SelectsPartOfTable(select)) {
        MessageBeep(MB_ICONHAND);
        Show();
        return;
    }
    if (select.IsSelected()) {
        flags = ACTION_WHOLE_FLOW;
        flow.ReplaceSel(nullptr, UNDO_ACTION, nullptr);
        deleted = 1;
    } else {
        if (DText* run = RunAt(p); run && p.GetOffset() >= run->GetStrLength())
            p.NextPieceHome(0); // the end of a run is the start of what follows
        // Backspace at the start of the flow has nothing before it: it must neither delete
        // forward nor take the flow's first mark. Nor may it join a section's first paragraph
        // to the section before.
        const bool backIntoNothing
            = vk == VK_BACK && (!--p || richtext::IsFirstMark(p) || IsKind(p.GetPiece(), PIECE_SECTION));
        DPoint next = p;
        if (backIntoNothing || IsKind(p.GetPiece(), PIECE_CLOSING) || !++next) {
            p = old;
            MessageBeep(MB_ICONHAND);
            Show();
            return;
        }
        DMetrics gone;
        p.GetMetrics(next, 0, &gone, WP_METRICS_DIRECT, nullptr);
        symbol.m_nWidth = gone.width;
        DHardBreak* mark = p.GetHardBreak();
        DLinePos line { -1, 0 };
        if (mark && mark->PointToLinePos(p, &line)) {
            DMetrics lineMetrics;
            mark->GetLineMetrics(line.line, lineMetrics);
            symbol.m_nHeight = lineMetrics.height;
        }
        flags = DeletionFlags(p, symbol);
        DUndoState scope(UNDO_ACTION, nullptr, richtext::LoadEngineString(IDS_ACTION_DELETE).c_str(), &p);
        deleted = p.DeleteCurrent(scope.GetMode(), scope.GetHolder());
        if (deleted && line.line > 0 && line.offset == 0 && p.GetHardBreak() == mark) {
            // A wrapped line now starts where the deleted piece stood (the first line starts at
            // its mark, which stays).
            if (DLineInfo* info = mark->GetCurrentLineInfo()) {
                info->ReplaceFirstPoint(p, line.line);
                info->ReplaceLastPoint(p, line.line - 1);
            }
        }
        *symbol.m_pLinePos = line;
        scope.Exit(&flow, deleted, &p);
    }
    if (p.GetPiece() != old.GetPiece() || p.GetOffset() < 2)
        flow.UpdateMenuState();
    if (deleted && flags) {
        DPoint where = p;
        flow.Update(flags | ACTION_DELETE, REDRAW_ALL, nullptr, &where, &symbol, 1);
    }
    select.SetFirstFixed(p);
    Show();
}

void DCaret::NewParagraph(bool lineBreak)
{
    DWord& flow = *m_pWord;
    if (richtext::SelectsPartOfTable(flow.GetSelect())) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    DPoint& p = flow.GetCaretPosition();
    DUndoState scope(UNDO_ACTION, nullptr, richtext::LoadEngineString(IDS_ACTION_NEW_PARAGRAPH).c_str(), &p);
    flow.SetNewFormatMode(0);
    Hide();
    // A selection replaced may take marks with it, so the flow's size is then measured again.
    DSelect& select = flow.GetSelect();
    const ACTION_FLAG replaced = select.IsSelected() ? ACTION_SELECTION_REPLACED : 0;
    char nothing[] = "";
    flow.ReplaceSel(nothing, scope.GetMode(), scope.GetHolder());
    p.SplitCurrent(scope.GetMode(), scope.GetHolder());
    // On a new flow's empty page Enter ends the paragraph the flow shows but does not hold yet.
    if (!lineBreak && richtext::IsInFlowWithoutParagraph(p))
        flow.CreatePiece(PIECE_PARAGRAPH, nullptr, scope.GetMode(), scope.GetHolder());
    DHardBreak* mark = p.GetHardBreak();
    const ACTION_FLAG listFlag = ListFlag(mark);
    void* attributes = mark ? mark->GetAttr() : nullptr;
    const int created = flow.CreatePiece(
        lineBreak ? PIECE_LINE_BREAK : PIECE_PARAGRAPH, attributes, scope.GetMode(), scope.GetHolder());
    DHardBreak* made = p.GetHardBreak();
    if (created && !lineBreak && made && made != mark) {
        made->SetProtected(0, scope.GetMode(), scope.GetHolder());
        if (DNumber* number = made->GetNumber())
            number->SetAutoNumbering();
    }
    if (mark)
        mark->FreeAttr(attributes);
    flow.UpdateMenuState();
    scope.Exit(&flow, 1, &p);
    DPoint where = p;
    flow.Update(ACTION_BREAK | ACTION_INSERT | listFlag | replaced, REDRAW_ALL, nullptr,
        created == 1 ? &where : nullptr, nullptr, 2);
    Update(nullptr, nullptr, 1);
    Show();
}
