// Menus as users run them: the menu bar and popup menus from the keyboard and the mouse, what
// their owner hears and in what order, and where their items lie.
#include "SampleMenus.h"

#include <platform/MenuLoop.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <testkit/Input.h>
#include <testkit/Keyboard.h>
#include <testkit/Menus.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/Recorder.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

using testkit::Modifiers;
using testkit::MouseButton;

// The popup-menu windows on the screen.
std::vector<HWND> ShownPopups()
{
    std::vector<HWND> popups;
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(top, name, sizeof name);
        if (IsWindowVisible(top) && std::string_view(name) == user::kPopupMenuClass)
            popups.push_back(top);
    }
    return popups;
}

POINT CentreOf(const RECT& rc)
{
    return { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
}

class MenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        testkit::ResetKeyboard();
        m_bar = usertest::SampleMenuBar();
        m_window = usertest::CreateRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 20, 20, 420, 300 });
        SetMenu(m_window, m_bar);
        SetFocus(m_window);
        testkit::PumpMessages();
        usertest::Log().clear();
    }

    void TearDown() override
    {
        usertest::ResetWindows();
        testkit::ResetKeyboard();
    }

    // The commands the window received.
    std::vector<UINT> Commands() const
    {
        std::vector<UINT> ids;
        for (const usertest::Received& r : usertest::Log())
            if (r.hwnd == m_window && r.msg == WM_COMMAND)
                ids.push_back(LOWORD(r.wParam));
        return ids;
    }

    // The centre of an item of the bar or of a popup on the screen.
    POINT Centre(HMENU menu, UINT item) const
    {
        RECT rc {};
        EXPECT_TRUE(GetMenuItemRect(m_window, menu, item, &rc)) << "item " << item;
        return CentreOf(rc);
    }

    HMENU Sub(int position) const { return GetSubMenu(m_bar, position); }

    HMENU m_bar = nullptr;
    HWND m_window = nullptr;
};

struct Press {
    int vk;
    Modifiers modifiers = Modifiers::None;
};

struct KeyCase {
    const char* what;
    std::vector<Press> presses;
    UINT command; // 0: none
};

TEST_F(MenuTest, KeyboardRunsTheMenuBar)
{
    const Press alt { VK_MENU }, f10 { VK_F10 }, down { VK_DOWN }, up { VK_UP }, left { VK_LEFT },
        right { VK_RIGHT }, enter { VK_RETURN }, escape { VK_ESCAPE };
    const Press altF { 'F', Modifiers::Alt }, altE { 'E', Modifiers::Alt };
    const KeyCase cases[] = {
        { "Alt highlights the bar, Down opens File, Enter chooses", { alt, down, enter }, usertest::kNew },
        { "a mnemonic in the open menu chooses at once", { altF, { 'O' } }, usertest::kOpen },
        { "Up wraps round to the last item", { altF, up, enter }, usertest::kExit },
        { "Down passes the separator, Right opens the submenu", { altF, down, down, right, down, enter },
            usertest::kTwo },
        { "Left closes the submenu alone", { altF, down, down, right, left, enter, enter }, usertest::kOne },
        { "Right on a command opens the next menu", { altF, right, down, enter }, usertest::kCut },
        { "Left from the first menu wraps round to the last", { altF, left, enter }, usertest::kAbout },
        { "a grayed item is highlighted but not chosen", { altE, enter }, 0 },
        { "a shared mnemonic moves between its items", { altE, { 'S' }, { 'S' }, enter }, usertest::kSearch },
        { "F10 and the arrows move along the bar", { f10, right, right, right, enter, enter },
            usertest::kAbout },
        { "a grayed menu does not open", { { 'V', Modifiers::Alt }, down, enter }, 0 },
        { "Escape closes one level at a time", { altF, escape, right, down, down, enter }, usertest::kCut },
        { "Escape on the bar ends the menu", { alt, escape, down, enter }, 0 },
        { "Alt ends the menu", { altF, alt, down, enter }, 0 },
        { "Alt with a letter no item has opens nothing", { { 'Q', Modifiers::Alt }, down, enter }, 0 },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        usertest::Log().clear();
        for (const Press& p : c.presses)
            testkit::PressKey(p.vk, p.modifiers);
        testkit::PumpMessages();
        EXPECT_EQ(Commands(), c.command ? std::vector<UINT> { c.command } : std::vector<UINT> {});
        EXPECT_TRUE(ShownPopups().empty());
    }
}

TEST_F(MenuTest, BarHighlightGoesWithTheMenu)
{
    // Edit's top-left corner, in window coordinates: white while the raised highlight is on it,
    // the menu colour once the menu has closed.
    RECT frame, item;
    GetWindowRect(m_window, &frame);
    ASSERT_TRUE(GetMenuItemRect(m_window, m_bar, 1, &item));
    const POINT corner { item.left - frame.left, item.top - frame.top };
    auto pixel = [&] {
        const user::WindowDC dc(m_window, GetWindowDC(m_window));
        return GetPixel(dc.Get(), corner.x, corner.y);
    };
    COLORREF during = CLR_INVALID;
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop&) { during = pixel(); });
    testkit::PressKey(VK_MENU);
    testkit::PressKey(VK_RIGHT);
    testkit::PumpMessages();
    EXPECT_EQ(during, GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(pixel(), GetSysColor(COLOR_MENU));
}

TEST_F(MenuTest, KeyboardRunsAPopupMenu)
{
    const KeyCase cases[] = {
        { "Down highlights the first item", { { VK_DOWN }, { VK_RETURN } }, usertest::kNew },
        { "Up the last", { { VK_UP }, { VK_RETURN } }, usertest::kExit },
        { "Left and Right leave the top popup alone",
            { { VK_LEFT }, { VK_RIGHT }, { VK_DOWN }, { VK_RETURN } }, usertest::kNew },
        { "a mnemonic opens a submenu", { { 'R' }, { 'T' } }, usertest::kTwo },
        { "Escape closes the submenu, then the menu",
            { { 'R' }, { VK_ESCAPE }, { VK_ESCAPE }, { VK_RETURN } }, 0 },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Press& p : c.presses)
            testkit::PressKey(p.vk, p.modifiers);
        EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(Sub(0), TPM_RETURNCMD, 60, 60, 0, m_window, nullptr)),
            c.command);
        testkit::PumpMessages(); // keys the menu left
    }
}

TEST_F(MenuTest, MouseRunsTheMenuBar)
{
    testkit::ModalScript script;
    auto click = [](POINT pt) { testkit::Click(MouseButton::Left, pt); };

    // A click on a title opens its menu, a click on an item chooses it.
    script.Then([&](user::ModalLoop&) { click(Centre(Sub(0), 1)); });
    ASSERT_TRUE(testkit::OpenMenuBarMenu(m_window, 0));
    EXPECT_EQ(Commands(), std::vector<UINT> { usertest::kOpen });

    // Resting on an item that holds a submenu opens it.
    usertest::Log().clear();
    script.Then([&](user::ModalLoop&) { testkit::MouseMove(Centre(Sub(0), 3)); }).Then([&](user::ModalLoop&) {
        click(Centre(GetSubMenu(Sub(0), 3), 1));
    });
    testkit::OpenMenuBarMenu(m_window, 0);
    EXPECT_EQ(Commands(), std::vector<UINT> { usertest::kTwo });

    // With a menu open, the next one follows the mouse along the bar.
    usertest::Log().clear();
    script.Then([&](user::ModalLoop&) { testkit::MouseMove(Centre(m_bar, 1)); }).Then([&](user::ModalLoop&) {
        click(Centre(Sub(1), 1));
    });
    testkit::OpenMenuBarMenu(m_window, 0);
    EXPECT_EQ(Commands(), std::vector<UINT> { usertest::kCut });

    // A grayed item keeps the menu open; a press elsewhere closes it and goes no further.
    usertest::Log().clear();
    bool openAfterGrayed = false;
    script.Then([&](user::ModalLoop&) { click(Centre(Sub(1), 0)); }).Then([&](user::ModalLoop& loop) {
        openAfterGrayed = !loop.Ended() && ShownPopups().size() == 1;
        click(testkit::ClientPoint(m_window, 300, 200));
    });
    testkit::OpenMenuBarMenu(m_window, 1);
    EXPECT_TRUE(openAfterGrayed);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(usertest::LoggedOf({ WM_LBUTTONDOWN }, m_window).empty());

    // A click on the open menu's title closes it.
    usertest::Log().clear();
    script.Then([&](user::ModalLoop&) { click(Centre(m_bar, 0)); }).Then([&](user::ModalLoop&) {
        ADD_FAILURE() << "the menu stayed open";
    });
    testkit::OpenMenuBarMenu(m_window, 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(script.PendingSteps(), 1u);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(ShownPopups().empty());
}

TEST_F(MenuTest, ScriptsChooseByCommandOrPosition)
{
    testkit::ModalScript script;
    script.ChooseMenuItem(usertest::kTwo).ChooseMenuItemAt({ 1, 3 }).ChooseMenuItemAt({ 1, 0 });
    testkit::OpenMenuBarMenu(m_window, 0);
    testkit::OpenMenuBarMenu(m_window, 0);
    testkit::OpenMenuBarMenu(m_window, 0); // Undo is grayed: nothing is chosen
    EXPECT_EQ(Commands(), (std::vector<UINT> { usertest::kTwo, usertest::kSearch }));
    ASSERT_EQ(script.Errors().size(), 1u);
    EXPECT_EQ(script.Errors()[0], "the menu has no enabled command at positions 1, 0");
    // The submenu on the way was prepared like one a user opens.
    EXPECT_EQ(usertest::LoggedOf({ WM_INITMENUPOPUP }, m_window).size(), 6u);
}

struct Expected {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// The logged messages of the given kinds, each checked with its parameters.
void ExpectMessages(HWND hwnd, std::initializer_list<UINT> kinds, const std::vector<Expected>& want)
{
    std::vector<usertest::Received> got;
    for (const usertest::Received& r : usertest::Log())
        if (r.hwnd == hwnd && std::find(kinds.begin(), kinds.end(), r.msg) != kinds.end())
            got.push_back(r);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "message " << i << " (0x" << std::hex << want[i].msg << ")");
        EXPECT_EQ(got[i].msg, want[i].msg);
        EXPECT_EQ(got[i].wParam, want[i].wParam);
        EXPECT_EQ(got[i].lParam, want[i].lParam);
    }
}

TEST_F(MenuTest, OwnerHearsOfEachStepInOrder)
{
    const auto kinds = { static_cast<UINT>(WM_SYSCOMMAND), static_cast<UINT>(WM_ENTERMENULOOP),
        static_cast<UINT>(WM_INITMENU), static_cast<UINT>(WM_INITMENUPOPUP), static_cast<UINT>(WM_MENUSELECT),
        static_cast<UINT>(WM_EXITMENULOOP), static_cast<UINT>(WM_COMMAND) };
    const auto handle = [](HMENU menu) { return reinterpret_cast<UINT_PTR>(menu); };
    const HMENU file = Sub(0);

    testkit::PressKey('F', Modifiers::Alt);
    testkit::PressKey(VK_DOWN);
    testkit::PressKey(VK_RETURN);
    testkit::PumpMessages();
    ExpectMessages(m_window, kinds,
        {
            { WM_SYSCOMMAND, SC_KEYMENU, 'f' },
            { WM_ENTERMENULOOP, FALSE, 0 },
            { WM_INITMENU, handle(m_bar), 0 },
            { WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_HILITE), static_cast<LPARAM>(handle(m_bar)) },
            { WM_INITMENUPOPUP, handle(file), MAKELPARAM(0, FALSE) },
            { WM_MENUSELECT, MAKEWPARAM(usertest::kNew, MF_HILITE), static_cast<LPARAM>(handle(file)) },
            { WM_MENUSELECT, MAKEWPARAM(usertest::kOpen, MF_HILITE | MF_CHECKED),
                static_cast<LPARAM>(handle(file)) },
            { WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0 },
            { WM_EXITMENULOOP, FALSE, 0 },
            { WM_COMMAND, MAKEWPARAM(usertest::kOpen, 0), 0 },
        });

    // A popup menu chosen with the mouse.
    usertest::Log().clear();
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop&) { testkit::Click(MouseButton::Left, Centre(file, 4)); });
    EXPECT_TRUE(TrackPopupMenu(file, TPM_LEFTALIGN, 60, 60, 0, m_window, nullptr));
    testkit::PumpMessages();
    ExpectMessages(m_window, kinds,
        {
            { WM_ENTERMENULOOP, TRUE, 0 },
            { WM_INITMENU, handle(file), 0 },
            { WM_INITMENUPOPUP, handle(file), 0 },
            { WM_MENUSELECT, MAKEWPARAM(usertest::kExit, MF_HILITE | MF_MOUSESELECT),
                static_cast<LPARAM>(handle(file)) },
            { WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0 },
            { WM_EXITMENULOOP, TRUE, 0 },
            { WM_COMMAND, MAKEWPARAM(usertest::kExit, 0), 0 },
        });
}

WNDPROC g_recorderProc = nullptr;

// Grays Open whenever a popup is about to show, as a window that updates its commands does.
LRESULT CALLBACK GraysOpenBeforeShowing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITMENUPOPUP) {
        RECT rc;
        EXPECT_FALSE(GetMenuItemRect(hwnd, reinterpret_cast<HMENU>(wParam), 0, &rc)); // not shown yet
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), usertest::kOpen, MF_BYCOMMAND | MF_GRAYED);
    }
    return CallWindowProcA(g_recorderProc, hwnd, msg, wParam, lParam);
}

TEST_F(MenuTest, OwnerUpdatesAPopupBeforeItShows)
{
    g_recorderProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GraysOpenBeforeShowing)));
    testkit::PressKey('F', Modifiers::Alt);
    testkit::PressKey('O');
    testkit::PumpMessages();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetMenuState(m_bar, usertest::kOpen, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
}

TEST_F(MenuTest, BarItemsLieInOneRowUnderTheCaption)
{
    RECT frame;
    GetWindowRect(m_window, &frame);
    constexpr LONG kBorder = 4, kCaption = 19, kBar = 19, kPadding = 6;
    const LONG top = frame.top + kBorder + kCaption;
    const user::WindowDC screen(nullptr);
    const gdi::ScopedSelect menuFont(screen.Get(), GetStockObject(DEFAULT_GUI_FONT));
    auto widthOf = [&](std::string_view label) {
        SIZE size {};
        GetTextExtentPoint32A(screen.Get(), label.data(), static_cast<int>(label.size()), &size);
        return size.cx + 2 * kPadding;
    };
    // File, Edit and View from the left; Help, right-justified, at the right end.
    const LONG editLeft = frame.left + kBorder + widthOf("File");
    const LONG viewLeft = editLeft + widthOf("Edit");
    const LONG helpRight = frame.right - kBorder;
    const RECT want[] = {
        { frame.left + kBorder, top, editLeft, top + kBar - 1 },
        { editLeft, top, viewLeft, top + kBar - 1 },
        { viewLeft, top, viewLeft + widthOf("View"), top + kBar - 1 },
        { helpRight - widthOf("Help"), top, helpRight, top + kBar - 1 },
    };
    // A window with room for File and Edit alone.
    const LONG narrow = widthOf("File") + widthOf("Edit") + 2 * kBorder + 10;
    for (UINT i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(testing::Message() << "item " << i);
        RECT rc {};
        ASSERT_TRUE(GetMenuItemRect(m_window, m_bar, i, &rc));
        EXPECT_EQ(rc.left, want[i].left);
        EXPECT_EQ(rc.top, want[i].top);
        EXPECT_EQ(rc.right, want[i].right);
        EXPECT_EQ(rc.bottom, want[i].bottom);
        // The hit test reads the same layout: corners inside, edges past them outside.
        EXPECT_EQ(MenuItemFromPoint(m_window, m_bar, { rc.left, rc.top }), static_cast<int>(i));
        EXPECT_EQ(MenuItemFromPoint(m_window, m_bar, { rc.right - 1, rc.bottom - 1 }), static_cast<int>(i));
        EXPECT_EQ(MenuItemFromPoint(m_window, m_bar, { rc.left, rc.bottom }), -1);
        EXPECT_EQ(SendMessageA(m_window, WM_NCHITTEST, 0, MAKELPARAM(rc.left, rc.top)), HTMENU);
    }
    EXPECT_EQ(MenuItemFromPoint(m_window, m_bar, { want[2].right, top }), -1); // the gap before Help
    EXPECT_EQ(MenuItemFromPoint(m_window, m_bar, { want[0].left, top - 1 }), -1); // the caption
    RECT rc;
    EXPECT_FALSE(GetMenuItemRect(m_window, m_bar, 4, &rc));

    // In a narrow window the items that do not fit do not show.
    SetWindowPos(m_window, nullptr, 0, 0, narrow, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(GetMenuItemRect(m_window, m_bar, 1, &rc));
    EXPECT_FALSE(GetMenuItemRect(m_window, m_bar, 2, &rc));
    EXPECT_FALSE(GetMenuItemRect(m_window, m_bar, 3, &rc));
}

TEST_F(MenuTest, PopupItemsStackInsideARaisedBorder)
{
    const HMENU file = Sub(0);
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop&) {
        const std::vector<HWND> popups = ShownPopups();
        ASSERT_EQ(popups.size(), 1u);
        RECT popup;
        GetWindowRect(popups[0], &popup);
        EXPECT_EQ(popup.left, 100);
        EXPECT_EQ(popup.top, 80);
        RECT previous {};
        for (UINT i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "item " << i);
            RECT rc;
            ASSERT_TRUE(GetMenuItemRect(nullptr, file, i, &rc));
            EXPECT_EQ(rc.left, popup.left + 3);
            EXPECT_EQ(rc.right, popup.right - 3);
            EXPECT_EQ(rc.top, i == 0 ? popup.top + 3 : previous.bottom);
            // Items are one height; the separator is half as high.
            EXPECT_EQ(gdi::Height(rc), i == 2 ? 9 : 17);
            EXPECT_EQ(MenuItemFromPoint(nullptr, file, CentreOf(rc)), static_cast<int>(i));
            previous = rc;
        }
        EXPECT_EQ(previous.bottom, popup.bottom - 3);
        EXPECT_EQ(MenuItemFromPoint(nullptr, file, { popup.left + 1, popup.top + 1 }), -1); // the border
        EXPECT_FALSE(GetMenuItemRect(nullptr, file, 5, &previous));
    });
    TrackPopupMenu(file, TPM_RETURNCMD, 100, 80, 0, m_window, nullptr);
    EXPECT_EQ(script.PendingSteps(), 0u);
    // A menu that does not show has no item rectangles.
    RECT rc;
    EXPECT_FALSE(GetMenuItemRect(nullptr, file, 0, &rc));
}

TEST_F(MenuTest, PopupsArePlacedByTheirFlagsAndKeptOnTheScreen)
{
    const LONG cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    struct Placement {
        const char* what;
        POINT pt;
        UINT flags;
        LONG (*left)(LONG x, LONG cx, LONG cxScreen);
        LONG (*top)(LONG y, LONG cy, LONG cyScreen);
    };
    const Placement cases[] = {
        { "corner at the point", { 100, 80 }, TPM_LEFTALIGN | TPM_TOPALIGN,
            [](LONG x, LONG, LONG) { return x; }, [](LONG y, LONG, LONG) { return y; } },
        { "right and bottom at the point", { 300, 200 }, TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
            [](LONG x, LONG cx, LONG) { return x - cx; }, [](LONG y, LONG cy, LONG) { return y - cy; } },
        { "centred on the point", { 300, 200 }, TPM_CENTERALIGN | TPM_VCENTERALIGN,
            [](LONG x, LONG cx, LONG) { return x - cx / 2; },
            [](LONG y, LONG cy, LONG) { return y - cy / 2; } },
        { "flipped at the screen's far edges", { cxScreen - 5, cyScreen - 5 }, TPM_LEFTALIGN,
            [](LONG x, LONG cx, LONG) { return x - cx; }, [](LONG y, LONG cy, LONG) { return y - cy; } },
        { "pushed in at the near edges", { -50, -50 }, TPM_LEFTALIGN,
            [](LONG, LONG, LONG) { return LONG { 0 }; }, [](LONG, LONG, LONG) { return LONG { 0 }; } },
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::ModalScript script;
        script.Then([&](user::ModalLoop&) {
            const std::vector<HWND> popups = ShownPopups();
            ASSERT_EQ(popups.size(), 1u);
            RECT rc;
            GetWindowRect(popups[0], &rc);
            EXPECT_EQ(rc.left, c.left(c.pt.x, gdi::Width(rc), cxScreen));
            EXPECT_EQ(rc.top, c.top(c.pt.y, gdi::Height(rc), cyScreen));
        });
        TrackPopupMenu(Sub(0), TPM_RETURNCMD | c.flags, c.pt.x, c.pt.y, 0, m_window, nullptr);
    }
}

} // namespace
