// The caret's keys through the view's window: typing, deleting, new paragraphs, the movement
// keys with and without Shift, overwrite mode, the undo actions the host receives, the slant of
// the caret over italic text, and scrolling the caret into view and by the timer.
#include "KeyboardView.h"
#include "TestHost.h"
#include "WindowPixels.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/WorkCounts.h>

#include <pravane/gdi/Rects.h>

#include <testkit/Input.h>
#include <testkit/Keyboard.h>
#include <testkit/PixelCanvas.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using keyboardtest::Input;
using keyboardtest::Key;
using keyboardtest::KeyboardView;
using keyboardtest::Type;
using testkit::Modifiers;

namespace {

// The content size the view keeps, and the one measured afresh, as "WxH+extra".
std::pair<std::string, std::string> KeptAndMeasuredSizes(KeyboardView& v)
{
    auto text = [](SIZE size, int extra) {
        return std::to_string(size.cx) + "x" + std::to_string(size.cy) + "+" + std::to_string(extra);
    };
    SIZE kept {};
    int keptExtra = 0;
    v.flow.GetContentSize(&kept, &keptExtra, 0);
    v.view->SetContentSize(&v.flow, SIZE {}, 0, 0);
    SIZE measured {};
    int extra = 0;
    v.flow.GetContentSize(&measured, &extra, 0);
    return { text(kept, keptExtra), text(measured, extra) };
}

} // namespace

TEST(Keyboard, KeysEditAndMoveAsTheTableSays)
{
    constexpr auto Shift = Modifiers::Shift;
    constexpr auto Ctrl = Modifiers::Control;
    struct Case {
        const char* name;
        const char* paragraphs;
        int caret;
        std::vector<Input> inputs;
        const char* content;
        int caretAfter;
        std::vector<std::string> actions;
    };
    const Case cases[] = {
        { "typing", "ab|cd", 2, { Type("xy") }, "|axyb|cd$", 4, { "Typing", "Typing" } },
        { "backspace", "ab|cd", 2, { Key(VK_BACK) }, "|b|cd$", 1, { "Delete" } },
        { "delete", "ab|cd", 1, { Key(VK_DELETE) }, "|b|cd$", 1, { "Delete" } },
        { "backspace joins paragraphs", "ab|cd", 4, { Key(VK_BACK) }, "|abcd$", 3, { "Delete" } },
        { "enter splits", "abc|d", 2, { Key(VK_RETURN) }, "|a|bc|d$", 3, { "New Paragraph" } },
        { "shift enter breaks the line", "abc", 2, { Key(VK_RETURN, Shift) }, "|a/bc$", 3,
            { "New Paragraph" } },
        { "left and right", "abc", 1, { Key(VK_RIGHT), Key(VK_RIGHT), Key(VK_LEFT), Type("x") }, "|axbc$", 3,
            { "Typing" } },
        { "home and end", "abc|de", 2, { Key(VK_END), Type("x"), Key(VK_HOME), Type("y") }, "|yabcx|de$", 2,
            { "Typing", "Typing" } },
        { "down and up keep the column", "abc|def", 2, { Key(VK_DOWN), Type("x") }, "|abc|dxef$", 7,
            { "Typing" } },
        { "ctrl right passes a word and its blanks", "ab  cd", 1, { Key(VK_RIGHT, Ctrl), Type("x") },
            "|ab  xcd$", 6, { "Typing" } },
        { "ctrl left goes to the word's start", "ab cd", 5, { Key(VK_LEFT, Ctrl), Type("x") }, "|ab xcd$", 5,
            { "Typing" } },
        { "ctrl end and ctrl home", "ab|cd", 2,
            { Key(VK_END, Ctrl), Type("x"), Key(VK_HOME, Ctrl), Type("y") }, "|yab|cdx$", 2,
            { "Typing", "Typing" } },
        { "shift extends, typing replaces", "abcd", 1,
            { Key(VK_RIGHT, Shift), Key(VK_RIGHT, Shift), Type("x") }, "|xcd$", 2, { "Replace" } },
        { "shift back from the caret, delete removes", "abcd", 4,
            { Key(VK_LEFT, Shift), Key(VK_LEFT, Shift), Key(VK_DELETE) }, "|ad$", 2, { "Replace" } },
        { "typing over a selection across paragraphs", "abc|def", 2, { Key(VK_DOWN, Shift), Type("x") },
            "|axef$", 3, { "Replace" } }, // the paragraphs join
        { "a plain move drops the selection", "abcd", 1, { Key(VK_RIGHT, Shift), Key(VK_RIGHT), Type("x") },
            "|abxcd$", 4, { "Typing" } },
        { "control characters type nothing", "ab", 2, { Type("\x01") }, "|ab$", 2, {} },
        { "DEL is a control character", "ab", 2, { Type("\x7f") }, "|ab$", 2, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardView v(c.paragraphs);
        v.PlaceCaret(c.caret);
        v.Play(c.inputs);
        EXPECT_EQ(v.Content(), c.content);
        EXPECT_EQ(v.CaretOffset(), c.caretAfter);
        EXPECT_EQ(v.Actions(), c.actions);
        EXPECT_TRUE(testkit::UiLogOf(testkit::UiEventKind::Beep).empty());
    }
}

TEST(Keyboard, EditsAtTheEndsOfTheFlowBeepAndChangeNothing)
{
    struct Case {
        const char* name;
        int caret;
        int vk;
    };
    const Case cases[] = {
        { "backspace at the start", 1, VK_BACK },
        { "delete at the end", 3, VK_DELETE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardView v("ab");
        v.PlaceCaret(c.caret);
        v.Play({ Key(c.vk) });
        EXPECT_EQ(v.Content(), "|ab$");
        EXPECT_EQ(v.CaretOffset(), c.caret);
        EXPECT_TRUE(v.Actions().empty());
        const auto beeps = testkit::UiLogOf(testkit::UiEventKind::Beep);
        ASSERT_EQ(beeps.size(), 1u);
        EXPECT_EQ(beeps[0].value, static_cast<ULONG_PTR>(MB_ICONHAND));
    }
}

// Nothing may stand before the flow's first mark: a writer stores a flow paragraph by
// paragraph, so what went there would be lost. The caret stops past the mark.
TEST(Keyboard, NoKeyTakesTheCaretBeforeTheFlowsFirstMark)
{
    constexpr auto Shift = Modifiers::Shift;
    constexpr auto Ctrl = Modifiers::Control;
    struct Case {
        const char* name;
        int caret;
        std::vector<Input> inputs;
        const char* content;
    };
    const Case cases[] = {
        { "left", 1, { Key(VK_LEFT), Type("x") }, "|xab$" },
        { "left past the start", 2, { Key(VK_LEFT), Key(VK_LEFT), Key(VK_LEFT), Key(VK_RETURN, Shift) },
            "|/ab$" },
        { "ctrl left", 1, { Key(VK_LEFT, Ctrl), Type("x") }, "|xab$" },
        { "shift left selects nothing", 1, { Key(VK_LEFT, Shift), Type("x") }, "|xab$" },
        { "shift left back over the start", 3,
            { Key(VK_LEFT, Shift), Key(VK_LEFT, Shift), Key(VK_LEFT, Shift), Type("x") }, "|x$" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardView v("ab");
        v.PlaceCaret(c.caret);
        v.Play(c.inputs);
        EXPECT_EQ(v.Content(), c.content);
        EXPECT_EQ(v.CaretOffset(), 2);
    }
}

TEST(Keyboard, ANewFlowTakesTypingEnterAndPasteAndKeepsItsClosingMarkLast)
{
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        const char* pasted; // text on the clipboard, pasted after the inputs
        const char* content;
        std::vector<std::string> actions;
    };
    const Case cases[] = {
        { "typing", { Type("ab") }, nullptr, "|ab$", { "Typing", "Typing" } },
        { "enter", { Key(VK_RETURN), Type("x") }, nullptr, "||x$", { "New Paragraph", "Typing" } },
        { "shift enter", { Key(VK_RETURN, Modifiers::Shift) }, nullptr, "|/$", { "New Paragraph" } },
        { "paste", {}, "a\r\nb", "|a|b$", { "Paste" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardView v(std::nullopt);
        ASSERT_EQ(v.Content(), "$");
        v.Play(c.inputs);
        if (c.pasted) {
            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(c.pasted) + 1);
            std::memcpy(GlobalLock(block), c.pasted, std::strlen(c.pasted) + 1);
            GlobalUnlock(block);
            SetClipboardData(CF_TEXT, block);
            CloseClipboard();
            v.flow.Paste();
        }
        EXPECT_EQ(v.Content(), c.content);
        EXPECT_EQ(v.Actions(), c.actions);
        EXPECT_TRUE(testkit::UiLogOf(testkit::UiEventKind::Beep).empty());
        // The edit showed what a full paint shows.
        v.view->GetCaret().DisActivate();
        const std::vector<uint32_t> edited = testhost::ClientPixels(v.window);
        v.flow.DrawWord(nullptr, BORDER_NONE, nullptr, 0);
        EXPECT_EQ(testhost::ClientPixels(v.window), edited);
        // Undone, the flow is new again; redone, the edit is back.
        auto& frames = v.view->frames;
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
            (*frame)->Undo();
        EXPECT_EQ(v.Content(), "$");
        for (auto& frame : frames)
            frame->Redo();
        EXPECT_EQ(v.Content(), c.content);
    }
}

TEST(Keyboard, DeletingInANewFlowBeepsAndLeavesItsClosingMark)
{
    KeyboardView v(std::nullopt);
    v.Play({ Key(VK_BACK), Key(VK_DELETE) });
    EXPECT_EQ(v.Content(), "$");
    EXPECT_TRUE(v.Actions().empty());
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::Beep).size(), 2u);
}

TEST(Keyboard, EndShowsTheCaretAtTheEndOfAWrappedLineAndDownKeepsItThere)
{
    KeyboardView v("aaaa bbbb cccc", 0, 0, 6); // three lines of "xxxx "
    v.PlaceCaret(1);
    const int lineStartX = v.view->GetCaret().GetPoint().x;
    v.Play({ Key(VK_END) });
    EXPECT_EQ(v.CaretOffset(), 6);
    EXPECT_EQ(v.view->GetCaret().IsLineStart(), 0);
    EXPECT_GT(v.view->GetCaret().GetPoint().x, lineStartX);
    const int firstLineEndY = v.view->GetCaret().GetPoint().y;

    v.Play({ Key(VK_DOWN) });
    EXPECT_EQ(v.CaretOffset(), 11);
    EXPECT_EQ(v.view->GetCaret().IsLineStart(), 0);
    EXPECT_GT(v.view->GetCaret().GetPoint().x, lineStartX);
    EXPECT_GT(v.view->GetCaret().GetPoint().y, firstLineEndY);

    v.Play({ Key(VK_HOME), Type("x") });
    EXPECT_EQ(v.Content(), "|aaaa xbbbb cccc$");
}

TEST(Keyboard, EachEditRepaintsWhatAFullPaintShows)
{
    KeyboardView v("aaaa bbbb cccc dddd|eeee ffff", 0, 0, 11); // two words a line
    v.PlaceCaret(8);
    const Input script[] = { Type("x"), Type("y"), Key(VK_BACK), Key(VK_DELETE), Type(" "), Key(VK_END),
        Key(VK_BACK), Key(VK_RETURN), Type("g"), Key(VK_DOWN), Key(VK_DELETE), Key(VK_HOME), Key(VK_BACK) };
    for (const Input& input : script) {
        v.Play({ input });
        SCOPED_TRACE(v.Content());
        DCaret& caret = v.view->GetCaret();
        caret.DisActivate(); // off the pictures, and the paint does not show it again
        const std::vector<uint32_t> edited = testhost::ClientPixels(v.window);
        v.flow.DrawWord(nullptr, BORDER_NONE, nullptr, 0);
        EXPECT_EQ(testhost::ClientPixels(v.window), edited);
        caret.Activate(&v.flow);
    }
}

TEST(Keyboard, EnterGivesTheNewParagraphTheFormatButNotTheProtection)
{
    KeyboardView v("abc");
    DPoint first = v.flow.GetCaretPosition();
    first.GoToHead();
    auto* mark = static_cast<testhost::Mark*>(first.GetPiece());
    mark->Format().leftIndent = 7;
    mark->SetProtected(1, UNDO_NONE, nullptr);
    v.PlaceCaret(2);
    v.Play({ Key(VK_RETURN) });
    ASSERT_EQ(v.Content(), "|a|bc$");
    auto* made = static_cast<testhost::Mark*>(v.flow.GetCaretPosition().GetHardBreak());
    ASSERT_NE(made, mark);
    EXPECT_EQ(made->Format().leftIndent, 7);
    EXPECT_EQ(made->IsProtected(), 0);
}

TEST(Keyboard, AnInputMethodCharacterGoesInAsTwoBytesHighFirst)
{
    KeyboardView v("ab");
    v.PlaceCaret(2);
    EXPECT_EQ(SendMessageA(v.window, WM_IME_CHAR, 0x8260, 0), 0);
    EXPECT_EQ(v.Content(),
        "|a\x82\x60"
        "b$");
    EXPECT_EQ(v.Actions(), std::vector<std::string> { "Typing" });
}

TEST(Keyboard, OverwriteModeReplacesTheCharacterAfterTheCaret)
{
    KeyboardView v("abc");
    v.view->insertMode = 0;
    v.PlaceCaret(1);
    v.Play({ Type("xy") });
    EXPECT_EQ(v.Content(), "|xyc$");
    EXPECT_EQ(v.CaretOffset(), 3);
}

TEST(Keyboard, ShiftExtendsTheSelectionFromWhereItStarted)
{
    KeyboardView v("abcdef");
    v.PlaceCaret(3);
    v.Play({ Key(VK_RIGHT, Modifiers::Shift), Key(VK_RIGHT, Modifiers::Shift), Key(VK_LEFT, Modifiers::Shift),
        Key(VK_LEFT, Modifiers::Shift), Key(VK_LEFT, Modifiers::Shift) });
    DSelect& select = v.flow.GetSelect();
    ASSERT_TRUE(select.IsSelected());
    select.Normalize();
    EXPECT_EQ(v.Offset(*select.GetFirstPoint()), 2);
    EXPECT_EQ(v.Offset(*select.GetLastPoint()), 3);
    EXPECT_EQ(v.CaretOffset(), 2);
    EXPECT_TRUE(v.view->GetCaret().IsHidden()); // a selection shows without the caret
}

// Typing over a selection that takes the list's first item with it, from a paragraph that is
// no item: the items left count from 1 again.
TEST(Keyboard, TypingOverASelectionCountsTheListItemsLeftAnew)
{
    KeyboardView v("i|a|b|c");
    std::vector<DHardBreak*> items;
    DPoint p = v.flow.GetCaretPosition();
    p.GoToHead();
    while (p.NextBreak()) {
        if (auto* mark = dynamic_cast<DHardBreak*>(p.GetPiece());
            mark && !IsPieceKind(mark->GetType(), PIECE_CLOSING)) {
            mark->SetNumber(new testhost::Number);
            items.push_back(mark);
        }
    }
    v.flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(items[2]->GetNumber()->GetCounter(), 3);
    v.PlaceCaret(1);
    v.Play({ Key(VK_DOWN, Modifiers::Shift), Type("Q") });
    ASSERT_EQ(v.Content(), "|Qa|b|c$");
    EXPECT_EQ(items[1]->GetNumber()->GetCounter(), 1);
    EXPECT_EQ(items[2]->GetNumber()->GetCounter(), 2);
}

// Shift+Right over a box and a letter, then Shift+Left back: the selection is the box alone,
// which is drawn selected (its tracker made), though the part of the range the key changed
// starts at the letter.
TEST(Keyboard, ASelectionBroughtBackToABoxSelectsTheBox)
{
    KeyboardView v("ab");
    DPoint start = v.flow.GetCaretPosition();
    start.GoToHead();
    ++start;
    auto* box = new testhost::Box({ 6, 8 });
    ASSERT_TRUE(start.InsertPiece(box));
    v.flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    v.PlaceCaret(1);
    v.Play(
        { Key(VK_RIGHT, Modifiers::Shift), Key(VK_RIGHT, Modifiers::Shift), Key(VK_LEFT, Modifiers::Shift) });
    ASSERT_TRUE(v.flow.GetSelect().IsBoxSelected());
    RECT tracked { -1, -1, -1, -1 };
    box->CalcTrueRect(&tracked);
    EXPECT_GT(gdi::Width(tracked), 0);
}

TEST(Keyboard, UndoingTheHostsFramesTakesTheTypingBackAndRedoRestoresIt)
{
    KeyboardView v("ab|cd");
    v.PlaceCaret(2);
    v.Play({ Type("xy"), Key(VK_RETURN), Key(VK_BACK), Key(VK_BACK), Key(VK_DELETE),
        Key(VK_RIGHT, Modifiers::Shift), Key(VK_RIGHT, Modifiers::Shift), Type("z") });
    const std::string edited = v.Content();
    ASSERT_EQ(edited, "|axzd$");
    auto& frames = v.view->frames;
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
        (*frame)->Undo();
    EXPECT_EQ(v.Content(), "|ab|cd$");
    for (auto& frame : frames)
        frame->Redo();
    EXPECT_EQ(v.Content(), edited);
}

TEST(Keyboard, ALongRunOfPiecesThatRefuseACaretIsPassedInOnePress)
{
    KeyboardView v("a");
    constexpr int kGuarded = 5000;
    for (int i = 0; i < kGuarded; ++i) {
        // Runs of one character and different colours, so that they stay apart.
        testhost::TextFormat format = testhost::UnitFormat();
        format.colour = static_cast<COLORREF>(i + 1);
        v.flow.AddText("g", format)->SetProtected(4, UNDO_NONE, nullptr);
    }
    DPiece* last = v.flow.AddText("z", testhost::UnitFormat());
    v.flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    DPoint beforeLast = v.flow.GetCaretPosition();
    while (beforeLast.GetPiece() != last)
        beforeLast.NextPieceHome(0);
    v.flow.SetCaretPosition(beforeLast);
    v.Play({ Key(VK_LEFT) });
    EXPECT_EQ(v.CaretOffset(), 1); // the first place no guarded piece holds
}

TEST(Keyboard, TheCaretLeansWithItalicText)
{
    KeyboardView v("");
    testhost::TextFormat italic = testhost::DefaultFormat();
    italic.font.lfItalic = TRUE;
    v.flow.AddText("ab", italic);
    v.flow.AddText("cd", testhost::DefaultFormat());
    v.flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    int rise = 0;
    int run = 0;
    int angle = 0;
    v.PlaceCaret(2); // after an italic 'a'
    v.view->GetCaret().GetSlope(&rise, &run, &angle);
    EXPECT_GT(rise, 0);
    EXPECT_GT(run, 0);
    EXPECT_LT(angle, 0);
    v.PlaceCaret(5); // after an upright 'c'
    v.view->GetCaret().GetSlope(&rise, &run, &angle);
    EXPECT_EQ(rise, 1);
    EXPECT_EQ(run, 0);
    EXPECT_EQ(angle, 0);
}

TEST(Keyboard, PagesMoveByTheViewAndTheViewScrollsToTheCaretAndWhileADragRestsAtAnEdge)
{
    std::string paragraphs = "first";
    for (int i = 0; i < 60; ++i)
        paragraphs += "|line";
    KeyboardView v(paragraphs, WS_VSCROLL, 1);
    v.PlaceCaret(1);
    ASSERT_EQ(v.view->GetYScroll(), 0);
    // A page is the view's height, 200 pixels less the horizontal bar's 16: eighteen lines of the
    // unit font further, at the same place.
    v.Play({ Key(VK_NEXT) });
    EXPECT_EQ(v.CaretOffset(), 92);
    v.Play({ Key(VK_PRIOR) });
    EXPECT_EQ(v.CaretOffset(), 1);
    v.Play({ Key(VK_END, Modifiers::Control) });
    RECT shown {};
    v.view->GetScrollRect(&shown);
    const DCaret& caret = v.view->GetCaret();
    EXPECT_GT(v.view->GetYScroll(), 0);
    EXPECT_GE(caret.GetPoint().y, shown.top);
    EXPECT_LE(caret.GetPoint().y + caret.GetHeight(), shown.bottom);

    // The mouse asks for an upward scroll; each tick scrolls a line.
    const int bottom = v.view->GetYScroll();
    v.flow.CaretSetScroll(CARET_SCROLL_UP);
    SendMessageA(v.window, WM_TIMER, 1, 0);
    EXPECT_EQ(v.view->GetYScroll(), bottom - v.view->GetScrollLine());
    v.flow.CaretSetScroll(0);
    SendMessageA(v.window, WM_TIMER, 1, 0);
    EXPECT_EQ(v.view->GetYScroll(), bottom - v.view->GetScrollLine());
}

// The scroll bars of a main flow with margins span the margins too, so that a line typed at the
// end of the flow scrolls into view whole above the bottom margin rather than stopping where the
// content alone would end.
TEST(Keyboard, ALineTypedAtTheEndShowsWholeAboveTheBottomMargin)
{
    std::string paragraphs = "first";
    for (int i = 0; i < 30; ++i)
        paragraphs += "|line";
    KeyboardView v(paragraphs, WS_VSCROLL, 1);
    v.flow.margins = RECT { 0, 8, 0, 8 };
    RECT area { 0, 0, 300, 200 };
    v.view->Resize(&area, 0);
    v.flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    v.Play({ Key(VK_END, Modifiers::Control), Key(VK_RETURN), Type("typed") });
    RECT shown {};
    v.view->GetScrollRect(&shown);
    const DCaret& caret = v.view->GetCaret();
    EXPECT_GE(caret.GetPoint().y, shown.top);
    EXPECT_LE(caret.GetPoint().y + caret.GetHeight(), shown.bottom - 8);
    int low = 0, high = 0;
    GetScrollRange(v.window, SB_VERT, &low, &high);
    SIZE content {};
    v.flow.GetContentSize(&content, nullptr, 0);
    EXPECT_EQ(high, content.cy + 16);
}

// The content size the driver keeps between edits is the one measured from scratch: after
// typing, new paragraphs, selections replaced or deleted across lines, a paste and undoing.
TEST(Keyboard, TheKeptContentSizeIsTheMeasuredOne)
{
    KeyboardView v("a wide first paragraph of words|bb cc|dd ee ff gg hh ii jj kk ll mm", 0, 1, 120);
    testhost::UndoHistory history(*v.view);
    constexpr auto Ctrl = Modifiers::Control;
    constexpr auto Shift = Modifiers::Shift;
    const struct {
        const char* what;
        std::vector<Input> inputs;
        bool undo;
    } kEdits[] = {
        { "type at the end", { Key(VK_END, Ctrl), Type("xyz") }, false },
        { "Enter at the end", { Key(VK_RETURN), Type("new") }, false },
        { "Enter in the widest paragraph", { Key(VK_HOME, Ctrl), Key(VK_RIGHT, Ctrl), Key(VK_RETURN) },
            false },
        { "Enter over a selection across lines", { Key(VK_DOWN, Shift), Key(VK_DOWN, Shift), Key(VK_RETURN) },
            false },
        { "delete across lines", { Key(VK_DOWN, Shift), Key(VK_DOWN, Shift), Key(VK_DELETE) }, false },
        { "copy and paste lines",
            { Key(VK_HOME, Ctrl), Key(VK_DOWN, Shift), Key(VK_DOWN, Shift), Key('C', Ctrl), Key(VK_END, Ctrl),
                Key('V', Ctrl) },
            false },
        { "undo the paste", {}, true },
        { "undo the delete", {}, true },
        { "Enter at the start", { Key(VK_HOME, Ctrl), Key(VK_RETURN) }, false },
    };
    for (const auto& edit : kEdits) {
        v.Play(edit.inputs);
        if (edit.undo) {
            history.TakeNew();
            history.Undo(v.flow);
        }
        const auto [kept, measured] = KeptAndMeasuredSizes(v);
        EXPECT_EQ(kept, measured) << edit.what << ": " << v.Content();
    }
}

// Enter splitting the widest paragraph leaves the next widest known without measuring every
// paragraph again: a column of words typed, each followed by Enter, at the head of a wider
// paragraph (which each Enter splits) and at the end of the flow, keeps a size equal to one
// measured afresh.
TEST(Keyboard, EnterKeepsTheContentSizeWithoutMeasuringEveryParagraph)
{
    for (const bool atHead : { true, false }) {
        KeyboardView v("a wide paragraph of words|bb|cc", 0, 1, 400);
        if (!atHead)
            v.Play({ Key(VK_END, Modifiers::Control) });
        SIZE size {};
        v.flow.GetContentSize(&size, nullptr, 0); // the view keeps it from here on
        richtext::Work() = {};
        for (int step = 0; step < 20; ++step)
            v.Play({ Type("word"), Key(VK_RETURN) });
        EXPECT_EQ(richtext::Work().paragraphsMeasured, 0) << (atHead ? "at the head" : "at the end");
        const auto [kept, measured] = KeptAndMeasuredSizes(v);
        EXPECT_EQ(kept, measured) << v.Content();
    }
}

// The paragraph tops a view keeps through edits list every mark at its place with the tops built
// afresh give, and a new paragraph or one joined keeps them instead of building them again.
TEST(Keyboard, TheKeptParagraphTopsAreTheBuiltOnes)
{
    KeyboardView v("aa bb cc dd|ee|ff gg hh ii jj kk|ll", 0, 1, 120);
    testhost::UndoHistory history(*v.view);
    // Each mark's place and stamp in the index, and the y of its position through the index.
    struct Top {
        int ordinal;
        unsigned stamp;
        int y;
    };
    auto tops = [&v] {
        std::vector<Top> out;
        DPoint walk = v.flow.GetCaretPosition();
        walk.GoToHead();
        for (;;) {
            POINT at {};
            walk.ToXY(&at, WP_METRICS_LAZY, nullptr);
            auto* mark = static_cast<DHardBreak*>(walk.GetPiece());
            const DLineInfo* info = mark->GetCurrentLineInfo();
            out.push_back({ info->ordinal, info->ordinalStamp, static_cast<int>(at.y) });
            if (IsPieceKind(mark->GetType(), PIECE_CLOSING) || !walk.NextBreak())
                return out;
        }
    };
    constexpr auto Ctrl = Modifiers::Control;
    constexpr auto Shift = Modifiers::Shift;
    enum class Step { Play, Undo, Redo };
    const struct {
        const char* what;
        std::vector<Input> inputs;
        Step step;
        bool kept; // the index was not built again (else it may have been)
    } kEdits[] = {
        { "Enter at the end", { Key(VK_END, Ctrl), Key(VK_RETURN), Type("new") }, Step::Play, true },
        { "Enter in the middle", { Key(VK_HOME, Ctrl), Key(VK_RIGHT, Ctrl), Key(VK_RETURN) }, Step::Play,
            true },
        { "Enter at the start", { Key(VK_HOME, Ctrl), Key(VK_RETURN) }, Step::Play, true },
        { "join two paragraphs", { Key(VK_DOWN), Key(VK_END), Key(VK_DELETE) }, Step::Play, true },
        { "delete across paragraphs",
            { Key(VK_HOME, Ctrl), Key(VK_DOWN, Shift), Key(VK_DOWN, Shift), Key(VK_DOWN, Shift),
                Key(VK_DELETE) },
            Step::Play, false },
        { "paste several paragraphs",
            { Key(VK_HOME, Ctrl), Key(VK_DOWN, Shift), Key(VK_DOWN, Shift), Key('C', Ctrl), Key(VK_END, Ctrl),
                Key('V', Ctrl) },
            Step::Play, true },
        { "undo the paste", {}, Step::Undo, false },
        { "redo the paste", {}, Step::Redo, false },
        { "undo the paste again", {}, Step::Undo, false },
        { "undo the delete", {}, Step::Undo, false },
    };
    for (const auto& edit : kEdits) {
        const unsigned before = tops().front().stamp;
        v.Play(edit.inputs);
        if (edit.step != Step::Play)
            history.TakeNew();
        if (edit.step == Step::Undo)
            history.Undo(v.flow);
        if (edit.step == Step::Redo)
            history.Redo(v.flow);
        const std::vector<Top> kept = tops();
        if (edit.kept) {
            EXPECT_EQ(kept.front().stamp, before) << edit.what;
        }
        v.flow.GetUpdate()->ForgetParagraphTops();
        const std::vector<Top> built = tops();
        ASSERT_EQ(kept.size(), built.size()) << edit.what;
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].ordinal, static_cast<int>(i)) << edit.what << ", mark " << i;
            EXPECT_EQ(kept[i].stamp, kept.front().stamp) << edit.what << ", mark " << i;
            EXPECT_EQ(kept[i].y, built[i].y) << edit.what << ", mark " << i << ": " << v.Content();
        }
    }
}
