// Message maps: dispatch by signature kind, commands and their ranges, notifications,
// reflection to the control that sent them, command-UI updates and OnCmdMsg queries.
#include "WindowFixtures.h"

namespace {

// Sends messages to a logging window and compares the text its handlers record, which shows both
// that the right entry was chosen and that the parameters were unpacked correctly. CLogWnd is the
// parent in these tests; CSelfButton is a child whose map takes back messages that Windows
// addresses to the parent. A message goes to the parent's window procedure first, then either to a
// handler in its map or on to the control that sent it. MessageMapTest creates the parent and
// empties its log before each test, so a log holds only what that test caused.
constexpr UINT kCmdOpen = 100;
constexpr UINT kCmdRangeFirst = 200;
constexpr UINT kCmdRangeLast = 209;
constexpr UINT kCmdNoHandler = 300;
constexpr UINT kButtonId = 10;
constexpr UINT kPlainButtonId = 11;
constexpr UINT kTabCode = 0xFFFFFDD9; // a negative WM_NOTIFY code: 16 bits must do

// Registered messages get their number from the system at run time, so this one cannot be a
// compile-time constant like the IDs above. The same string gives the same number for the whole
// session.
UINT RegisteredProbe()
{
    static const UINT message = ::RegisterWindowMessageA("ClasslibTestProbe");
    return message;
}
const UINT g_probeMessage = RegisteredProbe();

// Handlers write their unpacked arguments to log in call order. Several return or store a
// distinctive value, so a test can also check that the result travels back to the sender.
class CLogWnd : public CWnd {
public:
    CallLog log;
    BOOL openEnabled = TRUE;

    int OnCreate(LPCREATESTRUCT cs)
    {
        log.push_back(Describe("OnCreate", cs->cx, cs->cy));
        // The entry is logged before the base class runs, and the base class's answer is passed on
        // because a result of -1 from WM_CREATE would abort the creation.
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT nType, int cx, int cy) { log.push_back(Describe("OnSize", nType, cx, cy)); }
    void OnLButtonDown(UINT nFlags, CPoint point)
    {
        log.push_back(Describe("OnLButtonDown", nFlags, point.x, point.y));
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        log.push_back(Describe("OnKeyDown", nChar, nRepCnt, nFlags));
    }
    void OnTimer(UINT_PTR nIDEvent) { log.push_back(Describe("OnTimer", static_cast<long long>(nIDEvent))); }
    void OnShowWindow(BOOL bShow, UINT nStatus) { log.push_back(Describe("OnShowWindow", bShow, nStatus)); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        // Only the presence of the wrapper goes into the log, since a pointer value would differ
        // between runs. The handle is kept apart in scrolledBy, so the check does not depend on
        // how long the wrapper lives.
        log.push_back(Describe("OnHScroll", nSBCode, nPos, pScrollBar != nullptr));
        scrolledBy = pScrollBar ? pScrollBar->m_hWnd : nullptr;
    }
    HWND scrolledBy = nullptr;
    LRESULT OnApp(WPARAM wParam, LPARAM lParam)
    {
        log.push_back(Describe("OnApp", static_cast<long long>(wParam), lParam));
        return 42;
    }
    LRESULT OnProbe(WPARAM wParam, LPARAM)
    {
        log.push_back(Describe("OnProbe", static_cast<long long>(wParam)));
        return 7;
    }
    void OnOpen() { log.push_back("OnOpen"); }
    void OnRange(UINT nID) { log.push_back(Describe("OnRange", nID)); }
    void OnButton() { log.push_back("OnButton"); }
    void OnPlainButton() { log.push_back("OnPlainButton"); }
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult)
    {
        log.push_back(Describe("OnTabChange", static_cast<long long>(pNMHDR->idFrom)));
        *pResult = 5;
    }
    // Runs for each update of kCmdOpen, so changing openEnabled has no effect on a control until
    // the next update pass.
    void OnUpdateOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(openEnabled); }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        log.push_back(Describe("OnCtlColor", nCtlColor));
        // The base class call is what hands the colour message on to the control. Returning a
        // brush here directly would bypass CSelfButton::CtlColor.
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }

    DECLARE_MESSAGE_MAP()
};

// A handler is reached only through its entry here. kButtonId has a click entry although the
// reflecting button uses that ID, so a click that wrongly got through to the parent would show up
// as "OnButton" in the log.
BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_WM_HSCROLL()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_APP + 1, OnApp)
    ON_REGISTERED_MESSAGE(g_probeMessage, OnProbe)
    ON_COMMAND(kCmdOpen, OnOpen)
    ON_UPDATE_COMMAND_UI(kCmdOpen, OnUpdateOpen)
    ON_COMMAND_RANGE(kCmdRangeFirst, kCmdRangeLast, OnRange)
    ON_BN_CLICKED(kButtonId, OnButton)
    ON_BN_CLICKED(kPlainButtonId, OnPlainButton)
    ON_NOTIFY(kTabCode, kButtonId, OnTabChange)
END_MESSAGE_MAP()

// A button that handles its own clicks and colours; the parent never sees them.
class CSelfButton : public CButton {
public:
    CallLog log;
    CBrush brush { RGB(1, 2, 3) };

    void OnClicked() { log.push_back("OnClicked"); }
    HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        log.push_back(Describe("CtlColor", nCtlColor));
        // The button keeps ownership of the brush and only its handle is returned, so the brush
        // has to stay a member that outlives the painting.
        return brush;
    }
    // A virtual override rather than a map entry: WM_DRAWITEM arrives at the parent, which calls
    // this on the control it concerns.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        log.push_back(Describe("DrawItem", lpDrawItemStruct->itemID));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class MessageMapTest : public WindowTest {
protected:
    void SetUp() override
    {
        CreateTopLevel(m_wnd);
        // Creating the window already logs OnCreate, so the log is emptied to let tests compare it
        // as a whole.
        m_wnd.log.clear();
    }
    CLogWnd m_wnd;
};

TEST_F(MessageMapTest, UnpacksEachSignatureKind)
{
    // Describe always prints three numbers and fills the missing ones with 0, hence
    // "OnTimer(77,0,0)". The mouse row needs sign extension, since -5 travels as the word 0xFFFB.
    // The key row splits lParam into a repeat count of 3 and flags of 0x1E, which is 30. Handled
    // commands answer 1.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT want;
        const char* logged;
    } cases[] = {
        { WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), 0, "OnSize(2,640,480)" },
        { WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7), 0, "OnLButtonDown(1,-5,7)" },
        { WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E), 0, "OnKeyDown(65,3,30)" },
        { WM_TIMER, 77, 0, 0, "OnTimer(77,0,0)" },
        { WM_SHOWWINDOW, TRUE, 0, 0, "OnShowWindow(1,0,0)" },
        { WM_APP + 1, 9, -3, 42, "OnApp(9,-3,0)" },
        { g_probeMessage, 4, 0, 7, "OnProbe(4,0,0)" },
        { WM_COMMAND, MAKEWPARAM(kCmdOpen, 0), 0, 1, "OnOpen" },
        { WM_COMMAND, MAKEWPARAM(kCmdRangeFirst + 3, 0), 0, 1, "OnRange(203,0,0)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        m_wnd.log.clear();
        EXPECT_EQ(m_wnd.SendMessage(c.message, c.wParam, c.lParam), c.want);
        // Asserts exactly one entry, which rules out a second handler and also guards the index on
        // the next line.
        ASSERT_EQ(m_wnd.log.size(), 1u);
        EXPECT_EQ(m_wnd.log[0], c.logged);
    }
}

TEST_F(MessageMapTest, CreateRunsThroughTheMapBeforeCreateExReturns)
{
    CLogWnd wnd;
    CreateTopLevel(wnd);
    ASSERT_FALSE(wnd.log.empty());
    // WM_CREATE is sent while the window is still being created, so the object must be tied to its
    // handle before the creation call returns; otherwise this entry would be missing.
    EXPECT_EQ(wnd.log[0], "OnCreate(300,200,0)");
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
}

TEST_F(MessageMapTest, UnmappedMessagesAndCommandsFallThrough)
{
    // An unhandled command answers 0, where a handled one answers 1.
    EXPECT_EQ(m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kCmdNoHandler, 0)), 0);
    EXPECT_EQ(m_wnd.SendMessage(WM_APP + 2, 1, 2), 0);
    EXPECT_TRUE(m_wnd.log.empty());
}

TEST_F(MessageMapTest, NotificationsReachTheParentUnlessTheControlReflectsThem)
{
    CSelfButton self;
    // Uses the ID for which the parent also has a click handler, so the test shows that reflection
    // comes first.
    ASSERT_TRUE(self.Create("Self", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &m_wnd, kButtonId));
    CButton plain;
    ASSERT_TRUE(
        plain.Create("Plain", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 50, 50), &m_wnd, kPlainButtonId));

    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(self.m_hWnd));
    m_wnd.SendMessage(
        WM_COMMAND, MAKEWPARAM(kPlainButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(plain.m_hWnd));
    // Both logs are compared as a whole: the reflected click must not appear at the parent, and
    // the plain one must appear there exactly once.
    EXPECT_EQ(self.log, CallLog { "OnClicked" });
    EXPECT_EQ(m_wnd.log, CallLog { "OnPlainButton" });

    // The parent's colour handler runs and its default hands the message to the control.
    HDC hdc = ::GetDC(self.m_hWnd);
    const LRESULT brush = m_wnd.SendMessage(
        WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(self.m_hWnd));
    ::ReleaseDC(self.m_hWnd, hdc);
    // The brush came from the child's handler, so the result has passed back through the parent's
    // OnCtlColor unchanged.
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(static_cast<HBRUSH>(self.brush)));
    EXPECT_EQ(self.log.back(), Describe("CtlColor", CTLCOLOR_BTN));
    EXPECT_EQ(m_wnd.log.back(), Describe("OnCtlColor", CTLCOLOR_BTN));

    // The message is sent by hand, so the button needs no owner-draw style. The itemID of 3 is an
    // arbitrary value that can be recognised again in the log.
    DRAWITEMSTRUCT dis {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = kButtonId;
    dis.itemID = 3;
    dis.hwndItem = self.m_hWnd;
    EXPECT_EQ(m_wnd.SendMessage(WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&dis)), TRUE);
    EXPECT_EQ(self.log.back(), Describe("DrawItem", 3));
}

TEST_F(MessageMapTest, ScrollMessagesNameTheControlAsAScrollBar)
{
    CButton plain; // any control may send them, a trackbar as much as a scroll bar
    ASSERT_TRUE(plain.Create("Plain", WS_VISIBLE, CRect(0, 0, 50, 20), &m_wnd, kPlainButtonId));
    // Made directly through the API, so no C++ object belongs to this handle, while the button
    // above already has one of another class. OnHScroll must receive a usable scroll bar pointer
    // for both.
    HWND hRaw = ::CreateWindowExA(
        0, WC_SCROLLBARA, nullptr, WS_CHILD, 0, 30, 100, 16, m_wnd.m_hWnd, nullptr, nullptr, nullptr);
    for (HWND hControl : { plain.m_hWnd, hRaw }) {
        m_wnd.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), reinterpret_cast<LPARAM>(hControl));
        EXPECT_EQ(m_wnd.scrolledBy, hControl);
    }
    // A zero lParam means the window's own scroll bar, so the handler gets a null pointer and the
    // third logged number is 0.
    m_wnd.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(m_wnd.log.back(), Describe("OnHScroll", SB_LINEDOWN, 0, 0));
    ::DestroyWindow(hRaw);
}

TEST_F(MessageMapTest, NotifyCodesMatchOnTheirLowWord)
{
    NMHDR hdr { nullptr, kButtonId, kTabCode };
    // The 5 is what OnTabChange stored through pResult, so the notification's result reaches the
    // sender.
    EXPECT_EQ(m_wnd.SendMessage(WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&hdr)), 5);
    EXPECT_EQ(m_wnd.log, CallLog { Describe("OnTabChange", kButtonId) });
}

TEST_F(MessageMapTest, CommandUiUpdatesAndHandlerQueries)
{
    AFX_CMDHANDLERINFO info {};
    // Passing a handler info structure turns the call into a question: it fills in the target and
    // answers whether a handler exists.
    EXPECT_TRUE(m_wnd.OnCmdMsg(kCmdOpen, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &m_wnd);
    EXPECT_TRUE(m_wnd.log.empty()); // a query calls nothing
    EXPECT_FALSE(m_wnd.OnCmdMsg(kCmdNoHandler, CN_COMMAND, nullptr, &info));

    // Buttons named after commands: enabled by their update handler, else by whether a
    // command handler exists.
    CButton open, range, orphan;
    ASSERT_TRUE(open.Create("Open", WS_VISIBLE, CRect(0, 0, 40, 20), &m_wnd, kCmdOpen));
    ASSERT_TRUE(range.Create("Range", WS_VISIBLE, CRect(0, 20, 40, 40), &m_wnd, kCmdRangeFirst));
    ASSERT_TRUE(orphan.Create("Orphan", WS_VISIBLE, CRect(0, 40, 40, 60), &m_wnd, kCmdNoHandler));
    m_wnd.openEnabled = FALSE;
    // TRUE also disables controls whose command has no handler. The first button follows
    // openEnabled, the second stays enabled because 200 lies within 200 to 209, and the third is
    // disabled because nothing handles 300.
    m_wnd.UpdateDialogControls(&m_wnd, TRUE);
    EXPECT_FALSE(open.IsWindowEnabled());
    EXPECT_TRUE(range.IsWindowEnabled());
    EXPECT_FALSE(orphan.IsWindowEnabled());
    m_wnd.openEnabled = TRUE;
    m_wnd.UpdateDialogControls(&m_wnd, TRUE);
    EXPECT_TRUE(open.IsWindowEnabled());

    CCmdUI state;
    state.m_nID = kCmdNoHandler;
    // With no update handler to find, the answer is FALSE, and the flag shows that nobody set an
    // enabled state.
    EXPECT_FALSE(state.DoUpdate(&m_wnd, FALSE));
    EXPECT_FALSE(state.m_bEnableChanged);
}

} // namespace
