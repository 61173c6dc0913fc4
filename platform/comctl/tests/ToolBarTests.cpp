// Toolbars and tooltips: buttons from a bitmap strip with separators, states by command,
// check and check-group buttons, clicks as WM_COMMAND, item rectangles, and tooltips shown
// after the hover delay on the virtual clock with texts asked by TTN_NEEDTEXT or loaded from
// string resources.
#include <testkit/DialogTestKit.h>
#include "res/usertest.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <win32/Modules.h>

#include <testkit/Clock.h>
#include <testkit/Input.h>

namespace {

using dialogtest::ControlTest;
using dialogtest::Note;

constexpr int kBack = 39401, kForward = 39402, kBold = 500, kLeft = 600, kRight = 601;
// It must differ from the command ids above, since TipTextParent picks its kind of answer by this
// number alone.
constexpr UINT_PTR kResourceTip = 77; // the parent answers with a string-resource id

// Answers the tooltips' requests for text in two ways. For kResourceTip it names a string resource
// and stops there. For another id it writes the text into the buffer inside the structure, so id
// 39402 gives "Tip 39402", and then lets ParentProc see the message as well.
LRESULT CALLBACK TipTextParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        if (info->hdr.idFrom == kResourceTip) {
            info->lpszText = MAKEINTRESOURCEA(IDS_LONG);
            // A resource id means nothing without its module, so both are handed back together.
            info->hinst = GetModuleHandleA(nullptr);
            return 0;
        }
        std::snprintf(info->szText, sizeof info->szText, "Tip %d", static_cast<int>(info->hdr.idFrom));
    }
    return dialogtest::ParentProc(hwnd, msg, wParam, lParam);
}

// Gives each test a toolbar of six entries, indexed 0 to 5 with the separator at 2, under a parent
// that answers tooltip requests. Indexes, used by Item and ClickIndex, count the separator;
// command ids, used by most TB_ messages here, do not depend on position.
class ToolBar : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The replaced procedure need not be kept, because TipTextParent passes messages on to
        // dialogtest::ParentProc by name.
        SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TipTextParent));
        m_bar = dialogtest::CreateControl(
            m_parent, TOOLBARCLASSNAMEA, TBSTYLE_TOOLTIPS, { 0, 0, 300, 30 }, 0xE800);
        // The structure size tells the toolbar which layout of TBBUTTON the caller uses, so it has
        // to come before the buttons are added.
        SendMessageA(m_bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        // The picture size must be set before the bitmap is added, because the strip is cut up by
        // it: 100 pixels hold five pictures of 20.
        SendMessageA(m_bar, TB_SETBITMAPSIZE, 0, MAKELONG(20, 20));
        // No bits are given, so the pictures' contents are undefined; tests with this strip must
        // not look at pixels.
        m_strip.Reset(CreateBitmap(100, 20, 1, 32, nullptr));
        // With a null module the second field is a bitmap handle and not a resource id.
        TBADDBITMAP add { nullptr, reinterpret_cast<UINT_PTR>(m_strip.Get()) };
        // The answer is the index of the first picture added, 0 for a toolbar that had none.
        EXPECT_EQ(SendMessageA(m_bar, TB_ADDBITMAP, 5, reinterpret_cast<LPARAM>(&add)), 0);
        // The first field is the picture's index in the strip, except for the separator, where it
        // is a width. The two check-group buttons stand next to each other and so form one group,
        // with kLeft checked at the start.
        const TBBUTTON buttons[] = {
            { 0, kBack, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0 },
            { 1, kForward, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0 },
            { 100, 0, 0, TBSTYLE_SEP, {}, 0, 0 }, // a separator 100 pixels wide
            { 2, kBold, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0 },
            { 3, kLeft, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, {}, 0, 0 },
            { 4, kRight, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, 0 },
        };
        SendMessageA(m_bar, TB_ADDBUTTONSA, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
        dialogtest::Parent().notes.clear();
    }
    // The rectangle is in the toolbar's client coordinates, as ClickIndex needs it.
    RECT Item(int index)
    {
        RECT rc {};
        SendMessageA(m_bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    void ClickIndex(int index)
    {
        const RECT rc = Item(index);
        testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(m_bar, rc.left + 4, rc.top + 4));
        testkit::PumpMessages();
    }
    HWND m_bar = nullptr;
    gdi::GdiObject<HBITMAP> m_strip; // the caller's: the toolbar does not delete it
};

TEST_F(ToolBar, ButtonsLieInARowWithTheirSeparators)
{
    EXPECT_EQ(SendMessageA(m_bar, TB_BUTTONCOUNT, 0, 0), 6);
    const RECT back = Item(0), forward = Item(1), separator = Item(2), bold = Item(3);
    EXPECT_EQ(forward.left, back.right);
    EXPECT_EQ(gdi::Width(separator), 100);
    EXPECT_EQ(bold.left, separator.right);
    EXPECT_GE(gdi::Width(back), 27); // the 20-pixel picture and the button's edges
    EXPECT_EQ(SendMessageA(m_bar, TB_COMMANDTOINDEX, kBold, 0), 3);
}

TEST_F(ToolBar, ClicksCheckAndNotifyAndDisabledButtonsStayQuiet)
{
    // The new state is in the low word of lParam; FALSE there disables the button.
    EXPECT_TRUE(SendMessageA(m_bar, TB_ENABLEBUTTON, kForward, MAKELONG(FALSE, 0)));
    EXPECT_FALSE(SendMessageA(m_bar, TB_ISBUTTONENABLED, kForward, 0));
    // The disabled button is clicked first, so a command it sent would stand at the head of the
    // list compared below.
    ClickIndex(1);
    ClickIndex(0);
    ClickIndex(3);
    EXPECT_TRUE(SendMessageA(m_bar, TB_ISBUTTONCHECKED, kBold, 0));
    ClickIndex(5); // the check group moves its checked button
    EXPECT_FALSE(SendMessageA(m_bar, TB_ISBUTTONCHECKED, kLeft, 0));
    EXPECT_TRUE(SendMessageA(m_bar, TB_ISBUTTONCHECKED, kRight, 0));
    // One command for each click on an enabled button, in click order: indexes 0, 3 and 5. The
    // button that loses its check in the group sends none.
    const std::vector<Note> want { { WM_COMMAND, kBack, BN_CLICKED, 0 }, { WM_COMMAND, kBold, BN_CLICKED, 0 },
        { WM_COMMAND, kRight, BN_CLICKED, 0 } };
    EXPECT_EQ(dialogtest::NotesOf(WM_COMMAND), want);
    SendMessageA(m_bar, TB_CHECKBUTTON, kBold, MAKELONG(FALSE, 0));
    // Only the checked bit goes; the enabled bit must survive.
    EXPECT_EQ(SendMessageA(m_bar, TB_GETSTATE, kBold, 0), TBSTATE_ENABLED);
    // No button has this command, and -1 cannot be mistaken for a set of state bits.
    EXPECT_EQ(SendMessageA(m_bar, TB_GETSTATE, 12345, 0), -1);

    TBBUTTONINFOA info {};
    info.cbSize = sizeof info;
    // Only the width is taken from the structure. Without TBIF_BYINDEX, wParam is a command id, so
    // kBack names the button at index 0.
    info.dwMask = TBIF_SIZE;
    info.cx = 60;
    EXPECT_TRUE(SendMessageA(m_bar, TB_SETBUTTONINFOA, kBack, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(gdi::Width(Item(0)), 60);
}

TEST_F(ToolBar, TooltipsShowAfterTheHoverDelay)
{
    // The clock has to exist before the mouse moves, so that the hover is timed by it and no real
    // waiting is needed.
    testkit::VirtualClock clock;
    const HWND tips = reinterpret_cast<HWND>(SendMessageA(m_bar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 5); // every button, no separator
    const RECT forward = Item(1);
    testkit::MouseMove(testkit::ClientPoint(m_bar, forward.left + 5, forward.top + 5));
    // The two steps bracket the delay: nothing may show at 300 ms, and the tip must be there by
    // 600 ms.
    testkit::AdvanceAndPump(clock, 300);
    EXPECT_FALSE(IsWindowVisible(tips));
    testkit::AdvanceAndPump(clock, 300);
    ASSERT_TRUE(IsWindowVisible(tips));
    char text[32] {};
    GetWindowTextA(tips, text, sizeof text);
    // The number is kForward, which shows that the toolbar passes a button's command id to the
    // parent as the tool's id.
    EXPECT_STREQ(text, "Tip 39402");
    // The tip pops by itself after a while, and a click hides it at once.
    testkit::AdvanceAndPump(clock, 5100);
    EXPECT_FALSE(IsWindowVisible(tips));
    // Moving to another button starts a new hover, so the tip that timed out can show again.
    const RECT back = Item(0);
    testkit::MouseMove(testkit::ClientPoint(m_bar, back.left + 5, back.top + 5));
    testkit::AdvanceAndPump(clock, 600);
    EXPECT_TRUE(IsWindowVisible(tips));
    // Press and release are sent apart so that the check between them proves the press alone hides
    // the tip.
    testkit::MouseDown(testkit::MouseButton::Left, testkit::ClientPoint(m_bar, back.left + 5, back.top + 5));
    testkit::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(tips));
    testkit::MouseUp(testkit::MouseButton::Left, testkit::ClientPoint(m_bar, back.left + 5, back.top + 5));
    testkit::PumpMessages();
}

TEST_F(ToolBar, ToolTipsWithFixedTextsSubclassTheirWindow)
{
    testkit::VirtualClock clock;
    // SS_NOTIFY matters: without it a static control is transparent to hit tests, and the mouse
    // messages would go to the parent instead.
    const HWND target
        = dialogtest::CreateControl(m_parent, WC_STATICA, SS_NOTIFY, { 10, 100, 110, 130 }, 70, "x");
    const HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
        m_parent, nullptr, nullptr, nullptr);
    TOOLINFOA info {};
    info.cbSize = sizeof info;
    // TTF_IDISHWND makes uId a window handle, and the whole window is the tool. TTF_SUBCLASS lets
    // the tooltip watch that window's mouse messages itself; otherwise somebody would have to
    // relay them.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = m_parent;
    info.uId = reinterpret_cast<UINT_PTR>(target);
    info.lpszText = const_cast<LPSTR>("Static tip");
    ASSERT_TRUE(SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
    testkit::MouseMove(testkit::ClientPoint(target, 5, 5));
    testkit::AdvanceAndPump(clock, 600);
    EXPECT_TRUE(IsWindowVisible(tips));
    char text[32] {};
    // The same structure still names the tool by hwnd and uId. Only the text pointer changes, to a
    // buffer that may be written to.
    info.lpszText = text;
    // The answer is the text's length without the terminator.
    EXPECT_EQ(SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info)), 10);
    EXPECT_STREQ(text, "Static tip");
    SendMessageA(tips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(IsWindowVisible(tips));
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 0);
    // The window got its own procedure back.
    EXPECT_EQ(GetWindowLongPtrA(target, GWLP_WNDPROC), GetClassLongPtrA(target, GCL_WNDPROC));
}

TEST_F(ToolBar, BitmapsNamedByModuleAndIdAreLoaded)
{
    // tools.bmp: two 4 × 4 pictures, green then blue.
    const HWND bar = dialogtest::CreateControl(m_parent, TOOLBARCLASSNAMEA, 0, { 0, 40, 300, 70 }, 0xE801);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELONG(4, 4));
    // Here the module is given, so the second field is a resource id, unlike the handle used in
    // SetUp.
    TBADDBITMAP add { GetModuleHandleA(nullptr), IDR_TOOLS };
    EXPECT_EQ(SendMessageA(bar, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&add)), 0);
    const TBADDBITMAP refused[] = {
        { reinterpret_cast<HINSTANCE>(-1), 1 }, // the system's standard images
        { GetModuleHandleA(nullptr), 4242 }, // no such bitmap
        { GetModuleHandleA(nullptr), 0x10000 | IDR_TOOLS }, // not a resource id, though its low word is
    };
    for (TBADDBITMAP r : refused)
        EXPECT_EQ(SendMessageA(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&r)), -1);
    const TBBUTTON buttons[] = {
        { 0, kBack, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0 },
        { 1, kForward, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0 },
    };
    SendMessageA(bar, TB_ADDBUTTONSA, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
    // The buttons must be painted before their pixels are read.
    testkit::PumpMessages();
    {
        // The inner block ends the device context's life before the toolbar is destroyed.
        const user::WindowDC dc(bar);
        for (int i = 0; i < 2; ++i) {
            RECT rc {};
            SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
            // The centre of the button falls inside its small picture, so the test need not know
            // how wide the button's edges are.
            const int x = (rc.left + rc.right) / 2;
            const int y = (rc.top + rc.bottom) / 2;
            EXPECT_EQ(GetPixel(dc.Get(), x, y), i == 0 ? RGB(0, 255, 0) : RGB(0, 0, 255)) << "button " << i;
        }
    }
    DestroyWindow(bar);
}

TEST_F(ToolBar, ToolTipTextsMayNameStringResources)
{
    const HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
        m_parent, nullptr, nullptr, nullptr);
    // Fetches a tool's text by parent and id. The buffer holds 400 characters, so the 300 of the
    // longest string below are not cut on this side.
    auto textOf = [&](UINT_PTR id) {
        char text[400] {};
        TOOLINFOA query {};
        query.cbSize = sizeof query;
        query.hwnd = m_parent;
        query.uId = id;
        query.lpszText = text;
        SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&query));
        return std::string(text);
    };
    TOOLINFOA info {};
    info.cbSize = sizeof info;
    info.hwnd = m_parent;
    info.uId = 1;
    // Without TTF_IDISHWND the tool is an area of the parent's client space, and uId is just a
    // number chosen by the caller.
    info.rect = { 0, 50, 10, 60 };
    info.hinst = GetModuleHandleA(nullptr);
    info.lpszText = MAKEINTRESOURCEA(IDS_PROGRAM_TITLE);
    ASSERT_TRUE(SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(textOf(1), "Web Page Designer");
    // The structure still holds the module, window and id, so only the text of tool 1 is replaced.
    info.lpszText = MAKEINTRESOURCEA(IDS_SECOND_BLOCK);
    SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(textOf(1), "Thirty-three");
    info.lpszText = MAKEINTRESOURCEA(IDS_WIDE); // longer than a first guess at its size
    SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(textOf(1).size(), 300u);

    // A new uId in the same structure makes a second tool; tool 1 stays.
    info.uId = kResourceTip;
    // No module is needed here. The callback text makes the tooltip ask m_parent, and
    // TipTextParent answers with both the string's id and its module.
    info.hinst = nullptr;
    info.lpszText = LPSTR_TEXTCALLBACKA;
    ASSERT_TRUE(SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(textOf(kResourceTip), "0123456789");
    DestroyWindow(tips);
}

} // namespace
