// Small services: keyed stacks, the charset table, values and strings in 16-bit files, the
// program title and message boxes, menus, windows and the current folder.
#include <jv32/Services.h>

#include "Jv32Fixture.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/CodePages.h>
#include <testkit/UiLog.h>
#include <win32/CommCtrl.h>
#include <win32/Controls.h>

#include <climits>
#include <cstring>

namespace {

constexpr int kFailure = 0x8000;
constexpr int kPush = -2;
constexpr int kPop = -1;
constexpr int kFree = -3;

class StackTest : public testing::Test {
protected:
    void SetUp() override { Stack(0, 0, kFree); }
    void TearDown() override { Stack(0, 0, kFree); }
};

TEST_F(StackTest, PushPopInReverseAndReleaseWhenEmpty)
{
    const ULONG key = 0x12340001;
    EXPECT_EQ(Stack(key, 10, kPush), 0);
    EXPECT_EQ(Stack(key, 20, kPush), 1);
    EXPECT_EQ(Stack(key, 30, kPush), 2);
    EXPECT_EQ(Stack(key, 0, kPop), 30);
    EXPECT_EQ(Stack(key, 0, kPop), 20);
    EXPECT_EQ(Stack(key, 0, kPop), 10);
    EXPECT_EQ(Stack(key, 0, kPop), kFailure); // released with its last value
    EXPECT_EQ(Stack(0, 0, kFree), kFailure); // no stack is left in use
}

TEST_F(StackTest, TakingAnIndexRemovesEverythingAbove)
{
    const ULONG key = 0x00050000;
    for (int v : { 7, 8, 9 })
        Stack(key, v, kPush);
    EXPECT_EQ(Stack(key, 0, 3), kFailure); // above the top
    EXPECT_EQ(Stack(key, 0, 1), 8);
    EXPECT_EQ(Stack(key, 0, kPop), 7);
    for (int v : { 7, 8, 9 })
        Stack(key, v, kPush);
    EXPECT_EQ(Stack(key, 0, 0), 7);
    EXPECT_EQ(Stack(key, 0, kPop), kFailure);
    EXPECT_EQ(Stack(key, 0, -4), kFailure);
}

TEST_F(StackTest, GrowsAndShrinksKeepingEveryValue)
{
    const ULONG key = 0xABCD0000;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Stack(key, i * 3, kPush), i);
    for (int i = 99; i >= 0; --i)
        ASSERT_EQ(Stack(key, 0, kPop), i * 3);
    EXPECT_EQ(Stack(key, 0, kPop), kFailure);
}

TEST_F(StackTest, TenSlotsAndFreeingByGroup)
{
    for (ULONG i = 0; i < 10; ++i)
        ASSERT_EQ(Stack((i + 1) << 16 | (i % 2 ? 0x0001 : 0x0002), 1, kPush), 0) << i;
    EXPECT_EQ(Stack(0x00FF0000, 1, kPush), kFailure); // an eleventh key
    EXPECT_EQ(Stack(0x0001, 0, kFree), kFree); // the five whose low word is 1
    EXPECT_EQ(Stack(0x0001, 0, kFree), kFailure);
    EXPECT_EQ(Stack(0x00020001, 0, kPop), kFailure);
    EXPECT_EQ(Stack(0x00010002, 0, kPop), 1); // low word 2 survived
    EXPECT_EQ(Stack(0x00FF0000, 5, kPush), 0); // a slot is free again
    EXPECT_EQ(Stack(0x00FF0000, 0, kFree), kFree);
    EXPECT_EQ(Stack(0x00FF0000, 0, kFree), kFailure);
    EXPECT_EQ(Stack(0x1234, 0, kPush), kFailure); // small keys name no stack
    EXPECT_EQ(Stack(0, 0, kFree), kFree);
}

TEST_F(StackTest, FailedAllocationTakesNoSlot)
{
    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::LocalAlloc);
    EXPECT_EQ(Stack(0x00070000, 1, kPush), kFailure);
    EXPECT_EQ(Stack(0x00070000, 0, kPop), kFailure);
    for (int i = 0; i < 16; ++i)
        Stack(0x00080000, i, kPush);
    kernel::InjectFault(kernel::Fault::LocalAlloc); // the growth fails, the stack stays
    EXPECT_EQ(Stack(0x00080000, 16, kPush), kFailure);
    EXPECT_EQ(Stack(0x00080000, 0, kPop), 15);
}

TEST(Charset, FollowsTheAnsiCodePage)
{
    struct Case {
        UINT codePage;
        int charset;
    };
    const Case kCases[] = { { 932, 128 }, { 949, 129 }, { 950, 136 }, { 1251, 204 }, { 1252, 0 },
        { 1253, 161 }, { 1254, 162 }, { 1255, 177 }, { 1256, 178 }, { 1257, 186 }, { 1250, 1 }, { 437, 1 } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.codePage);
        if (!kernel::IsCodePageSupported(c.codePage) || !kernel::SetCodePages(c.codePage, 437))
            continue;
        EXPECT_EQ(GetDefaultCharset(), c.charset);
    }
    kernel::ResetCodePages();
}

class FileValuesTest : public Jv32Test {
protected:
    HFILE Create(const char* name) { return _lcreat(Windows(name).c_str(), 0); }
    HFILE Open(const char* name) { return _lopen(Windows(name).c_str(), OF_READ); }
};

TEST_F(FileValuesTest, ValuesRoundTripLittleEndian)
{
    HFILE file = Create("values.bin");
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(S_PutLong(file, -2), 4);
    EXPECT_EQ(S_PutWord(file, 0x1234), 2);
    EXPECT_EQ(S_PutByte(file, 'z'), 1);
    _lclose(file);
    EXPECT_EQ(ReadText("values.bin"), std::string("\xFE\xFF\xFF\xFF\x34\x12z", 7));

    file = Open("values.bin");
    LONG l = 0;
    WORD w = 0;
    char b = 0;
    EXPECT_EQ(S_ReadLong(file, &l), 4);
    EXPECT_EQ(S_ReadWord(file, &w), 2);
    EXPECT_EQ(S_ReadByte(file, &b), 1);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(b, 'z');
    EXPECT_EQ(S_ReadByte(file, &b), -1); // at the end
    EXPECT_EQ(S_ReadLong(file, &l), -1);
    _lclose(file);
}

TEST_F(FileValuesTest, StringsWithAndWithoutZero)
{
    HFILE file = Create("strings.bin");
    EXPECT_EQ(S_PutString(file, "abcdef", 3), 3); // the first letters only
    EXPECT_EQ(S_PutString(file, "abcdef", 0), 7); // with the zero
    EXPECT_EQ(S_PutString(file, "abcdef", 20), 7);
    EXPECT_EQ(S_PutString(file, "ab", -6), 6); // a field: the text and zeros after it
    EXPECT_EQ(S_PutString(file, "abcdef", -4), 4);
    _lclose(file);
    EXPECT_EQ(ReadText("strings.bin"), std::string("abcabcdef\0abcdef\0ab\0\0\0\0abcd", 27));

    file = Open("strings.bin");
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(S_ReadString(file, buffer, -3), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(FileStringLength(file), 7);
    EXPECT_EQ(S_ReadString(file, buffer, 0), -1); // no limit for a buffer: refused, nothing read
    EXPECT_EQ(S_ReadString(file, nullptr, 0), 7); // skipped whole
    EXPECT_EQ(S_ReadString(file, buffer, 16), 7); // stops at the zero, which is kept
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(S_ReadString(file, nullptr, -6), 6);
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(S_ReadString(file, buffer, 2), 2); // stops at the count
    EXPECT_EQ(std::string(buffer, 3), "ab#");
    EXPECT_EQ(FileStringLength(file), 2); // no zero before the end
    EXPECT_EQ(S_ReadString(file, buffer, 5), -1); // the end comes first
    EXPECT_EQ(S_ReadString(file, buffer, -1), -1);
    _lclose(file);
    EXPECT_EQ(FileStringLength(HFILE_ERROR), 0);
    EXPECT_EQ(S_ReadString(HFILE_ERROR, nullptr, INT_MIN), -1);
}

class ProgramTest : public Jv32Test { };

TEST_F(ProgramTest, TitleStringsAndMessageBox)
{
    char title[64];
    EXPECT_EQ(GetProgramName(title, sizeof title), 25);
    EXPECT_STREQ(title, "Internet Pravane / Dovrin");
    EXPECT_DOUBLE_EQ(GetProgramVersion(), 4.42);
    HINSTANCE jv32 = GetModuleHandleA("jv32");
    EXPECT_STREQ(GetResourceString(jv32, 1), "Kelvra Deluxe");
    EXPECT_STREQ(GetResourceString(jv32, 8), "Halvesse / Internet Pravane");
    EXPECT_STREQ(GetResourceString(jv32, 99), "");

    HWND top = CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 10, 10, 200, 100 });
    HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, { 0, 0, 50, 20 }, "", top);
    SetActiveWindow(top);
    testkit::ClearUiLog();
    JVMessageBox("Saved.", MB_OK | MB_ICONINFORMATION, nullptr);
    JVMessageBox("Again?", MB_YESNO, child);
    auto boxes = testkit::UiLogOf(user::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Internet Pravane / Dovrin");
    EXPECT_EQ(boxes[0].text, "Saved.");
    EXPECT_EQ(boxes[0].owner, top);
    EXPECT_EQ(boxes[1].owner, child);
    EXPECT_EQ(boxes[1].value & MB_TYPEMASK, static_cast<ULONG_PTR>(MB_YESNO));
}

TEST_F(ProgramTest, MenusWindowsAndCurrentFolder)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&Open");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 2, "Save &As...");
    EXPECT_EQ(GetMenuItemIndex(menu, "Save &As..."), 2);
    EXPECT_EQ(GetMenuItemIndex(menu, "Save As..."), -1); // markers count
    EXPECT_EQ(GetMenuItemIndex(menu, "&Open"), 0);
    DestroyMenu(menu);

    HWND top = CreateTestWindow(WS_POPUP, { 10, 20, 110, 70 });
    HWND child = CreateTestWindow(WS_CHILD, { 5, 5, 25, 15 }, "", top);
    HWND grandchild = CreateTestWindow(WS_CHILD, { 1, 1, 5, 5 }, "", child);
    EXPECT_EQ(GetMainWindow(grandchild), top);
    EXPECT_EQ(GetMainWindow(top), top);
    RECT window {};
    RECT client {};
    EXPECT_EQ(WindowSize(child, &window, &client), 1);
    EXPECT_EQ(window.left, 15);
    EXPECT_EQ(client.right, 20);
    EXPECT_EQ(WindowSize(child, nullptr, nullptr), 1);
    EXPECT_EQ(WindowSize(nullptr, &window, nullptr), 0);

    char path[MAX_PATH];
    EXPECT_EQ(GetCurrentPath(path, sizeof path), 1);
    EXPECT_EQ(std::string(path), Windows() + "\\");
    EXPECT_EQ(GetCurrentPath(path, static_cast<int>(Windows().size()) + 1), 0); // no room for the backslash
    EXPECT_EQ(GetCurrentPath(nullptr, 10), 0);
}

} // namespace

namespace {

class ComboSizeTest : public Jv32Test {
protected:
    SIZE Extent(HWND combo, const char* text)
    {
        HDC dc = GetDC(combo);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0)));
        SIZE size {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        SelectObject(dc, old);
        ReleaseDC(combo, dc);
        return size;
    }
};

TEST_F(ComboSizeTest, ListSizeFromWidestItemAndSummedHeights)
{
    InitCommonControls(); // the layer registers its control classes here or with the first dialog
    HWND parent = CreateTestWindow(WS_POPUP, { 0, 0, 300, 200 });
    HWND combo = CreateWindowExA(
        0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 10, 10, 120, 24, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(combo);
    const RECT rc = WindowRect(combo); // the control sets its own height from its font
    const LONG height = gdi::Height(rc);
    SIZE out { -1, -1 };
    EXPECT_EQ(GetComboSize(combo, &out, 0), height);
    EXPECT_EQ(out.cx, 120); // no items: the control's own size
    EXPECT_EQ(out.cy, height);

    const char* items[] = { "Short", "A considerably wider item", "Mid item" };
    for (const char* item : items)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    const LONG frameX = GetSystemMetrics(SM_CXVSCROLL) + 3 * GetSystemMetrics(SM_CXBORDER);
    const LONG frameY = 3 * GetSystemMetrics(SM_CYBORDER);
    const SIZE blank = Extent(combo, " ");
    const SIZE widest = Extent(combo, items[1]);
    EXPECT_EQ(GetComboSize(combo, &out, 0), height);
    EXPECT_EQ(out.cx, widest.cx + blank.cx + frameX);
    EXPECT_EQ(out.cy, height + 3 * widest.cy + frameY);
    EXPECT_EQ(GetComboSize(combo, &out, 2), height); // only the first two are measured
    EXPECT_EQ(out.cy, height + 2 * widest.cy + frameY);
    EXPECT_EQ(GetComboSize(nullptr, &out, 0), 0);
}

} // namespace
