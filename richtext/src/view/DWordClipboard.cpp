// The clipboard: the selection goes out as text for every program and as a copy of its pieces
// that stays in the process (the private record); a paste takes the record first, then RTF,
// then text.
#include <jvword32/DWord.h>

#include "PieceKinds.h"
#include "FlowDC.h"

#include <jvword32/DContext.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DText.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/Guards.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>

const UINT DProcessor::m_uTxtFormat = CF_TEXT;
const UINT DProcessor::m_uRtfFormat = RegisterClipboardFormatA("Rich Text Format");
const UINT DProcessor::m_uClipboardFmt = RegisterClipboardFormatA("ZQ WordProcessor");

using richtext::IsKind;
using richtext::RunAt;

namespace {

// The private record: a copy of the selected pieces, and a copy of the head piece of the flow
// they came from, by which the host of a receiving flow decides whether it takes them. It is
// never put on the system clipboard, whose data any program may write: the engine takes no
// pointer from there. It stands for the clipboard's content while the window that copied
// still owns the clipboard (a view not active when another program took the clipboard was not
// told).
struct ClipboardRecord {
    std::unique_ptr<DContext> context;
    std::unique_ptr<DPiece> headPiece;
    HWND owner = nullptr;
};

std::unique_ptr<ClipboardRecord>& Record()
{
    static std::unique_ptr<ClipboardRecord> record;
    return record;
}

ClipboardRecord* CurrentRecord()
{
    ClipboardRecord* record = Record().get();
    return record && GetClipboardOwner() == record->owner ? record : nullptr;
}

// Clipboard text is another program's block: read within its size, up to a zero byte if any.
std::string ClipboardText(HANDLE block)
{
    const SIZE_T size = GlobalSize(block);
    const kernel::GlobalLockGuard lock(block);
    if (!lock)
        return {};
    const std::string_view all(lock.As<const char>(), size);
    return std::string(all.substr(0, all.find('\0')));
}

void PutText(const std::string& text)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1));
    if (!block)
        return;
    {
        const kernel::GlobalLockGuard lock(block.Get());
        if (!lock)
            return;
        std::memcpy(lock.As<char>(), text.data(), text.size());
        lock.As<char>()[text.size()] = '\0';
    }
    if (SetClipboardData(DProcessor::m_uTxtFormat, block.Get()))
        block.Detach(); // the clipboard frees it from now on
}

} // namespace

void DWord::Copy()
{
    HWND window = GetWindow();
    if (GetClipboardOwner() != window || IsClipboardFormatAvailable(DProcessor::m_uTxtFormat)
        || IsClipboardFormatAvailable(DProcessor::m_uClipboardFmt))
        ClearClipboard();
    if (!OpenClipboard(window))
        return;
    if (m_select->IsSelected()) {
        PutText(SelectedText());
        auto record = std::make_unique<ClipboardRecord>();
        record->context = CopySelected();
        DPoint head = *m_caret;
        head.GoToHead();
        if (record->context && head.GetPiece()) {
            record->headPiece.reset(head.GetPiece()->Copy());
            record->owner = GetClipboardOwner();
            Record() = std::move(record); // a record left from before goes
        }
    }
    CloseClipboard();
}

void DWord::Cut()
{
    if (!m_select->IsSelected())
        return;
    Copy();
    DUndoState scope(UNDO_ACTION, nullptr, richtext::LoadEngineString(IDS_ACTION_CUT).c_str());
    ReplaceSel(nullptr, scope.GetMode(), scope.GetHolder());
    scope.Exit(this, 1, m_caret.get());
    Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
}

void DWord::Paste()
{
    if (!OpenClipboard(GetWindow()))
        return;
    ClipboardRecord* record = IsPrivateFormatAvailable() ? CurrentRecord() : nullptr;
    HANDLE rtf = record ? nullptr : GetClipboardData(DProcessor::m_uRtfFormat);
    HANDLE text = record ? nullptr : GetClipboardData(DProcessor::m_uTxtFormat);
    if (!record && !rtf && !text) {
        CloseClipboard();
        return;
    }
    {
        DUndoState scope(
            UNDO_ACTION, nullptr, richtext::LoadEngineString(IDS_ACTION_PASTE).c_str(), m_caret.get());
        const UNDO_MODE inner = scope.GetMode();
        void** holder = scope.GetHolder();
        ReplaceSel(nullptr, inner, holder);
        if (record) {
            InsertContext(record->context.get(), inner, holder);
        } else if (!(rtf && ImportText(rtf, inner, holder)) && text) {
            // Text from RTF the reader could not take comes as plain text.
            const std::string copy = ClipboardText(text);
            InsertText(copy.data(), static_cast<int>(copy.size()), inner, holder);
        }
        scope.Exit(this, 1, m_caret.get());
    }
    CloseClipboard();
    Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
}

int DWord::CanPaste()
{
    return IsClipboardFormatAvailable(DProcessor::m_uTxtFormat)
        || IsClipboardFormatAvailable(DProcessor::m_uRtfFormat) || IsPrivateFormatAvailable();
}

int DWord::IsPrivateFormatAvailable()
{
    const ClipboardRecord* record = CurrentRecord();
    if (!record || !record->headPiece)
        return 0;
    const std::unique_ptr<DPiece> converted(
        ConvertPiece(record->headPiece.get(), nullptr, UNDO_NONE, nullptr));
    return converted != nullptr;
}

void DWord::ClearClipboard()
{
    if (!OpenClipboard(GetWindow()))
        return;
    // The record is this process's own and goes at once; emptying tells the owner, whichever
    // program it is, once.
    Record().reset();
    EmptyClipboard();
    CloseClipboard();
}

std::unique_ptr<DContext> DWord::CopySelected()
{
    if (!m_select->IsSelected() || !m_select->Normalize())
        return nullptr;
    DPoint first = *m_select->GetFirstPoint();
    DPoint last = *m_select->GetLastPoint();
    if (IsKind(first, PIECE_HEADER))
        ++first;
    DPoint beforeLast = last;
    --beforeLast;
    if (IsKind(beforeLast, PIECE_FOOTER))
        --last;
    auto context = std::make_unique<DContext>();
    if (!first.CopyTo(last, context.get()))
        return nullptr;
    return context;
}

void DWord::InsertContext(DContext* context, UNDO_MODE mode, void** out)
{
    if (!context)
        return;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_INSERT).c_str(), m_caret.get());
    const UNDO_MODE inner = scope.GetMode();
    void** holder = scope.GetHolder();
    if (m_select->IsSelected())
        ReplaceSel(nullptr, inner, holder);
    const richtext::FlowDC dc(this);
    const int textOut = IsTextOutMode();
    DPoint p = *m_caret;
    // The host makes this flow's piece from each piece of the context, which stays as it is
    // for the next paste; a piece it refuses is left out.
    auto insertConverted = [&](DPiece* piece) {
        DPiece* made = ConvertPiece(piece, &p, inner, holder);
        if (made && !p.InsertPiece(made, inner, holder))
            delete made;
    };
    POSITION node = context->GetHeadPosition();
    // Leading runs in the format of the run at the caret join it.
    for (; node; node = context->GetNextInOrder(node)) {
        if (context->GetKind(node) == NODE_END)
            continue;
        DPiece* piece = context->GetAt(node);
        if (!piece) {
            node = nullptr;
            break;
        }
        const int type = piece->GetType();
        if (IsPieceKind(type, PIECE_SECTION)) {
            node = context->GetNextInOrder(node); // the break is left out
            break;
        }
        if (IsPieceKind(type, PIECE_CLOSING))
            continue;
        DText* here = RunAt(p);
        auto* run = IsPieceKind(type, PIECE_TEXT) ? static_cast<DText*>(piece) : nullptr;
        if (!run || !here || !here->CompareAttr(run))
            break;
        if (run->GetStrLength() > 0
            && here->Insert(
                dc.Get(), textOut, 1, p.GetOffset(), run->GetString(), run->GetStrLength(), inner, holder))
            p += run->GetCharsNumber(0, -1);
    }
    for (; node; node = context->GetNextInOrder(node)) {
        if (context->GetKind(node) == NODE_END)
            continue;
        DPiece* piece = context->GetAt(node);
        if (!piece)
            break;
        if (!IsPieceKind(piece->GetType(), PIECE_CLOSING))
            insertConverted(piece);
    }
    SetCaretPosition(p);
    scope.Exit(this, 1);
}

DContext* DWord::GetClipboardContext()
{
    const ClipboardRecord* record = CurrentRecord();
    return record ? record->context.get() : nullptr;
}

int DWord::SetClipboardContext(DContext* context)
{
    if (!context) {
        DestroyClipboard(nullptr);
        return 0;
    }
    ClipboardRecord* record = CurrentRecord();
    if (!record)
        return 0;
    if (record->context.get() != context)
        record->context.reset(context);
    return 1;
}

void DWord::DestroyClipboard(HWND)
{
    // The clipboard is not opened: the window taking it holds it open while this runs, and the
    // record is the process's own, not the clipboard's.
    Record().reset();
}
