// The clipboard: the selection copied as text and as a private copy of its pieces that stays in
// the process, pasted again and again, cut and pasted as actions of their own; data another
// program put there read within its block and never taken for pieces; and the private copy
// freed when another window takes the clipboard.
#include "EditingDoc.h"

#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DTable.h>
#include <jvword32/DUndo.h>

#include <pravane/kernel/Guards.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using testhost::EditingDoc;

namespace {

// Puts `bytes` on the clipboard as `format`, in a block of exactly their size, for `owner`.
void PutOnClipboard(HWND owner, UINT format, std::string_view bytes, bool empty = true)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    ASSERT_TRUE(block);
    {
        const kernel::GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Get(), bytes.data(), bytes.size());
    }
    ASSERT_TRUE(OpenClipboard(owner));
    if (empty)
        EmptyClipboard();
    if (SetClipboardData(format, block.Get()))
        block.Detach();
    CloseClipboard();
}

// The clipboard's bytes of `format`, all of its block.
std::string ClipboardBytes(UINT format)
{
    std::string bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE block = GetClipboardData(format)) {
        const kernel::GlobalLockGuard lock(block);
        bytes.assign(lock.As<const char>(), GlobalSize(block));
    }
    CloseClipboard();
    return bytes;
}

// A run that says when it is destroyed.
class TrackedText : public testhost::Text {
public:
    TrackedText(const char* text, bool* destroyed)
        : Text(text)
        , m_destroyed(destroyed)
    {
    }
    ~TrackedText() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

// A flow whose host refuses pieces of one kind from other flows.
class RefusingFlow : public testhost::Flow {
public:
    DPiece* ConvertPiece(DPiece* source, DPoint* where, UNDO_MODE mode, void** out) override
    {
        if (IsPieceKind(source->GetType(), refused))
            return nullptr;
        return Flow::ConvertPiece(source, where, mode, out);
    }
    int refused = 0;
};

// A window of another program: it counts the clipboard-destroyed messages it receives.
int g_destroyedClipboards = 0;
LRESULT CALLBACK ForeignProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROYCLIPBOARD)
        ++g_destroyedClipboards;
    return DefWindowProcA(window, msg, wParam, lParam);
}

HWND MakeWindow(const char* className)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = ForeignProc;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(
        0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
}

class Clipboard : public testing::Test {
protected:
    void SetUp() override { Empty(); }
    void TearDown() override { Empty(); }
    static void Empty()
    {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        DWord::DestroyClipboard(nullptr);
    }
};

} // namespace

TEST_F(Clipboard, CopyGivesTheSelectedBytesAndKeepsACopyOfThePiecesInTheProcess)
{
    EditingDoc doc("ab|cd");
    doc.flow.SetSel(0, -1);
    doc.flow.Copy();
    EXPECT_EQ(ClipboardBytes(CF_TEXT), std::string("ab\rcd\0", 6));
    ASSERT_NE(DWord::GetClipboardContext(), nullptr);
    EXPECT_EQ(testhost::Pieces(*DWord::GetClipboardContext()), "[ab]|[cd]");
    EXPECT_FALSE(IsClipboardFormatAvailable(DProcessor::m_uClipboardFmt));
    EXPECT_TRUE(doc.flow.CanPaste());

    // Nothing selected: the clipboard is emptied all the same.
    doc.flow.SetSel(0, 0);
    doc.flow.Copy();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(DWord::GetClipboardContext(), nullptr);
    EXPECT_FALSE(doc.flow.CanPaste());
}

TEST_F(Clipboard, PastingTwiceInsertsTwoCopiesOfTheirOwn)
{
    EditingDoc doc("ab|cd");
    doc.flow.SetSel(1, 4); // "b|c"
    doc.flow.Copy();
    doc.flow.HideSelection();
    doc.Caret(5); // before the d
    doc.flow.Paste();
    doc.flow.Paste();
    const std::string twice = "|[ab]|[cb]|[c][b]|[c][d]$";
    EXPECT_EQ(doc.Pieces(), twice);
    // No piece of the flow is one of the record's.
    DContext* copy = DWord::GetClipboardContext();
    ASSERT_NE(copy, nullptr);
    const DContext* tree = doc.flow.GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
        for (POSITION m = copy->GetHeadPosition(); m; m = copy->GetNextInOrder(m))
            ASSERT_NE(tree->GetAt(n), copy->GetAt(m));
    }
    DWord::DestroyClipboard(nullptr);
    EXPECT_EQ(doc.Pieces(), twice);

    // Each paste is an action of its own.
    ASSERT_EQ(doc.m_view.frames.size(), 2u);
    EXPECT_STREQ(doc.m_view.frames[1]->GetName(), "Paste");
    doc.m_view.frames[1]->Undo();
    EXPECT_EQ(doc.Pieces(), "|[ab]|[cb]|[c][d]$");
    doc.m_view.frames[0]->Undo();
    EXPECT_EQ(doc.Pieces(), "|[ab]|[cd]$");
}

TEST_F(Clipboard, CutAndPasteAreActionsOfTheirOwn)
{
    EditingDoc doc("abcd");
    doc.flow.SetSel(1, 3);
    doc.flow.Cut();
    EXPECT_EQ(doc.Pieces(), "|[ad]$");
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    EXPECT_STREQ(doc.m_view.frames[0]->GetName(), "Cut");
    doc.Caret(2);
    doc.flow.Paste();
    EXPECT_EQ(doc.Pieces(), "|[abcd]$");
    ASSERT_EQ(doc.m_view.frames.size(), 2u);
    EXPECT_STREQ(doc.m_view.frames[1]->GetName(), "Paste");
    doc.m_view.frames[1]->Undo();
    EXPECT_EQ(doc.Pieces(), "|[ad]$");
    doc.m_view.frames[0]->Undo();
    EXPECT_EQ(doc.Pieces(), "|[abcd]$");
    // Nothing selected: Cut records nothing.
    doc.flow.Cut();
    EXPECT_EQ(doc.m_view.frames.size(), 2u);
}

// The views of a flow show the cells of every table in it: of a pasted one (unshown, its cells
// were never laid out and it was saved as its frame alone), of one put back by undo, and of none
// that left the flow, which an undo step may keep after the views have gone.
TEST_F(Clipboard, ATablesCellsShowInTheFlowsViewsWhileItIsInTheFlow)
{
    EditingDoc doc("ab");
    auto* copied = static_cast<testhost::Table*>(doc.flow.Append(new testhost::Table(&doc.flow)));
    copied->Fill(1, 2);
    doc.flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
    const auto tables = [&] {
        std::vector<DTable*> found;
        const DContext* tree = doc.flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            if (auto* table = dynamic_cast<DTable*>(tree->GetAt(n)); table && tree->GetKind(n) != NODE_END)
                found.push_back(table);
        }
        return found;
    };
    const auto views = [](DTable* table) {
        std::string counts;
        for (int column = 1; column <= 2; ++column)
            counts += std::to_string(table->GetCell(1, column)->GetProcessorCount());
        return counts;
    };
    doc.flow.SetSel(2, 3); // the table after "ab"
    doc.flow.Copy();
    doc.flow.HideSelection();
    doc.Caret(1);
    doc.flow.Paste();
    ASSERT_EQ(tables().size(), 2u) << doc.Pieces();
    DTable* pasted = tables().front();
    ASSERT_NE(pasted, copied);
    EXPECT_EQ(views(pasted), "11");
    EXPECT_EQ(pasted->GetLogSize().cx, copied->GetLogSize().cx);
    EXPECT_EQ(pasted->GetLogSize().cy, copied->GetLogSize().cy);

    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    doc.m_view.frames[0]->Undo();
    EXPECT_EQ(tables().size(), 1u);
    EXPECT_EQ(views(pasted), "00");
    doc.m_view.frames[0]->Redo();
    EXPECT_EQ(tables().front(), pasted);
    EXPECT_EQ(views(pasted), "11");
}

TEST_F(Clipboard, AnotherProgramsPrivateDataIsNeverTakenForPieces)
{
    // Another program's record in the private format, claiming this process: pointers that
    // would crash or worse if they were used.
    char record[24];
    std::memset(record, 0xA5, sizeof record);
    const auto pid = static_cast<uint32_t>(GetCurrentProcessId());
    std::memcpy(record + 4, &pid, sizeof pid);
    const HWND foreign = MakeWindow("ClipboardForeignWindow");
    ASSERT_TRUE(foreign);
    PutOnClipboard(foreign, DProcessor::m_uClipboardFmt, std::string_view(record, sizeof record));
    PutOnClipboard(foreign, CF_TEXT, std::string_view("xyz", 4), false);

    EditingDoc doc("ab");
    EXPECT_EQ(DWord::GetClipboardContext(), nullptr);
    doc.Caret(2);
    doc.flow.Paste();
    EXPECT_EQ(doc.Pieces(), "|[axyzb]$");

    // A record of this process left from before does not stand for what another program put
    // there later either.
    doc.flow.SetSel(0, 1);
    doc.flow.Copy();
    ASSERT_NE(DWord::GetClipboardContext(), nullptr);
    PutOnClipboard(foreign, CF_TEXT, std::string_view("Q", 2));
    EXPECT_EQ(DWord::GetClipboardContext(), nullptr);
    doc.flow.HideSelection();
    doc.Caret(1);
    doc.flow.Paste();
    EXPECT_EQ(doc.Pieces(), "|[Qaxyzb]$");
    DestroyWindow(foreign);
}

TEST_F(Clipboard, TextWithoutAZeroByteIsReadWithinItsBlockAndLeftAsItWas)
{
    const std::string_view bytes("a\x07"
                                 "bc",
        4);
    PutOnClipboard(nullptr, CF_TEXT, bytes);
    EditingDoc doc;
    doc.flow.Paste();
    EXPECT_EQ(doc.Pieces(), "|[a bc]$");
    EXPECT_EQ(ClipboardBytes(CF_TEXT), bytes);
}

TEST_F(Clipboard, AHostThatRefusesSomePiecesGetsTheRestAndOneThatRefusesTheFlowGetsText)
{
    EditingDoc source("ab");
    source.flow.AddBox({ 5, 5 }, 18);
    source.flow.AddText("c");
    source.flow.SetSel(0, -1);
    source.flow.Copy();
    ASSERT_EQ(ClipboardBytes(CF_TEXT), std::string("ab c\0", 5));

    struct Case {
        int refused;
        const char* want;
    };
    const Case cases[] = {
        { PIECE_BOX, "|[ab][c]$" },
        { PIECE_PARAGRAPH, "|[ab c]$" }, // the source's head piece is refused: text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        RefusingFlow flow;
        testhost::View view;
        view.AttachWord(&flow, 0, nullptr);
        flow.AddParagraph();
        flow.refused = c.refused;
        DPoint at = flow.GetCaretPosition();
        at.GoToHead();
        ++at;
        flow.SetCaretPosition(at);
        flow.Paste();
        EXPECT_EQ(testhost::Pieces(*flow.GetContext()), c.want);
    }
}

TEST_F(Clipboard, TheRecordTakesOverAContextAndFreesWhatItHeld)
{
    bool destroyed = false;
    auto* context = new DContext;
    context->SetRoot(new testhost::Mark, NODE_LEAF);
    context->AddTail(new TrackedText("t", &destroyed), NODE_LEAF);
    EXPECT_EQ(DWord::SetClipboardContext(context), 0); // no record: still ours
    EditingDoc doc("ab");
    doc.flow.SetSel(0, 1);
    doc.flow.Copy();
    ASSERT_EQ(DWord::SetClipboardContext(context), 1);
    EXPECT_EQ(DWord::GetClipboardContext(), context);
    EXPECT_EQ(DWord::SetClipboardContext(context), 1); // the same again: kept
    EXPECT_FALSE(destroyed);
    doc.flow.HideSelection();
    doc.Caret(2);
    doc.flow.Paste();
    EXPECT_EQ(doc.Pieces(), "|[atb]$");
    EXPECT_EQ(DWord::SetClipboardContext(nullptr), 0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(DWord::GetClipboardContext(), nullptr);
}

TEST_F(Clipboard, TheOwnerHearsOnceAndTheViewFreesTheRecordWhenAnotherWindowTakesTheClipboard)
{
    const HWND foreign = MakeWindow("ClipboardForeignOwner");
    const HWND host = MakeWindow("ClipboardViewHost");
    ASSERT_TRUE(foreign && host);
    PutOnClipboard(foreign, CF_TEXT, std::string_view("old", 4));
    testhost::Flow flow;
    flow.AddParagraph("text");
    testhost::View view(host);
    view.AttachWord(&flow, 0, nullptr);
    ASSERT_TRUE(view.Activate());
    flow.SetSel(0, 2);
    g_destroyedClipboards = 0;
    flow.Copy();
    EXPECT_EQ(g_destroyedClipboards, 1);
    EXPECT_EQ(GetClipboardOwner(), host);

    bool destroyed = false;
    auto* context = new DContext;
    context->SetRoot(new testhost::Mark, NODE_LEAF);
    context->AddTail(new TrackedText("t", &destroyed), NODE_LEAF);
    ASSERT_EQ(DWord::SetClipboardContext(context), 1);
    PutOnClipboard(foreign, CF_TEXT, std::string_view("new", 4));
    EXPECT_TRUE(destroyed);
    view.DisActivate();
    DestroyWindow(host);
    DestroyWindow(foreign);
    testkit::PumpMessages();
}
