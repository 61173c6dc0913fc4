// The clipboard: opening, ownership with WM_DESTROYCLIPBOARD, data handles owned and freed by
// the clipboard, registered formats, delayed rendering.
#include <testkit/Recorder.h>

#include <win32/Memory.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

HGLOBAL TextHandle(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(h), text, size);
    GlobalUnlock(h);
    return h;
}

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        m_first = usertest::CreateRecorder(WS_POPUP, { 0, 0, 10, 10 });
        m_second = usertest::CreateRecorder(WS_POPUP, { 0, 0, 10, 10 });
        // Leave the clipboard empty and ownerless.
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
        usertest::Log().clear();
    }
    void TearDown() override
    {
        CloseClipboard();
        usertest::ResetWindows();
    }
    HWND m_first = nullptr, m_second = nullptr;
};

TEST_F(ClipboardTest, EmptyingTellsThePreviousOwner)
{
    ASSERT_TRUE(OpenClipboard(m_first));
    EXPECT_FALSE(OpenClipboard(m_second)); // open elsewhere
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(CF_TEXT, TextHandle("first")));
    CloseClipboard();
    EXPECT_EQ(GetClipboardOwner(), m_first);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    ASSERT_TRUE(OpenClipboard(m_second));
    EmptyClipboard();
    EXPECT_EQ(
        usertest::LoggedOf({ WM_DESTROYCLIPBOARD }, m_first), std::vector<UINT> { WM_DESTROYCLIPBOARD });
    EXPECT_EQ(GetClipboardOwner(), m_second);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    CloseClipboard();

    // A destroyed owner leaves its data, without an owner.
    OpenClipboard(m_second);
    SetClipboardData(CF_TEXT, TextHandle("kept"));
    CloseClipboard();
    DestroyWindow(m_second);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL h = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(h);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "kept");
    GlobalUnlock(h);
}

TEST_F(ClipboardTest, TheClipboardOwnsAndFreesItsData)
{
    ASSERT_TRUE(OpenClipboard(m_first));
    EmptyClipboard();
    HGLOBAL old = TextHandle("old");
    SetClipboardData(CF_TEXT, old);
    HGLOBAL replacement = TextHandle("new");
    SetClipboardData(CF_TEXT, replacement);
    EXPECT_EQ(GlobalFlags(old), static_cast<UINT>(GMEM_INVALID_HANDLE)); // freed on replacement
    EXPECT_EQ(GetClipboardData(CF_TEXT), replacement);
    EmptyClipboard();
    EXPECT_EQ(GlobalFlags(replacement), static_cast<UINT>(GMEM_INVALID_HANDLE));

    // Only memory handles enter: a raw pointer is refused.
    char raw[8] = "pointer";
    EXPECT_EQ(SetClipboardData(CF_TEXT, raw), nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    CloseClipboard();
    // Closed: nothing can be set or read.
    EXPECT_EQ(SetClipboardData(CF_TEXT, TextHandle("late")), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(CloseClipboard());
}

TEST_F(ClipboardTest, RegisteredFormatsAndOrder)
{
    const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
    EXPECT_GE(rtf, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("rich text format"), rtf);
    const UINT own = RegisterClipboardFormatA("ZQ WordProcessor");
    EXPECT_NE(own, rtf);
    char name[32];
    EXPECT_EQ(GetClipboardFormatNameA(rtf, name, sizeof name), 16);
    EXPECT_STREQ(name, "Rich Text Format");
    EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof name), 0);

    OpenClipboard(m_first);
    EmptyClipboard();
    SetClipboardData(own, TextHandle("x"));
    SetClipboardData(rtf, TextHandle("{\\rtf1}"));
    SetClipboardData(CF_TEXT, TextHandle("x"));
    EXPECT_EQ(CountClipboardFormats(), 3);
    EXPECT_EQ(EnumClipboardFormats(0), own);
    EXPECT_EQ(EnumClipboardFormats(own), rtf);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    CloseClipboard();
}

LRESULT CALLBACK RenderingOwner(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_RENDERFORMAT && wParam == CF_TEXT) {
        SetClipboardData(CF_TEXT, TextHandle("rendered"));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(ClipboardTest, DelayedRenderingAsksTheOwner)
{
    SetWindowLongPtrA(m_first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RenderingOwner));
    OpenClipboard(m_first);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    OpenClipboard(m_second);
    HGLOBAL h = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(h);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "rendered");
    GlobalUnlock(h);
    CloseClipboard();
}

} // namespace
