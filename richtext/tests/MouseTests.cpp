// The mouse in a view's window, driven through the input queue: a click places the caret, a
// drag selects, a double-click selects a word, and a selection dragged and dropped within one
// flow or into another view's flow moves as one undoable action.
#include "TestHost.h"
#include "WindowPixels.h"

#include <jvword32/DContext.h>
#include <jvword32/DDragDrop.h>
#include <jvword32/DMouse.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>

#include <testkit/Clock.h>
#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testhost::Flow;
using testhost::Text;
using testkit::MouseButton;

namespace {

// A window with an active view over a flow of one paragraph.
struct Pane {
    Pane(int top, const char* text, int scrollMode = 0)
    {
        WNDCLASSA wc {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = testhost::WhiteWindowProc;
        wc.lpszClassName = "RichTextMouseTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, top, 300, 120, nullptr,
            nullptr, nullptr, nullptr);
        flow.AddParagraph(text);
        view = std::make_unique<testhost::View>(window);
        view->AttachWord(&flow, scrollMode, nullptr);
        RECT area { 0, 0, 300, 120 };
        view->Resize(&area, 0);
        view->Activate();
        view->Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 0);
        testkit::PumpMessages();
    }
    ~Pane()
    {
        view.reset();
        DestroyWindow(window);
        testkit::PumpMessages();
    }

    // The place `k` characters into the paragraph's text.
    DPoint At(int k)
    {
        DPoint p = flow.GetCaretPosition();
        p.GoToHead();
        p += k + 1;
        return p;
    }
    // A screen point on the place `k` characters into the text, inside its line.
    POINT ScreenAt(int k)
    {
        POINT p {};
        At(k).ToXY(&p, WP_METRICS_LAZY, nullptr);
        return testkit::ClientPoint(window, p.x, p.y + 3);
    }
    // Characters from the head to the caret, less the paragraph mark.
    int CaretAt()
    {
        DPoint head = flow.GetCaretPosition();
        head.GoToHead();
        return head.GetDistanceC(flow.GetCaretPosition()) - 1;
    }
    // The selected range as [first, last) in characters into the text, or {-1, -1}.
    std::pair<int, int> Selected()
    {
        DSelect& select = flow.GetSelect();
        if (!select.IsSelected() || !select.Normalize())
            return { -1, -1 };
        DPoint head = flow.GetCaretPosition();
        head.GoToHead();
        return { head.GetDistanceC(*select.GetFirstPoint()) - 1,
            head.GetDistanceC(*select.GetLastPoint()) - 1 };
    }
    // The flow's text, '|' for each paragraph mark after the first.
    std::string Content()
    {
        std::string out;
        DContext* tree = flow.GetContext();
        bool first = true;
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            DPiece* piece = tree->GetAt(n);
            if (IsPieceKind(piece->GetType(), PIECE_CLOSING))
                continue;
            if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH)) {
                if (!first)
                    out += '|';
                first = false;
            } else if (auto* run = dynamic_cast<Text*>(piece)) {
                out += run->GetString() ? run->GetString() : "";
            }
        }
        return out;
    }

    HWND window = nullptr;
    Flow flow;
    std::unique_ptr<testhost::View> view;
};

// Mouse gestures through the input queue. Time stands still but between gestures, which lie
// further apart than a double-click.
class MouseInput : public testing::Test {
protected:
    void Press(POINT at, testkit::Modifiers keys = testkit::Modifiers::None)
    {
        m_clock.Advance(1000);
        testkit::MouseMove(at, keys);
        testkit::MouseDown(MouseButton::Left, at, keys);
        testkit::PumpMessages();
    }
    void MoveTo(POINT at, testkit::Modifiers keys = testkit::Modifiers::None)
    {
        testkit::MouseMove(at, keys);
        testkit::PumpMessages();
    }
    void Release(POINT at, testkit::Modifiers keys = testkit::Modifiers::None)
    {
        testkit::MouseUp(MouseButton::Left, at, keys);
        testkit::PumpMessages();
    }
    void DoubleClick(POINT at)
    {
        m_clock.Advance(1000);
        testkit::MouseMove(at);
        testkit::Click(MouseButton::Left, at);
        testkit::Click(MouseButton::Left, at);
        testkit::PumpMessages();
    }
    // Presses inside the selection at `from`, drags out of the no-drag rectangle and releases
    // at `to`.
    void DragSelection(Pane& source, int from, POINT to, testkit::Modifiers keys = testkit::Modifiers::None)
    {
        Press(source.ScreenAt(from), keys);
        POINT away = source.ScreenAt(from);
        away.y += 40;
        MoveTo(away, keys);
        MoveTo(to, keys);
        Release(to, keys);
    }

private:
    testkit::VirtualClock m_clock;
};

//                          0123456789012345678
constexpr char kText[] = "hello world again";

} // namespace

TEST_F(MouseInput, AClickPutsTheCaretWhereThePointLeadsAndLeavesNoSelection)
{
    Pane pane(10, kText);
    for (int k : { 0, 3, 6, 11, 17 }) {
        Press(pane.ScreenAt(k));
        Release(pane.ScreenAt(k));
        EXPECT_EQ(pane.CaretAt(), k);
        EXPECT_FALSE(pane.flow.GetSelect().IsSelected());
        EXPECT_EQ(DMouse::Library().GetState(), DMouse::kNone);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(MouseInput, DraggingSelectsFromThePressToTheMouseEitherWay)
{
    Pane pane(10, kText);
    Press(pane.ScreenAt(2));
    EXPECT_EQ(GetCapture(), pane.window);
    MoveTo(pane.ScreenAt(5));
    MoveTo(pane.ScreenAt(9));
    Release(pane.ScreenAt(9));
    EXPECT_EQ(pane.Selected(), std::make_pair(2, 9));
    EXPECT_EQ(pane.CaretAt(), 9);
    EXPECT_EQ(GetCapture(), nullptr);

    // Backwards, the press stays the fixed end.
    Press(pane.ScreenAt(14));
    MoveTo(pane.ScreenAt(16));
    MoveTo(pane.ScreenAt(12));
    Release(pane.ScreenAt(12));
    EXPECT_EQ(pane.Selected(), std::make_pair(12, 14));
    EXPECT_EQ(pane.CaretAt(), 12);
}

TEST_F(MouseInput, LosingTheCaptureEndsTheGestureAndTheNextPressCapturesAgain)
{
    Pane pane(10, kText);
    Pane other(200, "xyz");
    Press(pane.ScreenAt(2));
    ASSERT_EQ(GetCapture(), pane.window);
    SetCapture(other.window); // another window takes the mouse
    EXPECT_EQ(DMouse::Library().GetState(), DMouse::kNone);
    ReleaseCapture();
    Press(pane.ScreenAt(3));
    EXPECT_EQ(GetCapture(), pane.window);
    Release(pane.ScreenAt(3));
    EXPECT_EQ(pane.CaretAt(), 3);
}

TEST_F(MouseInput, TheMouseNearTheEdgesDuringADragSetsTheCaretsScrollBits)
{
    Pane pane(10, kText, 1);
    RECT client {}; // the scroll bars take their part of the window
    GetClientRect(pane.window, &client);
    const LONG right = client.right;
    const LONG bottom = client.bottom;
    struct Case {
        POINT client;
        int bits;
    };
    const Case cases[] = {
        { { 150, 60 }, 0 }, { { 8, 60 }, 1 }, // the strips are 8 pixels wide, their bounds included
        { { 9, 60 }, 0 }, { { right - 8, 60 }, 2 }, { { right - 9, 60 }, 0 }, { { 150, 0 }, 4 },
        { { 150, bottom - 8 }, 8 }, { { 3, 4 }, 5 }, { { -3, 60 }, 0 }, // outside the window
    };
    Press(pane.ScreenAt(2));
    for (const Case& c : cases) {
        MoveTo(testkit::ClientPoint(pane.window, c.client.x, c.client.y));
        EXPECT_EQ(pane.view->GetCaret().GetScroll(), c.bits) << c.client.x << "," << c.client.y;
    }
    MoveTo(testkit::ClientPoint(pane.window, 3, 4));
    Release(testkit::ClientPoint(pane.window, 3, 4));
    EXPECT_EQ(pane.view->GetCaret().GetScroll(), 0);
}

TEST_F(MouseInput, AClickOnABoxSelectsItWhole)
{
    Pane pane(10, "ab");
    pane.flow.AddBox(SIZE { 40, 20 }, DBox::kInlineBaseline);
    pane.flow.AddText("cd");
    pane.view->Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 0);
    POINT box = pane.ScreenAt(2);
    box.x += 20;
    Press(box);
    Release(box);
    EXPECT_TRUE(pane.flow.GetSelect().IsBoxSelected());
    EXPECT_EQ(pane.Selected(), std::make_pair(2, 3));
}

TEST_F(MouseInput, ADoubleClickSelectsTheWordUnderIt)
{
    Pane pane(10, kText);
    DoubleClick(pane.ScreenAt(8));
    EXPECT_EQ(pane.Selected(), std::make_pair(6, 11));
    EXPECT_EQ(pane.CaretAt(), 11);
    DoubleClick(pane.ScreenAt(1));
    EXPECT_EQ(pane.Selected(), std::make_pair(0, 5));

    // A press inside the selection released without moving places the caret there.
    Press(pane.ScreenAt(3));
    EXPECT_EQ(DMouse::Library().GetState(), DMouse::kOnSelection);
    Release(pane.ScreenAt(3));
    EXPECT_EQ(pane.Selected(), std::make_pair(-1, -1));
    EXPECT_EQ(pane.CaretAt(), 3);
}

namespace {

std::string NameOf(DUndoFrame& frame)
{
    return frame.GetName() ? frame.GetName() : "";
}

} // namespace

TEST_F(MouseInput, AMoveWithinAFlowIsOneActionUndoneAndRedone)
{
    Pane pane(10, kText);
    DoubleClick(pane.ScreenAt(8)); // "world"
    DragSelection(pane, 8, pane.ScreenAt(17));
    EXPECT_EQ(pane.Content(), "hello  againworld");
    EXPECT_EQ(pane.Selected(), std::make_pair(12, 17)); // the dropped text
    EXPECT_FALSE(DWord::dragDrop->IsDragging());
    ASSERT_EQ(pane.view->frames.size(), 1u);
    DUndoFrame& frame = *pane.view->frames.back();
    EXPECT_EQ(NameOf(frame), "Drag/Drop");

    pane.flow.GetSelect().DeSelect();
    frame.Undo();
    EXPECT_EQ(pane.Content(), kText);
    frame.Redo();
    EXPECT_EQ(pane.Content(), "hello  againworld");
}

TEST_F(MouseInput, ACopyWithControlKeepsTheSourceAndAMoveBackwardsLandsBeforeIt)
{
    Pane pane(10, kText);
    DoubleClick(pane.ScreenAt(14)); // "again"
    DragSelection(pane, 14, pane.ScreenAt(0), testkit::Modifiers::Control);
    EXPECT_EQ(pane.Content(), "againhello world again");
    // The engine's own cursors tell a copy from a move.
    HCURSOR copying = DWord::dragDrop->GetCursor(1);
    EXPECT_NE(copying, DWord::dragDrop->GetCursor(0));
    EXPECT_NE(copying, LoadCursorA(nullptr, IDC_ARROW));

    DoubleClick(pane.ScreenAt(13)); // "world"
    DragSelection(pane, 13, pane.ScreenAt(5));
    EXPECT_EQ(pane.Content(), "againworldhello  again");
    EXPECT_EQ(pane.view->frames.size(), 2u);
}

TEST_F(MouseInput, ADropOntoTheSelectionItselfIsRefused)
{
    Pane pane(10, kText);
    struct Case {
        int at; // where the release falls, in characters into the text
        testkit::Modifiers keys;
        bool drops;
    };
    const Case cases[] = {
        { 9, testkit::Modifiers::None, false }, // strictly inside
        { 6, testkit::Modifiers::None, false }, // a move onto its own first point
        { 11, testkit::Modifiers::None, false }, // or its last
        { 6, testkit::Modifiers::Control, true }, // a copy there is a copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        DoubleClick(pane.ScreenAt(8));
        ASSERT_EQ(pane.Selected(), std::make_pair(6, 11));
        const size_t frames = pane.view->frames.size();
        DragSelection(pane, 8, pane.ScreenAt(c.at), c.keys);
        EXPECT_EQ(pane.view->frames.size(), frames + (c.drops ? 1 : 0));
        EXPECT_EQ(pane.Content(), c.drops ? "hello worldworld again" : kText);
        EXPECT_FALSE(DWord::dragDrop->IsDragging());
    }
}

TEST_F(MouseInput, AMoveIntoAnotherViewIsOneActionAndItsUndoActivatesTheSource)
{
    Pane target(200, "xyz");
    Pane source(10, kText);
    ASSERT_EQ(GetFocus(), source.window);
    DoubleClick(source.ScreenAt(8));
    DragSelection(source, 8, target.ScreenAt(1));
    EXPECT_EQ(source.Content(), "hello  again");
    EXPECT_EQ(target.Content(), "xworldyz");
    EXPECT_EQ(GetFocus(), target.window);
    EXPECT_TRUE(source.view->frames.empty());
    ASSERT_EQ(target.view->frames.size(), 1u);
    DUndoFrame& frame = *target.view->frames.back();
    EXPECT_EQ(NameOf(frame), "Drag/Drop");
    EXPECT_EQ(frame.GetStepCount(), 2); // the drag and the drop

    target.flow.GetSelect().DeSelect();
    frame.Undo();
    testkit::PumpMessages();
    EXPECT_EQ(source.Content(), kText);
    EXPECT_EQ(target.Content(), "xyz");
    EXPECT_EQ(GetFocus(), source.window);
    frame.Redo();
    testkit::PumpMessages();
    EXPECT_EQ(source.Content(), "hello  again");
    EXPECT_EQ(target.Content(), "xworldyz");
    EXPECT_EQ(GetFocus(), target.window);
    target.view->frames.clear(); // the history goes before the flows it edited
}

TEST_F(MouseInput, AViewWithoutTheFocusKeepsTheWindowsDCUntilTheOutermostCallGivesItBack)
{
    Pane other(200, "xyz");
    Pane focused(10, kText);
    ASSERT_FALSE(other.view->IsFocusGained());
    HDC outer = other.view->GetDC();
    ASSERT_TRUE(outer);
    HDC inner = other.view->GetDC(); // a measurement inside a layout, say
    EXPECT_EQ(inner, outer);
    other.view->ReleaseDC(inner);
    EXPECT_EQ(other.view->GetWindowDC(), outer);
    other.view->ReleaseDC(outer);
    EXPECT_EQ(other.view->GetWindowDC(), nullptr);
}

// Every pass the engine makes over a view without the focus takes the window's DC and gives it
// back: one left out would keep the DC held until the view gets the focus.
TEST_F(MouseInput, EveryPassOverAViewWithoutTheFocusGivesTheWindowsDCBack)
{
    Pane other(200, "xyz abc def");
    Pane focused(10, kText);
    ASSERT_FALSE(other.view->IsFocusGained());
    ASSERT_EQ(other.view->GetWindowDC(), nullptr);
    DWord& flow = other.flow;
    POINT point { 5, 5 };
    const struct {
        const char* pass;
        std::function<void()> run;
    } passes[] = {
        { "conversion", [&] { other.view->ToLP(&point, 1); } },
        { "layout",
            [&] { other.view->Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 0); } },
        { "paint", [&] { flow.DrawWord(nullptr, BORDER_NONE, nullptr, 0); } },
        { "selection", [&] { flow.GetSelect().SetSelect(other.At(0), other.At(3), nullptr); } },
        { "hit test", [&] { flow.GetSelect().InOnSelect(&flow, point); } },
        { "copy", [&] { flow.Copy(); } },
        { "capitals", [&] { flow.Capitalize(UNDO_NONE, nullptr); } },
        { "replace", [&] { flow.ReplaceSel("uvw", UNDO_NONE, nullptr); } },
        { "scroll rectangle and caret",
            [&] {
                other.view->SetScrollRect(RECT { 0, 0, 300, 120 });
            } },
    };
    for (const auto& p : passes) {
        p.run();
        EXPECT_EQ(other.view->GetWindowDC(), nullptr) << p.pass;
    }
}

TEST_F(MouseInput, ADragEndsWithItsSourceFlow)
{
    auto source = std::make_unique<Pane>(10, kText);
    DoubleClick(source->ScreenAt(8));
    Press(source->ScreenAt(8));
    POINT away = source->ScreenAt(8);
    away.y += 40;
    MoveTo(away);
    ASSERT_TRUE(DWord::dragDrop->IsDragging());
    source.reset();
    EXPECT_EQ(DWord::dragDrop->GetSource(), nullptr);
    EXPECT_FALSE(DWord::dragDrop->IsDragging());
    Release(away);
}

// While a drag is under way the caret turns grey and typing is swallowed; Esc ends the drag,
// and the release then drops nothing.
TEST_F(MouseInput, EscapeCancelsADragAndTheReleaseDropsNothing)
{
    Pane pane(10, kText);
    DoubleClick(pane.ScreenAt(8)); // "world"
    Press(pane.ScreenAt(8));
    POINT away = pane.ScreenAt(8);
    away.y += 40;
    MoveTo(away);
    ASSERT_TRUE(DWord::dragDrop->IsDragging());
    testkit::TypeText("x");
    testkit::PumpMessages();
    EXPECT_EQ(pane.Content(), kText);
    testkit::PressKey(VK_ESCAPE);
    testkit::PumpMessages();
    EXPECT_FALSE(DWord::dragDrop->IsDragging());
    Release(pane.ScreenAt(17));
    EXPECT_EQ(pane.Content(), kText);
    EXPECT_TRUE(pane.view->frames.empty());
}

TEST_F(MouseInput, AMoveAcrossParagraphsIsUndoneAndRedoneExactly)
{
    Pane pane(10, "one two");
    pane.flow.AddParagraph("three four");
    pane.view->Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 0);
    Press(pane.ScreenAt(4)); // "two|three", down into the next paragraph
    MoveTo(pane.ScreenAt(13));
    Release(pane.ScreenAt(13));
    ASSERT_EQ(pane.Selected(), std::make_pair(4, 13));

    DragSelection(pane, 6, pane.ScreenAt(1));
    const std::string moved = pane.Content();
    EXPECT_EQ(moved.substr(0, 11), "otwo|threen");
    ASSERT_EQ(pane.view->frames.size(), 1u);
    pane.view->frames.back()->Undo();
    EXPECT_EQ(pane.Content(), "one two|three four");
    pane.view->frames.back()->Redo();
    EXPECT_EQ(pane.Content(), moved);
}

namespace {

// A view that keeps the point of the context menu it was asked for.
class PopupView : public testhost::View {
public:
    using testhost::View::View;
    void ProcessPopup(POINT point) override { asked.push_back(point); }
    std::vector<POINT> asked;
};

} // namespace

TEST_F(MouseInput, TheContextMenuOpensAtTheMouseOrFromTheKeyboardAtTheCaret)
{
    Pane pane(10, kText);
    auto view = std::make_unique<PopupView>(pane.window);
    pane.view->DetachWord(&pane.flow);
    view->AttachWord(&pane.flow, 0, nullptr);
    RECT area { 0, 0, 300, 120 };
    view->Resize(&area, 0);
    ASSERT_EQ(view->Activate(), 1);
    pane.flow.SetCaretPosition(pane.At(6));
    SendMessageA(pane.window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane.window), MAKELPARAM(40, 50));
    SendMessageA(pane.window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane.window), MAKELPARAM(-1, -1));
    ASSERT_EQ(view->asked.size(), 2u);
    EXPECT_EQ(view->asked[0].x, 40);
    EXPECT_EQ(view->asked[0].y, 50);
    const POINT caret = pane.ScreenAt(6);
    EXPECT_EQ(view->asked[1].x, caret.x);
    EXPECT_EQ(view->asked[1].y, caret.y - 3); // the caret's top
    view.reset();
}
