// The view's window: the routing table, binding by subclassing without touching the window's
// user data, chains of subclasses, losing the window, detaching flows, and the caret that
// blinks on the view's timer by inversion.
#include "TestHost.h"
#include "WindowPixels.h"

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <testkit/PixelCanvas.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

using testhost::Flow;

namespace {

// Checks how a view binds to a real window by replacing its window procedure, and which messages
// then stop at the engine. The fixture makes a fresh popup whose own procedure is HostProc; a test
// attaches flows to a view, activates it and sends messages straight to the window. HostProc
// records what gets through to it in g_seen, so a message missing there was kept by the engine.
// The list is global, so it has to be cleared before the messages a test judges. The caret and
// drawing tests compare client pixels instead.
std::vector<UINT> g_seen; // what the window's own procedure received

// Records the message before handling it, so messages sent from inside the handling land in the
// list after the one that caused them.
LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    g_seen.push_back(msg);
    return testhost::WhiteWindowProc(window, msg, wParam, lParam);
}

bool Seen(UINT msg)
{
    for (UINT m : g_seen) {
        if (m == msg)
            return true;
    }
    return false;
}

// A later subclass, as another component might install over the engine's.
WNDPROC g_belowLater = nullptr;
// Forwards everything unchanged, so what a test observes comes from the procedures below.
// g_belowLater must be set before a message arrives; the test stores it in the statement that
// installs this procedure.
LRESULT CALLBACK LaterSubclass(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(g_belowLater, window, msg, wParam, lParam);
}

class HostWindow : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = "RichTextViewTest";
        // When several tests run in one process, the class already exists from the second test on
        // and this call fails; the first registration still serves.
        RegisterClassA(&wc);
        // A popup without a border has a client area of the full 300 by 200, the size of the
        // rectangles the caret and drawing tests pass to Resize.
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_window);
        // Windows sends WM_SETFOCUS only when the focus changes. Had the new popup kept the focus,
        // activating a view would produce no such message to check.
        SetFocus(nullptr); // activation gives it the focus
        testkit::PumpMessages();
        m_flow.AddParagraph("Some text to show");
        g_seen.clear();
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves. The views are locals of the test body and are
        // gone by now, while m_flow, a fixture member, outlives them.
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        testkit::PumpMessages();
    }
    // The ANSI call matches the ANSI class. For a window of the other character set Windows may
    // return a handle instead of the address, and the comparisons with HostProc and WndProc would
    // fail.
    WNDPROC Procedure() const { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_window, GWLP_WNDPROC)); }

    HWND m_window = nullptr;
    Flow m_flow;
};

// A view whose host answers 4 for WM_PAINT: the window paints and the engine follows.
class PaintFirstView : public testhost::View {
public:
    using testhost::View::View;
    WP_MSG_TYPE GetMsgType(HWND, UINT msg, WPARAM, LPARAM) override
    {
        return msg == WM_PAINT ? WP_MSG_PREVIOUS_THEN_ENGINE : WP_MSG_DEFAULT;
    }
};

} // namespace

TEST(ViewRouting, TheDefaultTableSendsEachMessageWhereItBelongs)
{
    struct Case {
        UINT msg;
        WP_MSG_TYPE type;
    };
    const Case cases[] = {
        { WM_KEYDOWN, WP_MSG_ENGINE },
        { WM_CHAR, WP_MSG_ENGINE },
        { WM_TIMER, WP_MSG_ENGINE },
        { WM_SETCURSOR, WP_MSG_ENGINE },
        { WM_DESTROYCLIPBOARD, WP_MSG_ENGINE },
        { DProcessor::FindReplaceMessage(), WP_MSG_ENGINE },
        { DProcessor::SpellMessage(), WP_MSG_ENGINE },
        { WM_SETFOCUS, WP_MSG_ENGINE_THEN_PREVIOUS },
        { WM_VSCROLL, WP_MSG_ENGINE_THEN_PREVIOUS },
        { WM_LBUTTONDOWN, WP_MSG_ENGINE_THEN_PREVIOUS },
        { WM_PAINT, WP_MSG_PREVIOUS },
        { WM_SIZE, WP_MSG_PREVIOUS },
        { WM_RBUTTONDOWN, WP_MSG_PREVIOUS },
        { WM_DESTROY, WP_MSG_PREVIOUS },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DProcessor::DefMsgType(nullptr, c.msg, 0, 0), c.type) << std::hex << c.msg;
    // Zero is WM_NULL, and two equal ids could not be told apart by the table.
    EXPECT_NE(DProcessor::FindReplaceMessage(), 0u);
    EXPECT_NE(DProcessor::FindReplaceMessage(), DProcessor::SpellMessage());
}

TEST_F(HostWindow, MessagesReachTheEngineTheWindowOrBoth)
{
    testhost::View view(m_window);
    view.AttachWord(&m_flow, 0, nullptr);
    ASSERT_EQ(view.Activate(), 1);
    EXPECT_EQ(Procedure(), &WndProc);
    EXPECT_TRUE(testkit::HasTimer(m_window, 1));
    EXPECT_TRUE(view.IsFocusGained());
    EXPECT_TRUE(Seen(WM_SETFOCUS)); // the engine, then the window

    g_seen.clear();
    EXPECT_EQ(SendMessageA(m_window, WM_TIMER, 7, 0), 0); // any timer is the caret's
    EXPECT_EQ(SendMessageA(m_window, WM_KEYDOWN, VK_RIGHT, 0), 0); // the caret's key
    EXPECT_EQ(SendMessageA(m_window, WM_KEYDOWN, VK_F1, 0), 1); // not the engine's: 1
    EXPECT_EQ(SendMessageA(m_window, WM_SIZE, 0, 0), 0);
    // The exact comparison also proves that the timer and both keys stopped at the engine: even
    // VK_F1, answered with 1 as not handled, is not passed on to the window.
    EXPECT_EQ(g_seen, std::vector<UINT> { WM_SIZE });
}

TEST_F(HostWindow, AHostTypeFourLetsTheWindowPaintAndKeepsItsResult)
{
    PaintFirstView view(m_window);
    view.AttachWord(&m_flow, 0, nullptr);
    ASSERT_EQ(view.Activate(), 1);
    g_seen.clear();
    InvalidateRect(m_window, nullptr, TRUE);
    // The 0 is what WhiteWindowProc returns for WM_PAINT. Its BeginPaint validates the update
    // region, so that region is already empty when the engine's turn comes.
    EXPECT_EQ(SendMessageA(m_window, WM_PAINT, 0, 0), 0);
    EXPECT_TRUE(Seen(WM_PAINT));
}

TEST_F(HostWindow, ActivationNeedsAWindowAndAFlow)
{
    testhost::View unbound;
    unbound.AttachWord(&m_flow, 0, nullptr);
    EXPECT_EQ(unbound.Activate(), 0);
    unbound.DetachWord(&m_flow);
    testhost::View empty(m_window);
    EXPECT_EQ(empty.Activate(), 0);
    // The refused activation must not have touched the window's procedure.
    EXPECT_EQ(Procedure(), &HostProc);
    EXPECT_EQ(empty.DisActivate(), 0);
}

TEST_F(HostWindow, TheBindingLeavesTheWindowsUserDataToTheHost)
{
    int hostObject = 0;
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&hostObject));
    {
        testhost::View view(m_window);
        view.AttachWord(&m_flow, 0, nullptr);
        ASSERT_EQ(view.Activate(), 1);
        EXPECT_EQ(GetWindowLongPtrA(m_window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&hostObject));
        // Destroyed while active: the window gets its own procedure back.
    }
    EXPECT_EQ(Procedure(), &HostProc);
    EXPECT_EQ(GetWindowLongPtrA(m_window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&hostObject));
    // An active view would have kept this timer message, so its arrival at HostProc shows that the
    // engine has let go.
    EXPECT_EQ(SendMessageA(m_window, WM_TIMER, 1, 0), 0);
    EXPECT_TRUE(Seen(WM_TIMER));
}

TEST_F(HostWindow, ASecondViewTakesOverAndGivesBackTheWindowsOwnProcedure)
{
    // Declared before the views, so it is destroyed after them.
    Flow other;
    testhost::View first(m_window);
    testhost::View second(m_window);
    first.AttachWord(&m_flow, 0, nullptr);
    second.AttachWord(&other, 0, nullptr);
    ASSERT_EQ(first.Activate(), 1);
    ASSERT_EQ(second.Activate(), 1);
    EXPECT_FALSE(first.IsActive());
    // The second view must hold the window's own procedure, not the WndProc it found installed by
    // the first; otherwise deactivating it would put the engine back instead of HostProc.
    EXPECT_EQ(second.GetWindowProc(), &HostProc);
    EXPECT_EQ(second.DisActivate(), 1);
    EXPECT_EQ(Procedure(), &HostProc);
    EXPECT_FALSE(testkit::HasTimer(m_window, 1));
}

TEST_F(HostWindow, ALaterSubclassKeepsItsPlaceAndTheEngineStaysAsAPassThrough)
{
    testhost::View view(m_window);
    view.AttachWord(&m_flow, 0, nullptr);
    ASSERT_EQ(view.Activate(), 1);
    g_belowLater = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclass)));
    ASSERT_EQ(g_belowLater, &WndProc);

    // LaterSubclass still calls WndProc through g_belowLater. Putting HostProc back on the window
    // now would cut that subclass out of the chain, so the engine's procedure has to stay below
    // it.
    EXPECT_EQ(view.DisActivate(), 1);
    EXPECT_EQ(Procedure(), &LaterSubclass);
    g_seen.clear();
    SendMessageA(m_window, WM_TIMER, 1, 0); // the engine lets it through now
    EXPECT_TRUE(Seen(WM_TIMER));

    // Activated again, the engine serves from where it stands in the chain.
    ASSERT_EQ(view.Activate(), 1);
    // Installing WndProc on top again would put it in the chain twice, with LaterSubclass leading
    // back to it.
    EXPECT_EQ(Procedure(), &LaterSubclass);
    g_seen.clear();
    SendMessageA(m_window, WM_TIMER, 1, 0);
    EXPECT_FALSE(Seen(WM_TIMER));
    view.DisActivate();
    DestroyWindow(m_window); // frees the pass-through (ASan: nothing leaks)
}

TEST_F(HostWindow, AWindowDestroyedUnderAnActiveViewLeavesItUnbound)
{
    testhost::View view(m_window);
    view.AttachWord(&m_flow, 0, nullptr);
    ASSERT_EQ(view.Activate(), 1);
    // DestroyWindow sends its destruction messages before it returns, so the view's state can be
    // checked without pumping.
    DestroyWindow(m_window);
    EXPECT_FALSE(view.IsActive());
    EXPECT_EQ(view.GetWindow(), nullptr);
    EXPECT_EQ(view.DisActivate(), 0);
}

TEST_F(HostWindow, DetachingTheMainFlowDeactivatesAndTheCurrentIndexFollows)
{
    Flow second;
    Flow third;
    testhost::View view(m_window);
    view.AttachWord(&m_flow, 0, nullptr);
    view.AttachWord(&second, 0, nullptr);
    view.AttachWord(&third, 0, nullptr);
    view.SetCurrentWordID(&third);
    // The third flow moves from index 2 to 1 when the second leaves, so the current index must
    // drop with it to keep naming the same flow.
    view.DetachWord(&second);
    EXPECT_EQ(view.GetCurrentWord(), &third);

    ASSERT_EQ(view.Activate(), 1);
    view.DetachWord(nullptr); // the main flow
    EXPECT_FALSE(view.IsActive());
    EXPECT_EQ(view.GetMainWord(), &third);
    // Detaching clears the link on the flow's side as well.
    EXPECT_EQ(m_flow.GetProcessorCount(), 0);
}

TEST_F(HostWindow, TheCaretBlinksOnTheTimerByInversion)
{
    testhost::View view(m_window);
    view.AttachWord(&m_flow, 0, nullptr);
    RECT area { 0, 0, 300, 200 };
    view.Resize(&area, 0);
    DPaint paint;
    paint.dc = view.GetDC();
    paint.metricsMode = WP_METRICS_LAZY;
    m_flow.GetWrapRect(&paint.wrapRect);
    paint.flow = &m_flow;
    // Lays the flow out by hand on the view's DC, so that the caret has a place and a height
    // before activation draws it.
    m_flow.GetUpdate()->Wrap(ACTION_FULL_LAYOUT, &paint, nullptr, 1, 0);
    view.ReleaseDC(paint.dc);
    m_flow.GetCaretPosition().GoToHead();
    ++m_flow.GetCaretPosition();
    ++m_flow.GetCaretPosition();

    InvalidateRect(m_window, nullptr, TRUE);
    // Sends WM_PAINT at once rather than leaving it queued. No view is active yet, so HostProc
    // paints plain white and the pixels read next hold neither text nor caret.
    UpdateWindow(m_window);
    const std::vector<uint32_t> blank = testhost::ClientPixels(m_window);
    ASSERT_EQ(view.Activate(), 1);
    ASSERT_TRUE(view.GetCaret().IsDrawn());
    EXPECT_GT(view.GetCaret().GetHeight(), 0);
    const std::vector<uint32_t> shown = testhost::ClientPixels(m_window);
    EXPECT_NE(shown, blank);

    // Inverting the same pixels twice restores them: white turns black on one tick and white again
    // on the next. Comparing whole client areas also shows that the caret was the sole thing
    // activation drew.
    SendMessageA(m_window, WM_TIMER, 1, 0);
    EXPECT_FALSE(view.GetCaret().IsDrawn());
    EXPECT_EQ(testhost::ClientPixels(m_window), blank);
    SendMessageA(m_window, WM_TIMER, 1, 0);
    EXPECT_EQ(testhost::ClientPixels(m_window), shown);

    // Losing the focus takes the caret off the screen, and the timer leaves it off.
    SendMessageA(m_window, WM_KILLFOCUS, 0, 0);
    // The caret was showing before the focus message. A tick that inverted regardless of focus
    // would bring it back after its removal.
    SendMessageA(m_window, WM_TIMER, 1, 0);
    EXPECT_EQ(testhost::ClientPixels(m_window), blank);
}

TEST_F(HostWindow, AViewPaintsItsFlowsWithItsOwnRecordsAndGivesThemBack)
{
    testhost::View other; // the flow's current view before and after
    testhost::View view(m_window);
    other.AttachWord(&m_flow, 0, nullptr);
    view.AttachWord(&m_flow, 0, nullptr);
    RECT area { 0, 0, 300, 200 };
    view.Resize(&area, 0);
    // Makes the other view current, so Draw has to switch the flow to its own records and then
    // restore this choice.
    m_flow.SetCurrentProcessorID(&other);
    ASSERT_EQ(m_flow.GetProcessor(m_flow.GetCurrentProcessorID()), &other);

    InvalidateRect(m_window, nullptr, TRUE);
    UpdateWindow(m_window);
    const std::vector<uint32_t> blank = testhost::ClientPixels(m_window);
    HDC dc = GetDC(m_window);
    // Draw takes its input in the form of a message: the DC travels in wParam and a pointer to the
    // area in lParam. The view is not activated here.
    MSG paint { m_window, WM_PAINT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&area), 0, {} };
    view.Draw(&paint);
    ReleaseDC(m_window, dc);
    EXPECT_NE(testhost::ClientPixels(m_window), blank);
    EXPECT_EQ(m_flow.GetProcessor(m_flow.GetCurrentProcessorID()), &other);
}
