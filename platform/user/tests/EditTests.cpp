// Edits: typing with limits and filters, selection messages, replacing, undo, read-only and
// password styles, the EN_* notifications, and multi-line edits with their line messages.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>
#include <win32/Memory.h>

namespace {

using dialogtest::ControlTest;
using dialogtest::Note;

class Edit : public ControlTest {
protected:
    HWND Make(DWORD style, const char* text = "")
    {
        m_edit
            = dialogtest::CreateControl(m_parent, WC_EDITA, style | WS_BORDER, { 5, 5, 200, 25 }, 40, text);
        SetFocus(m_edit);
        dialogtest::Parent().notes.clear();
        return m_edit;
    }
    std::string Text() const { return user_text(m_edit); }
    static std::string user_text(HWND hwnd)
    {
        char buffer[256] {};
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    void Type(std::string_view text)
    {
        testkit::TypeText(text);
        testkit::PumpMessages();
    }
    HWND m_edit = nullptr;
};

TEST_F(Edit, TypingFollowsLimitsFiltersAndReadOnly)
{
    struct Case {
        DWORD style;
        UINT limit; // 0: the default
        const char* typed;
        const char* want;
    };
    const Case cases[] = {
        { ES_AUTOHSCROLL, 0, "Hello", "Hello" },
        { ES_AUTOHSCROLL, 3, "Hello", "Hel" },
        { ES_AUTOHSCROLL | ES_NUMBER, 0, "1a2", "12" },
        { ES_AUTOHSCROLL | ES_UPPERCASE, 0, "MiXed", "MIXED" },
        { ES_AUTOHSCROLL | ES_READONLY, 0, "no", "" },
        { ES_AUTOHSCROLL, 0, "ab\bc", "ac" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Make(c.style);
        if (c.limit)
            SendMessageA(m_edit, EM_LIMITTEXT, c.limit, 0);
        Type(c.typed);
        EXPECT_EQ(Text(), c.want);
        DestroyWindow(m_edit);
    }
}

TEST_F(Edit, TextDoesNotGrowPastTheWidthWithoutAutoScroll)
{
    Make(0);
    Type(std::string(200, 'W'));
    const size_t fitted = Text().size();
    EXPECT_GT(fitted, 5u);
    EXPECT_LT(fitted, 200u);
    EXPECT_NE(std::find(dialogtest::Parent().notes.begin(), dialogtest::Parent().notes.end(),
                  Note { WM_COMMAND, 40, EN_MAXTEXT, 0 }),
        dialogtest::Parent().notes.end());
}

TEST_F(Edit, SelectionMessagesFollowTheDocumentedRules)
{
    Make(ES_AUTOHSCROLL, "abcdef");
    struct Case {
        int start, end;
        DWORD wantStart, wantEnd;
    };
    const Case cases[] = {
        { 1, 3, 1, 3 }, { 4, 2, 2, 4 }, // reversed: the lower is the start
        { 0, -1, 0, 6 }, // -1 ends at the end of the text
        { 2, 99, 2, 6 }, // clamped
        { -1, 0, 6, 6 }, // -1 start removes the selection and keeps the caret
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ',' << c.end);
        SendMessageA(m_edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        DWORD start = 99, end = 99;
        const LRESULT both = SendMessageA(
            m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
        EXPECT_EQ(both, MAKELONG(c.wantStart, c.wantEnd));
    }
    SendMessageA(m_edit, EM_SETSEL, 1, 4);
    SendMessageA(m_edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XY"));
    EXPECT_EQ(Text(), "aXYef");
    EXPECT_EQ(SendMessageA(m_edit, EM_GETSEL, 0, 0), MAKELONG(3, 3));
    EXPECT_TRUE(SendMessageA(m_edit, EM_CANUNDO, 0, 0));
    SendMessageA(m_edit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(), "abcdef");
    // Typing replaces the selection; Shift+Home selects back to the start.
    testkit::PressKey(VK_END);
    testkit::PressKey(VK_HOME, testkit::Modifiers::Shift);
    testkit::PumpMessages();
    EXPECT_EQ(SendMessageA(m_edit, EM_GETSEL, 0, 0), MAKELONG(0, 6));
    Type("z");
    EXPECT_EQ(Text(), "z");
}

TEST_F(Edit, NotificationsComeInOrder)
{
    const HWND other = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_PUSHBUTTON, { 5, 40, 60, 60 }, 41);
    Make(ES_AUTOHSCROLL);
    SetFocus(other);
    SetFocus(m_edit);
    Type("a");
    SetWindowTextA(m_edit, "new");
    const std::vector<Note> want {
        { WM_COMMAND, 40, EN_KILLFOCUS, 0 },
        { WM_COMMAND, 40, EN_SETFOCUS, 0 },
        { WM_COMMAND, 40, EN_UPDATE, 0 },
        { WM_COMMAND, 40, EN_CHANGE, 0 },
        { WM_COMMAND, 40, EN_UPDATE, 0 },
        { WM_COMMAND, 40, EN_CHANGE, 0 },
    };
    EXPECT_EQ(dialogtest::NotesOf(WM_COMMAND), want);
}

TEST_F(Edit, PasswordsShowTheirMaskButKeepTheText)
{
    Make(ES_AUTOHSCROLL | ES_PASSWORD);
    Type("secret");
    EXPECT_EQ(Text(), "secret");
    EXPECT_EQ(SendMessageA(m_edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(SendMessageA(m_edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

class MultiLineEdit : public Edit {
protected:
    // Room for three lines of the system font.
    HWND MakeLines(DWORD style, const char* text = "")
    {
        m_edit = dialogtest::CreateControl(
            m_parent, WC_EDITA, style | ES_MULTILINE | WS_BORDER, { 5, 5, 200, 5 + 3 * 16 + 6 }, 40, text);
        SetFocus(m_edit);
        dialogtest::Parent().notes.clear();
        return m_edit;
    }
    std::string Line(int line, WORD capacity = 64) const
    {
        char buffer[80] {};
        std::memcpy(buffer, &capacity, sizeof capacity);
        const auto n
            = SendMessageA(m_edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
        return std::string(buffer, static_cast<size_t>(n));
    }
    LRESULT Caret() const { return LOWORD(SendMessageA(m_edit, EM_GETSEL, 0, 0)); }
};

TEST_F(MultiLineEdit, EnterBreaksTheLineOnlyWithWantReturn)
{
    MakeLines(ES_AUTOVSCROLL | ES_WANTRETURN);
    Type("ab\rcd\re");
    EXPECT_EQ(Text(), "ab\r\ncd\r\ne");
    EXPECT_EQ(SendMessageA(m_edit, EM_GETLINECOUNT, 0, 0), 3);
    MSG enter { m_edit, WM_KEYDOWN, VK_RETURN, 0, 0, {} };
    EXPECT_TRUE(
        SendMessageA(m_edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE);

    // Without it Enter is the dialog's; Ctrl+Enter ('\n') still breaks the line.
    DestroyWindow(m_edit);
    MakeLines(ES_AUTOVSCROLL);
    Type("ab\rcd\ne");
    EXPECT_EQ(Text(), "abcd\r\ne");
    EXPECT_FALSE(
        SendMessageA(m_edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE);
}

TEST_F(MultiLineEdit, LineMessagesDescribeTheText)
{
    MakeLines(ES_AUTOVSCROLL, "first\r\n\r\nthird line\nlast");
    EXPECT_EQ(SendMessageA(m_edit, EM_GETLINECOUNT, 0, 0), 4);
    struct Case {
        int line;
        LRESULT index, length;
        const char* text;
    };
    const Case cases[] = {
        { 0, 0, 5, "first" },
        { 1, 7, 0, "" },
        { 2, 9, 10, "third line" }, // a lone '\n' breaks too
        { 3, 20, 4, "last" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SendMessageA(m_edit, EM_LINEINDEX, static_cast<WPARAM>(c.line), 0), c.index);
        EXPECT_EQ(SendMessageA(m_edit, EM_LINELENGTH, static_cast<WPARAM>(c.index), 0), c.length);
        EXPECT_EQ(SendMessageA(m_edit, EM_LINEFROMCHAR, static_cast<WPARAM>(c.index), 0), c.line);
        EXPECT_EQ(Line(c.line), c.text);
    }
    EXPECT_EQ(SendMessageA(m_edit, EM_LINEINDEX, 4, 0), -1);
    EXPECT_EQ(Line(4), "");
    EXPECT_EQ(Line(2, 5), "third"); // the buffer's first word caps the copy
    // -1 means the caret's line.
    SendMessageA(m_edit, EM_SETSEL, 12, 12);
    EXPECT_EQ(SendMessageA(m_edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 9);
    EXPECT_EQ(SendMessageA(m_edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 10);
}

TEST_F(MultiLineEdit, CaretAndDeletionStepOverLineBreaks)
{
    MakeLines(ES_AUTOVSCROLL | ES_WANTRETURN, "abcd\r\nxy\r\nlonger");
    SendMessageA(m_edit, EM_SETSEL, 3, 3);
    testkit::PressKey(VK_DOWN); // column 3 of "xy" is its end
    testkit::PumpMessages();
    EXPECT_EQ(Caret(), 8);
    testkit::PressKey(VK_RIGHT); // over the break, to the next line's start
    testkit::PumpMessages();
    EXPECT_EQ(Caret(), 10);
    testkit::PressKey(VK_END);
    testkit::PressKey(VK_UP);
    testkit::PumpMessages();
    EXPECT_EQ(SendMessageA(m_edit, EM_LINEFROMCHAR, static_cast<WPARAM>(Caret()), 0), 1);
    testkit::PressKey(VK_HOME);
    testkit::PumpMessages();
    EXPECT_EQ(Caret(), 6);
    Type("\b"); // joins the lines: both characters of the break go
    EXPECT_EQ(Text(), "abcdxy\r\nlonger");
    SendMessageA(m_edit, EM_SETSEL, 6, 6);
    testkit::PressKey(VK_DELETE);
    testkit::PumpMessages();
    EXPECT_EQ(Text(), "abcdxylonger");
}

TEST_F(MultiLineEdit, LimitsHoldAcrossLines)
{
    // The text limit counts a break as its two characters.
    MakeLines(ES_AUTOVSCROLL | ES_WANTRETURN);
    SendMessageA(m_edit, EM_LIMITTEXT, 5, 0);
    Type("ab\rcd");
    EXPECT_EQ(Text(), "ab\r\nc");

    // Without ES_AUTOVSCROLL the text may not grow past the lines that fit.
    DestroyWindow(m_edit);
    MakeLines(ES_WANTRETURN);
    Type("1\r2\r3\r4\r5");
    EXPECT_EQ(SendMessageA(m_edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(Text(), "1\r\n2\r\n345"); // the refused breaks, not the digits
    EXPECT_NE(std::find(dialogtest::Parent().notes.begin(), dialogtest::Parent().notes.end(),
                  Note { WM_COMMAND, 40, EN_MAXTEXT, 0 }),
        dialogtest::Parent().notes.end());

    // With it the view follows the caret down.
    DestroyWindow(m_edit);
    MakeLines(ES_AUTOVSCROLL | ES_WANTRETURN);
    Type("1\r2\r3\r4\r5");
    EXPECT_EQ(SendMessageA(m_edit, EM_GETLINECOUNT, 0, 0), 5);
    EXPECT_GT(SendMessageA(m_edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

} // namespace

namespace {

class EditClipboard : public dialogtest::ControlTest {
protected:
    HWND Make(DWORD style, const char* text)
    {
        return dialogtest::CreateControl(
            m_parent, WC_EDITA, style | ES_AUTOHSCROLL, { 5, 5, 200, 25 }, 41, text);
    }
    static std::string Text(HWND hwnd)
    {
        char buffer[64] {};
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(EditClipboard, CutCopyAndPasteTheFirstLine)
{
    const HWND source = Make(0, "hello world");
    const HWND target = Make(0, "[]");
    SendMessageA(source, EM_SETSEL, 0, 5);
    SendMessageA(source, WM_CUT, 0, 0);
    EXPECT_EQ(Text(source), " world");
    SendMessageA(target, EM_SETSEL, 1, 1);
    SendMessageA(target, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(target), "[hello]");

    // A password is never copied; pasting takes text only up to its first line break.
    const HWND secret = Make(ES_PASSWORD, "secret");
    SendMessageA(secret, EM_SETSEL, 0, -1);
    SendMessageA(secret, WM_COPY, 0, 0);
    SendMessageA(target, EM_SETSEL, 0, -1);
    SendMessageA(target, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(target), "hello");
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 12);
    std::memcpy(GlobalLock(block), "one\r\ntwo\0\0\0", 12);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(m_parent));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SendMessageA(target, EM_SETSEL, 0, -1);
    SendMessageA(target, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(target), "one");

    // A multi-line edit takes every line, up to the NUL.
    const HWND lines = Make(ES_MULTILINE | ES_AUTOVSCROLL, "");
    SendMessageA(lines, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(lines), "one\r\ntwo");
}

} // namespace
