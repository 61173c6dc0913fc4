// A modal dialog holding a child dialog as a page: the page gets its own keys (Enter presses
// its default button, Tab stays in it, mnemonics) while Escape still cancels the dialog, each
// key acts once; and where DoModal puts a dialog OnInitDialog did not place.
#include "DialogTemplate.h"
#include "WindowFixtures.h"

#include <testkit/Input.h>
#include <testkit/ModalScript.h>

#include <functional>
#include <optional>

namespace {

// Runs real modal loops from scripts and checks how keys are shared between a dialog and a child
// dialog inside it, and where DoModal places the dialog. CHolderDlg creates its CWordsPage in
// OnInitDialog, so the page exists only while DoModal runs, and checks on it have to be steps of
// the script. The key table builds such steps in advance; they find the dialog of the current case
// through a shared pointer that is set before each DoModal. The placement test records the
// window's rectangle from inside the loop in the same way.
enum : WORD { kWords = 200, kChoices, kGo, kOther };

// The page: an edit, a list, a default push button and another one.
class CWordsPage : public CDialog {
public:
    // The extra style lets a case add DS_CONTROL, which makes the page's controls part of the
    // parent dialog's navigation.
    explicit CWordsPage(DWORD style)
        : m_template(WS_CHILD | WS_VISIBLE | style, 140, 60, "")
    {
        // The order of the items is also the tab order: words, choices, Go, Other. The Tab cases
        // depend on it.
        m_template.Item(0x81, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 5, 5, 80, 12, kWords)
            .Item(0x83, LBS_NOTIFY | WS_TABSTOP | WS_BORDER, 5, 20, 80, 30, kChoices)
            .Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 5, 40, 14, kGo, "&Go")
            .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 90, 25, 40, 14, kOther, "O&ther");
    }
    BOOL Make(CWnd* pParent) { return CreateIndirect(m_template.Get(), pParent); }
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

    void OnGo() { pressed.push_back(kGo); }
    void OnOther() { pressed.push_back(kOther); }
    // Keeps every press in order, so a key that acted twice would leave two entries and fail the
    // comparison.
    std::vector<int> pressed;

    DECLARE_MESSAGE_MAP()

private:
    TestTemplate m_template;
};

BEGIN_MESSAGE_MAP(CWordsPage, CDialog)
    ON_BN_CLICKED(kGo, OnGo)
    ON_BN_CLICKED(kOther, OnOther)
END_MESSAGE_MAP()

// The modal dialog: OK (default) and Cancel below the page.
class CHolderDlg : public CDialog {
public:
    explicit CHolderDlg(CWnd* pOwner = nullptr, DWORD pageStyle = 0)
        : m_page(pageStyle)
    {
        m_template.Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 75, 40, 14, IDOK, "OK")
            .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 105, 75, 40, 14, IDCANCEL, "Cancel");
        // The template is a member because it is needed again in DoModal, long after this
        // constructor has returned.
        InitModalIndirect(m_template.Get(), pOwner);
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The page needs the dialog's window as its parent, and that exists by the time
        // OnInitDialog runs.
        m_page.Make(this);
        // SWP_NOSIZE makes the two zero sizes irrelevant. Moving the window here is what keeps
        // DoModal from centring it.
        if (m_moveTo)
            SetWindowPos(nullptr, m_moveTo->x, m_moveTo->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }

    CWordsPage m_page;
    std::optional<POINT> m_moveTo;

private:
    TestTemplate m_template { WS_POPUP | WS_CAPTION | DS_MODALFRAME, 150, 95, "Holder" };
};

testkit::ModalStep Press(int vk, testkit::Modifiers mods = testkit::Modifiers::None)
{
    // Returns a step instead of pressing at once. The key and modifiers are captured by value
    // because the step runs later, inside the modal loop.
    return [vk, mods](user::ModalLoop&) { testkit::PressKey(vk, mods); };
}

RECT WindowRectOf(HWND hwnd)
{
    RECT rc {};
    ::GetWindowRect(hwnd, &rc);
    return rc;
}

} // namespace

TEST(ModalPage, ThePageGetsItsKeysAndEscapeCancelsTheDialog)
{
    // The steps below are built before any dialog exists, so they hold a reference to this pointer
    // and read it only when they run.
    CHolderDlg* current = nullptr;
    auto focusWords = [&](user::ModalLoop&) { ::SetFocus(current->m_page.Item(kWords)); };
    auto expectFocus = [&](int id) {
        return [&current, id](user::ModalLoop& loop) {
            // IDOK belongs to the dialog, while the other IDs passed here belong to the page, so
            // the lookup needs a different parent window.
            const HWND want = id == IDOK ? ::GetDlgItem(loop.Window(), IDOK) : current->m_page.Item(id);
            EXPECT_EQ(::GetFocus(), want) << "focus on " << id;
        };
    };
    // The expected list is copied into the step, since the parameter is gone by the time the step
    // runs.
    auto expectPressed = [&](std::vector<int> want) {
        return [&current, want](user::ModalLoop&) { EXPECT_EQ(current->m_page.pressed, want); };
    };
    // Each row is a script and the result DoModal must return. Without DS_CONTROL, Tab goes round
    // the page's four controls and Enter presses the page's default; with it, Tab can move on to
    // the dialog's buttons and Enter presses OK. Rows that leave out pageStyle get 0.
    const struct {
        const char* what;
        std::vector<testkit::ModalStep> steps;
        INT_PTR result;
        DWORD pageStyle = 0;
    } cases[] = {
        { "Enter in the page's edit presses the page's default button",
            { focusWords, Press(VK_RETURN), expectPressed({ kGo }), Press(VK_ESCAPE) }, IDCANCEL },
        { "Escape in the page cancels the dialog", { focusWords, Press(VK_ESCAPE) }, IDCANCEL },
        { "Tab cycles within the page",
            { focusWords, Press(VK_TAB), expectFocus(kChoices), Press(VK_TAB), expectFocus(kGo),
                Press(VK_TAB), expectFocus(kOther), Press(VK_TAB), expectFocus(kWords),
                Press(VK_TAB, testkit::Modifiers::Shift), expectFocus(kOther), Press(VK_ESCAPE) },
            IDCANCEL },
        { "a mnemonic presses the page's button",
            { focusWords, Press('T', testkit::Modifiers::Alt), expectPressed({ kOther }), Press(VK_ESCAPE) },
            IDCANCEL },
        { "typing reaches the page's edit once",
            { focusWords, [](user::ModalLoop&) { testkit::TypeText("ab"); },
                [&](user::ModalLoop&) {
                    char text[16] {};
                    ::GetWindowTextA(current->m_page.Item(kWords), text, sizeof text);
                    // An exact match, so a character that was dispatched twice would fail here.
                    EXPECT_STREQ(text, "ab");
                },
                Press(VK_ESCAPE) },
            IDCANCEL },
        { "Enter in a page without a default button goes to the dialog's",
            { focusWords, [&](user::ModalLoop&) { current->m_page.SetDefID(0); }, Press(VK_RETURN) }, IDOK },
        { "Tab on the dialog's own buttons moves once",
            { [](user::ModalLoop& loop) { ::SetFocus(::GetDlgItem(loop.Window(), IDCANCEL)); }, Press(VK_TAB),
                expectFocus(IDOK), Press(VK_ESCAPE) },
            IDCANCEL },
        { "a page in the dialog's navigation: Tab leaves it",
            { [&](user::ModalLoop&) { ::SetFocus(current->m_page.Item(kOther)); }, Press(VK_TAB),
                [](user::ModalLoop& loop) { EXPECT_EQ(::GetParent(::GetFocus()), loop.Window()); },
                Press(VK_ESCAPE) },
            IDCANCEL, DS_CONTROL },
        { "a page in the dialog's navigation: Enter presses the dialog's default",
            { focusWords, Press(VK_RETURN) }, IDOK, DS_CONTROL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so the page's list of presses starts empty.
        CHolderDlg dlg(nullptr, c.pageStyle);
        current = &dlg;
        testkit::ModalScript script;
        for (const auto& step : c.steps)
            script.Then(step);
        // The last key ends the dialog at once: a key that only hid the page would let this run.
        bool ranOn = false;
        // Queued after the key that should close the dialog, so it runs only if the loop is still
        // alive after that key.
        script.Then([&](user::ModalLoop&) { ranOn = true; });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_FALSE(ranOn);
        EXPECT_TRUE(script.Errors().empty());
    }
}

class ModalPlacement : public WindowTest {
protected:
    // The owner asks for position 300,200 and size 500 by 400, which puts its centre near 550,400.
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateEx(
            0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 500, 400, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The owner goes before the base class does its own clean-up.
        m_owner.DestroyWindow();
        WindowTest::TearDown();
    }
    CWnd m_owner;
};

TEST_F(ModalPlacement, DialogsNotPlacedByOnInitDialogAreCentredOverTheirOwner)
{
    const RECT owner = WindowRectOf(m_owner.m_hWnd);
    const RECT desktop { 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN) };
    const struct {
        const char* what;
        bool owned;
        std::optional<POINT> moveTo;
        RECT centreOn; // used when not moved
    } cases[] = {
        { "over its owner", true, std::nullopt, owner },
        { "without an owner, on the desktop", false, std::nullopt, desktop },
        { "moved by OnInitDialog: stays", true, POINT { 37, 41 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHolderDlg dlg(c.owned ? &m_owner : nullptr);
        // Set before DoModal, because OnInitDialog reads it during that call.
        dlg.m_moveTo = c.moveTo;
        RECT placed {};
        testkit::ModalScript script;
        // The rectangle is taken inside the loop because the window no longer exists once DoModal
        // has returned.
        script.Then([&](user::ModalLoop& loop) { placed = WindowRectOf(loop.Window()); }).Click(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        if (c.moveTo) {
            EXPECT_EQ(placed.left, c.moveTo->x);
            EXPECT_EQ(placed.top, c.moveTo->y);
        } else {
            // Left plus right is twice the centre, which avoids a division. The tolerance of 1
            // allows for an odd difference in size: centred over 300 to 800, a dialog 301 wide may
            // span 400 to 701, giving 1101 against 1100.
            EXPECT_NEAR(placed.left + placed.right, c.centreOn.left + c.centreOn.right, 1);
            EXPECT_NEAR(placed.top + placed.bottom, c.centreOn.top + c.centreOn.bottom, 1);
        }
    }
}
