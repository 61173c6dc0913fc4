// Property sheets through the class library: the notifications each page sees and in what
// order, data exchange per page, validation that keeps a page or the sheet up, Apply enabled
// by changes, and the picture of a sheet of three pages.
#include "DialogTemplate.h"
#include "WindowFixtures.h"

#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

// Drives CPropertySheet through real modal runs. Each test queues its steps in a
// testkit::ModalScript before calling DoModal, because DoModal returns only once the sheet has
// closed; checks on the live sheet therefore sit inside the queued steps, and checks on the
// outcome follow the call. The pages write their notifications into one shared CallLog, so the
// order across pages can be compared as well as the order within one. Switching pages, OK, Cancel
// and Apply are what set the notifications and the data exchange going.
enum : WORD { kValueEdit = 300, kNoteEdit, kCheck };

// A page with a number (0..100) exchanged with its edit; it logs every notification it answers.
class CLoggedPage : public CPropertyPage {
public:
    CLoggedPage(std::string name, CallLog& log, int value = 10)
        : CPropertyPage(0U)
        , m_name(std::move(name))
        , m_log(log)
        , m_value(value)
    {
        m_template.Item(0x82, SS_LEFT, 7, 9, 50, 9, 0xFFFF, "&Value:")
            .Item(0x81, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 60, 7, 60, 12, kValueEdit)
            .Item(0x82, SS_LEFT, 7, 27, 50, 9, 0xFFFF, "&Note:")
            .Item(0x81, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 60, 25, 120, 12, kNoteEdit)
            .Item(0x80, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 45, 120, 10, kCheck, "&Keep a copy");
        // The base constructor got no template id, so this flag makes the page build from the
        // template in memory that pResource points to. That template is a member and lives as long
        // as the page.
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_template.Get();
    }

    BOOL OnInitDialog() override
    {
        m_log.push_back(m_name + ":init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        m_log.push_back(m_name + ":setactive");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        m_log.push_back(m_name + ":killactive");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        m_log.push_back(m_name + ":apply");
        // The call is logged before the decision, so a refusal still shows in the log. With
        // m_acceptApply false the base class is not reached.
        return m_acceptApply && CPropertyPage::OnApply();
    }
    void OnReset() override { m_log.push_back(m_name + ":reset"); }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The range check takes m_value, so it must come after DDX_Text, which fills m_value from
        // the edit when saving.
        DDX_Text(pDX, kValueEdit, m_value);
        DDV_MinMaxInt(pDX, m_value, 0, 100);
    }

    // Changes only the control, as typing would; m_value keeps its old number until the page's
    // data is next saved.
    void SetValueText(const char* text) { ::SetDlgItemTextA(m_hWnd, kValueEdit, text); }
    // Reads the number as signed and asks for no success flag, so text that is not a number gives
    // 0.
    int ValueShown() const { return static_cast<int>(::GetDlgItemInt(m_hWnd, kValueEdit, nullptr, TRUE)); }

    std::string m_name;
    CallLog& m_log;
    int m_value;
    bool m_acceptApply = true;

private:
    // Initialised from m_name, so it has to stay declared after it.
    TestTemplate m_template { WS_CHILD | WS_CAPTION, 190, 90, m_name };
};

// A sheet of three pages named A, B and C.
struct ThreePages {
    // Declared first because the pages hold a reference to it: it is built before them and
    // destroyed after them. The sheet comes last for the same reason, since it is given pointers
    // to the pages.
    CallLog log;
    CLoggedPage a { "A", log }, b { "B", log, 20 }, c { "C", log, 30 };
    CPropertySheet sheet { "Settings" };
    ThreePages()
    {
        // The order of adding gives the indexes the tests use: A is 0, B is 1, C is 2.
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        sheet.AddPage(&c);
    }
    HWND Button(int id) const { return ::GetDlgItem(sheet.m_hWnd, id); }
};

testkit::ModalStep Do(std::function<void()> action)
{
    // Adapts a plain action to a script step by dropping the loop argument. Actions run later,
    // inside DoModal, so whatever they capture by reference must still exist then.
    return [action = std::move(action)](user::ModalLoop&) { action(); };
}

// The message box a failed validation shows, closed; its text kept.
testkit::ModalStep Dismiss(std::string& text)
{
    // Holds a reference, so the caller's string must outlive the script's run. The text is read
    // before End closes the box.
    return [&text](user::ModalLoop& loop) {
        text = loop.Text();
        loop.End(IDOK);
    };
}

// Gives a control's rectangle in its parent's client coordinates. Mapping two points converts both
// corners from screen coordinates, so results from two sheets compare equal wherever each sheet
// stood on the screen.
RECT ClientRectOf(HWND child)
{
    RECT rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace

TEST(PropertySheets, PagesHearTheirNotificationsInOrderAndOnlyShownPagesApply)
{
    ThreePages s;
    testkit::ModalScript script;
    script.Then(Do([&] { EXPECT_TRUE(s.sheet.SetActivePage(1)); })).Click(IDOK);
    EXPECT_EQ(s.sheet.DoModal(), IDOK);
    // Leaving A comes before B is created. OK first takes the active state from B, the shown page,
    // and then asks the pages in index order. C was never shown, so it has no entry.
    const CallLog expected { "A:init", "A:setactive", "A:killactive", "B:init", "B:setactive", "B:killactive",
        "A:apply", "B:apply" };
    EXPECT_EQ(s.log, expected);
    EXPECT_EQ(s.c.m_hWnd, nullptr);
    EXPECT_EQ(s.sheet.m_hWnd, nullptr);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(PropertySheets, EachPageExchangesItsOwnDataWhenLeftAndShownAgain)
{
    ThreePages s;
    // Called before DoModal, this picks the page the sheet opens on, so B is created first and A
    // only when the script turns to it.
    s.sheet.SetActivePage(1);
    testkit::ModalScript script;
    script.Then(Do([&] {
        EXPECT_EQ(s.sheet.GetActiveIndex(), 1);
        EXPECT_EQ(s.b.ValueShown(), 20);
        s.b.SetValueText("42");
        EXPECT_TRUE(s.sheet.SetActivePage(&s.a));
        EXPECT_EQ(s.b.m_value, 42); // saved when left
        EXPECT_EQ(s.a.m_value, 10);
        // Set while B is hidden. The edit still holds 42, so seeing 7 later proves that showing
        // the page copies the member out again.
        s.b.m_value = 7;
        EXPECT_TRUE(s.sheet.SetActivePage(1));
        EXPECT_EQ(s.b.ValueShown(), 7); // filled again when shown again
        EXPECT_EQ(s.sheet.GetActivePage(), &s.b);
    }));
    script.Click(IDCANCEL);
    EXPECT_EQ(s.sheet.DoModal(), IDCANCEL);
    // Cancel resets the created pages in index order, not in the order they were first shown: B
    // was created before A, yet its reset comes last.
    EXPECT_EQ(s.log.back(), "B:reset");
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "A:reset"), 1);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "C:init"), 0);
}

TEST(PropertySheets, InvalidDataKeepTheirPageAndTheSheetUntilMended)
{
    ThreePages s;
    std::string firstMessage, secondMessage;
    testkit::ModalScript script;
    script.Then(Do([&] {
        s.a.SetValueText("150");
        // 150 is above the limit of 100, so leaving A fails and C is not even created. The message
        // box opens within this call, and the call returns only after the next step, Dismiss, has
        // closed it.
        EXPECT_FALSE(s.sheet.SetActivePage(2));
        EXPECT_EQ(s.sheet.GetActiveIndex(), 0);
        EXPECT_EQ(s.c.m_hWnd, nullptr);
    }));
    script.Then(Dismiss(firstMessage));
    // The edit still holds 150, so OK meets the same refusal and a second box, which needs its own
    // Dismiss before the script can go on.
    script.Click(IDOK).Then(Dismiss(secondMessage));
    script.Then(Do([&] {
        EXPECT_NE(s.sheet.m_hWnd, nullptr); // OK was refused
        s.a.SetValueText("55");
    }));
    script.Click(IDOK);
    EXPECT_EQ(s.sheet.DoModal(), IDOK);
    EXPECT_EQ(firstMessage, "Please enter an integer between 0 and 100.");
    EXPECT_EQ(secondMessage, firstMessage);
    EXPECT_EQ(s.a.m_value, 55);
}

TEST(PropertySheets, APageThatRefusesToApplyKeepsTheSheetOnTheShownPage)
{
    ThreePages s;
    // A refuses although B is the page on show, which tells apart going back to the refusing page
    // and staying where the user was.
    s.a.m_acceptApply = false;
    testkit::ModalScript script;
    script.Then(Do([&] { s.sheet.SetActivePage(1); })).Click(IDOK);
    script.Then(Do([&] {
        EXPECT_EQ(s.sheet.GetActiveIndex(), 1);
        // Lets the second OK through. A is asked twice in all, B only in this round.
        s.a.m_acceptApply = true;
    }));
    script.Click(IDOK);
    EXPECT_EQ(s.sheet.DoModal(), IDOK);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "B:apply"), 1); // after A refused, B was not asked
}

TEST(PropertySheets, ApplyFollowsTheChangedPagesAndSavesWithoutClosing)
{
    ThreePages s;
    testkit::ModalScript script;
    script.Then(Do([&] {
        const HWND apply = s.Button(ID_APPLY_NOW);
        EXPECT_TRUE(::IsWindowVisible(apply));
        EXPECT_FALSE(::IsWindowEnabled(apply));
        s.a.SetModified();
        EXPECT_TRUE(::IsWindowEnabled(apply));
        // B has to be shown first so that both pages exist when their changed marks are set and
        // cleared.
        s.sheet.SetActivePage(1);
        s.b.SetModified();
        s.a.SetModified(FALSE);
        EXPECT_TRUE(::IsWindowEnabled(apply)); // B still changed
        s.b.SetModified(FALSE);
        EXPECT_FALSE(::IsWindowEnabled(apply));
        s.b.SetModified();
        s.b.SetValueText("64");
        // Drops the entries from opening and switching, leaving only what the Apply click causes.
        s.log.clear();
    }));
    script.Click(ID_APPLY_NOW);
    script.Then(Do([&] {
        // Apply runs the same killactive and apply round as OK, then activates the page again
        // because the sheet stays open.
        const CallLog expected { "B:killactive", "A:apply", "B:apply", "B:setactive" };
        EXPECT_EQ(s.log, expected);
        EXPECT_EQ(s.b.m_value, 64);
        EXPECT_FALSE(::IsWindowEnabled(s.Button(ID_APPLY_NOW)));
    }));
    script.Click(IDCANCEL);
    EXPECT_EQ(s.sheet.DoModal(), IDOK); // Apply saved before the Cancel
}

TEST(PropertySheets, WithoutApplyNowOkAndCancelTakeItsPlace)
{
    // Filled by the two passes of the loop, the first with Apply and the second without, and
    // compared afterwards.
    RECT applyPlace {}, cancelPlace {};
    for (const bool noApply : { false, true }) {
        SCOPED_TRACE(noApply);
        ThreePages s;
        if (noApply)
            s.sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
        testkit::ModalScript script;
        script.Then(Do([&] {
            EXPECT_EQ(::IsWindowVisible(s.Button(ID_APPLY_NOW)) != FALSE, !noApply);
            (noApply ? cancelPlace : applyPlace) = ClientRectOf(s.Button(noApply ? IDCANCEL : ID_APPLY_NOW));
        }));
        script.Click(IDCANCEL);
        EXPECT_EQ(s.sheet.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(cancelPlace.right, applyPlace.right);
    EXPECT_EQ(cancelPlace.top, applyPlace.top);
}

namespace {

// A sheet whose initialisation is its own before and after the platform's.
class CInitSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    // The base call is what creates the first page, so the page's handle is noted on either side
    // of it. The title is set after it, when the platform's own set-up is done.
    BOOL OnInitDialog() override
    {
        pageBefore = GetPage(0)->m_hWnd;
        const BOOL result = CPropertySheet::OnInitDialog();
        pageAfter = GetPage(0)->m_hWnd;
        SetTitle("Renamed");
        return result;
    }
    // Starts as a handle that is not null, so finding null later proves that OnInitDialog ran and
    // saw no page window.
    HWND pageBefore = reinterpret_cast<HWND>(1);
    HWND pageAfter = nullptr;
};

} // namespace

TEST(PropertySheets, ADerivedSheetInitialisesAroundThePlatformsPages)
{
    CallLog log;
    CLoggedPage page("A", log);
    CInitSheet sheet("Sheet");
    sheet.AddPage(&page);
    char title[32] {};
    testkit::ModalScript script;
    // The title is copied while the sheet is up, as its window is gone once DoModal returns.
    script.Then(Do([&] { ::GetWindowTextA(sheet.m_hWnd, title, sizeof title); })).Click(IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.pageBefore, nullptr);
    EXPECT_NE(sheet.pageAfter, nullptr);
    EXPECT_STREQ(title, "Renamed");
}

TEST(PropertySheets, ASheetWithoutPagesIsNotMade)
{
    // No script is queued: the call has to fail by itself, with -1 and not a button id.
    CPropertySheet sheet("Empty");
    EXPECT_EQ(sheet.DoModal(), -1);
}

TEST(PropertySheets, Screenshot)
{
    ThreePages s;
    for (auto [page, title] : { std::pair { &s.a, "General" }, { &s.b, "Layout" }, { &s.c, "Advanced" } }) {
        // Without this flag pszTitle is ignored and the tab takes its caption from the template,
        // here the page's letter.
        page->m_psp.dwFlags |= PSP_USETITLE;
        page->m_psp.pszTitle = title;
    }
    std::filesystem::create_directories(PRAVANE_SCREENSHOT_DIR);
    testkit::ModalScript script;
    script.Then(Do([&] {
        // Enables Apply for the picture; the pump then lets pending painting finish before the
        // window is captured.
        s.a.SetModified();
        testkit::PumpMessages();
        EXPECT_TRUE(testkit::SaveScreenshot(s.sheet.m_hWnd, PRAVANE_SCREENSHOT_DIR "/property-sheet.png"));
    }));
    script.Click(IDCANCEL);
    EXPECT_EQ(s.sheet.DoModal(), IDCANCEL);
}
