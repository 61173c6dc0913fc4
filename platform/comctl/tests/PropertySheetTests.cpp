// PropertySheetA with plain dialog procedures: where the tabs, pages and buttons go, what a
// page's answer to PSN_APPLY does to the sheet, and the sheet's messages.
#include <testkit/DialogTestKit.h>
#include <testkit/ModalScript.h>

#include <win32/CommCtrl.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What each page answers to PSN_APPLY, and the notifications the pages heard.
struct PageScript {
    // One answer per page, indexed by page number; PageProc reads it without a range check, so the
    // size has to match the page count.
    std::vector<LRESULT> applyAnswers;
    std::vector<std::string> heard;
};
// Global because a dialog procedure is given just its window. The Sheet constructor resets it, so
// answers have to be set after the sheet is built, and two sheets cannot be used side by side.
PageScript g_pages;

INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        // At WM_INITDIALOG lParam points to the page's PROPSHEETPAGE. Its lParam holds the page
        // number, which is saved in the window so that later notifications can tell which page
        // they reached.
        SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
        return TRUE;
    }
    if (msg != WM_NOTIFY)
        return FALSE;
    const auto* note = reinterpret_cast<const PSHNOTIFY*>(lParam);
    const auto index = static_cast<size_t>(GetWindowLongPtrA(hwnd, DWLP_USER));
    const char* names[] = { "setactive", "killactive", "apply", "reset" };
    // Property sheet codes count down from PSN_FIRST, so the difference indexes names: PSN_APPLY
    // is PSN_FIRST - 2 and gives "apply". The arithmetic is unsigned, so a code above PSN_FIRST
    // wraps to a large number and is turned away by the same test.
    const UINT code = PSN_FIRST - note->hdr.code;
    if (code > 3)
        return FALSE;
    g_pages.heard.push_back(std::to_string(index) + ":" + names[code]);
    // A dialog procedure cannot return the answer itself: it stores it in DWLP_MSGRESULT and
    // returns TRUE to say that the message was handled.
    if (note->hdr.code == PSN_APPLY)
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, g_pages.applyAnswers[index]);
    return TRUE;
}

// Owns everything PropertySheetA reads. The header points into pages and the pages into templates,
// so the object has to outlive the run, and a copy would still point at the original's pages.
struct Sheet {
    std::vector<dialogtest::TemplateBuilder> templates;
    std::vector<PROPSHEETPAGEA> pages;
    PROPSHEETHEADERA header {};

    explicit Sheet(int count, DWORD flags = 0)
    {
        for (int i = 0; i < count; ++i)
            templates.emplace_back(WS_CHILD, RECT { 0, 0, 160 + 10 * i, 80 }, "Page " + std::to_string(i))
                .Item(0x81, WS_TABSTOP | WS_BORDER, RECT { 5, 5, 100, 17 }, 100, "");
        // A second loop, because adding to templates can move the builders; their addresses are
        // taken once the vector has stopped growing.
        for (int i = 0; i < count; ++i) {
            PROPSHEETPAGEA page {};
            page.dwSize = sizeof page;
            page.dwFlags = PSP_DLGINDIRECT;
            page.pResource = templates[static_cast<size_t>(i)].Get();
            page.pfnDlgProc = PageProc;
            page.lParam = i;
            pages.push_back(page);
        }
        header.dwSize = sizeof header;
        // PSH_PROPSHEETPAGE says that ppsp is an array of page structures and not of page handles.
        header.dwFlags = PSH_PROPSHEETPAGE | flags;
        header.pszCaption = "Sheet";
        header.nPages = static_cast<UINT>(count);
        header.ppsp = pages.data();
        g_pages = PageScript { std::vector<LRESULT>(static_cast<size_t>(count), PSNRET_NOERROR), {} };
    }
    // Blocks until the sheet closes, so a test queues its script first. Here 0 means cancelled, 1
    // means applied and -1 means that the sheet could not be made.
    INT_PTR Run() { return PropertySheetA(&header); }
};

// Wraps an action on the sheet's window as a script step. The action is moved into the step
// because it runs later, inside the modal loop.
testkit::ModalStep Do(std::function<void(HWND sheet)> action)
{
    return [action = std::move(action)](user::ModalLoop& loop) { action(loop.Window()); };
}

RECT RectIn(HWND parent, HWND child)
{
    RECT rc;
    GetWindowRect(child, &rc);
    // Passing 2 treats the rectangle as its two corner points and converts both from screen to
    // parent coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace

TEST(PropertySheetApi, TabsAcrossTheTopThePageInsideAndButtonsAtTheBottomRight)
{
    Sheet s(2, PSH_HASHELP);
    testkit::ModalScript script;
    script.Then(Do([](HWND sheet) {
        RECT client;
        GetClientRect(sheet, &client);
        const HWND tab = PropSheet_GetTabControl(sheet);
        EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 2);
        const RECT tabRect = RectIn(sheet, tab);
        RECT area = tabRect;
        // FALSE turns the tab control's outer rectangle into the area left for a page, below the
        // tabs.
        SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        EXPECT_EQ(RectIn(sheet, PropSheet_GetCurrentPageHwnd(sheet)).top, area.top);
        // Starts one pixel left of the tab control so that the first button may line up with its
        // edge; after that every button must stand further right than the one before.
        int left = tabRect.left - 1;
        for (int id : { IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP }) {
            SCOPED_TRACE(id);
            const RECT button = RectIn(sheet, GetDlgItem(sheet, id));
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(sheet, id)));
            EXPECT_GT(button.top, tabRect.bottom);
            EXPECT_GT(button.left, left);
            left = button.left;
        }
        // The gap right of the last button equals the gap left of the tabs, so the margins match.
        EXPECT_EQ(client.right - RectIn(sheet, GetDlgItem(sheet, IDHELP)).right, tabRect.left);
    }));
    script.Click(IDCANCEL);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(PropertySheetApi, APageRefusingToApplyKeepsTheSheetUpOnTheRightPage)
{
    const struct {
        LRESULT answer;
        int pageShown; // after OK, with page 1 shown and page 0 refusing
    } cases[] = { { PSNRET_INVALID, 0 }, { PSNRET_INVALID_NOCHANGEPAGE, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Sheet s(3);
        int shown = -1;
        testkit::ModalScript script;
        script.Then(Do([&](HWND sheet) {
            // Moving to page 1 sends notifications of its own, which is why heard is cleared last
            // in this step. What follows then begins with the OK click.
            EXPECT_TRUE(PropSheet_SetCurSel(sheet, 1));
            g_pages.applyAnswers[0] = c.answer;
            g_pages.heard.clear();
        }));
        script.Click(IDOK).Then(Do([&](HWND sheet) {
            // OK first asks the shown page to let go, then applies from page 0, which refuses.
            // PSNRET_INVALID brings page 0 forward; PSNRET_INVALID_NOCHANGEPAGE leaves page 1
            // showing.
            const HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            shown = static_cast<int>(GetWindowLongPtrA(page, DWLP_USER));
            EXPECT_TRUE(IsWindowVisible(page));
        }));
        script.Click(IDCANCEL);
        EXPECT_EQ(s.Run(), 0);
        EXPECT_EQ(shown, c.pageShown);
        EXPECT_EQ(g_pages.heard[0], "1:killactive");
        EXPECT_EQ(g_pages.heard[1], "0:apply");
        // The first refusal stops the round, so page 1 is never asked to apply.
        EXPECT_EQ(std::count(g_pages.heard.begin(), g_pages.heard.end(), "1:apply"), 0);
    }
}

TEST(PropertySheetApi, MessagesPressButtonsAndSetTheTitle)
{
    Sheet s(2);
    char title[32] {};
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        PropSheet_SetTitle(sheet, 0, "Renamed");
        GetWindowTextA(sheet, title, sizeof title);
        PropSheet_PressButton(sheet, PSBTN_APPLYNOW); // disabled: nothing happens
        // The single entry is the "0:setactive" from opening the sheet, so the press added
        // nothing.
        EXPECT_TRUE(g_pages.heard.size() == 1);
        // Marking the page as changed enables the Apply button, so the next press takes effect.
        PropSheet_Changed(sheet, PropSheet_GetCurrentPageHwnd(sheet));
        PropSheet_PressButton(sheet, PSBTN_APPLYNOW);
        PropSheet_PressButton(sheet, PSBTN_OK);
    }));
    EXPECT_EQ(s.Run(), 1);
    EXPECT_STREQ(title, "Renamed");
    // Opening gives the first entry. Apply gives the next three, activating the page again because
    // the sheet stays up, and OK gives the last two before closing. Page 1 was never shown and
    // hears nothing.
    const std::vector<std::string> expected { "0:setactive", "0:killactive", "0:apply", "0:setactive",
        "0:killactive", "0:apply" };
    EXPECT_EQ(g_pages.heard, expected);
}

TEST(PropertySheetApi, BadHeadersAndMissingTemplatesFail)
{
    Sheet s(1);
    // The broken headers are copies, so the sheet's own header stays good for the last check.
    PROPSHEETHEADERA noPages = s.header;
    noPages.nPages = 0;
    PROPSHEETHEADERA noSize = s.header;
    noSize.dwSize = 8;
    EXPECT_EQ(PropertySheetA(&noPages), -1);
    EXPECT_EQ(PropertySheetA(&noSize), -1);
    EXPECT_EQ(PropertySheetA(nullptr), -1);
    // Without PSP_DLGINDIRECT the page's template is looked up as a resource, and the test has
    // none with this number. Changing the page in place works because the header points at this
    // same array.
    s.pages[0].dwFlags = 0;
    s.pages[0].pszTemplate = MAKEINTRESOURCEA(0x7FF0);
    EXPECT_EQ(s.Run(), -1);
}
