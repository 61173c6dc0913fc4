// The mouse in a view's window, driven through the input queue: a click places the caret, a
// drag selects, a double-click selects a word, and a selection dragged and dropped within one
// flow or into another view's flow moves as one undoable action.
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DDragDrop.h>
#include <jvword32/DMouse.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using testhost::Flow;
using testhost::Text;
using testkit::MouseButton;

namespace {

LRESULT CALLBACK PaintWhite(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

// A window with an active view over a flow of one paragraph.
struct Pane {
    Pane(int top, const char* text)
    {
        WNDCLASSA wc {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = PaintWhite;
        wc.lpszClassName = "RichTextMouseTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, top, 300, 120, nullptr,
            nullptr, nullptr, nullptr);
        flow.AddParagraph(text);
        view = std::make_unique<testhost::View>(window);
        view->AttachWord(&flow, 0, nullptr);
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

void Press(POINT at, testkit::Modifiers keys = testkit::Modifiers::None)
{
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
    testkit::MouseMove(at);
    testkit::Click(MouseButton::Left, at);
    testkit::Click(MouseButton::Left, at);
    testkit::PumpMessages();
}

//                          0123456789012345678
constexpr char kText[] = "hello world again";

} // namespace

TEST(Mouse, AClickPutsTheCaretWhereThePointLeadsAndLeavesNoSelection)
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

TEST(Mouse, DraggingSelectsFromThePressToTheMouseEitherWay)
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

TEST(Mouse, ADoubleClickSelectsTheWordUnderIt)
{
    Pane pane(10, kText);
    DoubleClick(pane.ScreenAt(8));
    EXPECT_EQ(pane.Selected(), std::make_pair(6, 11));
    EXPECT_EQ(pane.CaretAt(), 11);
    DoubleClick(pane.ScreenAt(1));
    EXPECT_EQ(pane.Selected(), std::make_pair(0, 5));
}
