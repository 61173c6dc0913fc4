// The view's cell stage, with the main flow's caret on a strip of cells: a click makes a cell the
// current flow, the arrow keys cross from cell to cell at their edges, and a cell's edge dragged
// with the mouse asks the object for new sizes or spans with its feedback erased, also when the
// capture is lost on the way.
#include "CellStrip.h"
#include "WindowPixels.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>

#include <testkit/Pump.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using testhost::Strip;

namespace {

class CellStage : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = testhost::WhiteWindowProc;
        wc.lpszClassName = "RichTextCellStageTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 120, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
        flow.AddParagraph("ab");
        strip = static_cast<Strip*>(flow.Append(new Strip));
        view = std::make_unique<testhost::View>(window);
        view->AttachWord(&flow, 0, nullptr);
        RECT area { 0, 0, 300, 120 };
        view->Resize(&area, 0);
        view->Activate();
        view->Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 0);
        strip->SetCellSpacing(20);
        strip->Build({ "cc", "dd" }, { 100, 10 }, { 80, 40 }); // x 100..180 and 200..280, y 10..50
        DPoint on = flow.GetCaretPosition();
        on.GoToHead();
        while (on.GetPiece() != strip)
            ASSERT_TRUE(on.NextPieceHome(0));
        flow.SetCaretPosition(on);
        testkit::PumpMessages();
    }
    void TearDown() override
    {
        view.reset();
        DestroyWindow(window);
        testkit::PumpMessages();
    }

    LRESULT Send(UINT msg, WPARAM keys, int x, int y)
    {
        return SendMessageA(window, msg, keys, MAKELPARAM(x, y));
    }
    void Click(int x, int y)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Send(WM_LBUTTONUP, 0, x, y);
    }
    LRESULT Key(WPARAM key) { return SendMessageA(window, WM_KEYDOWN, key, 0); }

    // The strip takes room in its line after "ab", its cells inside it, and the caret starts in
    // the text; returns a point of the second cell.
    POINT StripInItsLine()
    {
        strip->SetLogSize(SIZE { 200, 60 }, 0, 1);
        DPoint head = flow.GetCaretPosition();
        head.GoToHead();
        ++head;
        flow.SetCaretPosition(head);
        view->Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 0);
        DPoint on = flow.GetCaretPosition();
        while (on.GetPiece() != strip)
            EXPECT_TRUE(on.NextPieceHome(0));
        RECT box;
        strip->GetRect(nullptr, on, &box);
        for (size_t i = 0; i < 2; ++i) {
            RECT r { box.left + 10 + static_cast<LONG>(i) * 100, box.top + 10,
                box.left + 90 + static_cast<LONG>(i) * 100, box.top + 50 };
            strip->cells[i]->Resize(&r, 0);
        }
        return POINT { box.left + 140, box.top + 30 };
    }

    // A flow's text runs, with a bar for each paragraph mark.
    static std::string TextOf(DWord& of)
    {
        std::string content;
        DContext* tree = of.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            DPiece* piece = tree->GetAt(n);
            if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
                content += '|';
            else if (auto* run = dynamic_cast<testhost::Text*>(piece))
                content += run->GetString() ? run->GetString() : "";
        }
        return content;
    }

    HWND window = nullptr;
    testhost::Flow flow;
    Strip* strip = nullptr;
    std::unique_ptr<testhost::View> view;
};

} // namespace

TEST_F(CellStage, AClickMakesTheCellUnderItTheCurrentFlow)
{
    Click(240, 30);
    EXPECT_EQ(view->GetCurrentWord(), strip->cells[1]);
    EXPECT_EQ(strip->GetPointer(0), strip->cells[1]);
    EXPECT_EQ(flow.GetPointer(), strip->cells[1]);
    Click(130, 30);
    EXPECT_EQ(view->GetCurrentWord(), strip->cells[0]);
    // Beside every cell the flow around the object takes the press.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 190, 80);
    EXPECT_EQ(view->GetCurrentWord(), &flow);
    Send(WM_LBUTTONUP, 0, 190, 80);
    EXPECT_TRUE(strip->feedback.empty());
    EXPECT_TRUE(strip->changes.empty());
}

TEST_F(CellStage, ASelectedObjectPassesAPressOnToTheCellUnderIt)
{
    // The walk stands outside the cells while the object is selected whole.
    strip->GetPointer(0);
    strip->GetIterator()->GoOutside();
    DPoint on = flow.GetCaretPosition();
    DPoint after = on;
    ++after;
    flow.GetSelect().SetSelect(on, after, nullptr);
    ASSERT_TRUE(flow.IsBoxSelected());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 240, 30);
    EXPECT_EQ(view->GetCurrentWord(), strip->cells[1]);
    Send(WM_LBUTTONUP, 0, 240, 30);
}

TEST_F(CellStage, AClickOnTheSelectedObjectReachesTheCellUnderIt)
{
    const POINT second = StripInItsLine();
    // The first click selects the object in its flow; a click on the selected object goes on to
    // the cell under it.
    Click(second.x, second.y);
    EXPECT_EQ(view->GetCurrentWord(), &flow);
    EXPECT_TRUE(flow.IsBoxSelected());
    Click(second.x, second.y);
    EXPECT_EQ(view->GetCurrentWord(), strip->cells[1]);
    EXPECT_EQ(flow.GetCaretPosition().GetPiece(), strip);
}

// A selection open over the object changes nothing of it: the first click ends the selection
// and selects the object, the second reaches the cell, where a key types; the object stays.
TEST_F(CellStage, TwoClicksReachACellAlsoFromASelectionOverTheObject)
{
    const POINT second = StripInItsLine();
    DPoint head = flow.GetCaretPosition();
    head.GoToHead();
    ++head;
    DPoint tail = head;
    tail.GoToTail();
    flow.GetSelect().SetSelect(head, tail, nullptr);
    flow.SetCaretPosition(tail);
    ASSERT_TRUE(flow.GetSelect().IsSelected());
    Click(second.x, second.y);
    EXPECT_TRUE(flow.IsBoxSelected());
    Click(second.x, second.y);
    ASSERT_EQ(view->GetCurrentWord(), strip->cells[1]);
    SendMessageA(window, WM_CHAR, 'x', 0);
    EXPECT_EQ(TextOf(*strip->cells[1]), "|ddx|");
    EXPECT_EQ(TextOf(flow), "|ab|");
    DPoint on = flow.GetCaretPosition();
    on.GoToHead();
    while (on.GetPiece() != strip)
        ASSERT_TRUE(on.NextPieceHome(0)) << "the object went";
}

TEST_F(CellStage, ArrowKeysCrossToTheNeighbouringCellAtACellsEdge)
{
    Click(130, 30);
    DWord* first = strip->cells[0];
    DWord* second = strip->cells[1];
    ASSERT_EQ(view->GetCurrentWord(), first);
    DPoint end = first->GetCaretPosition();
    end.GoToTail();
    first->SetCaretPosition(end);
    const DPoint secondCaret = second->GetCaretPosition();

    EXPECT_EQ(Key(VK_RIGHT), 0);
    EXPECT_EQ(view->GetCurrentWord(), second);
    EXPECT_EQ(strip->GetPointer(0), second);
    // The key moved the current flow, not the caret inside the new cell.
    EXPECT_TRUE(second->GetCaretPosition() == secondCaret);

    // Inside a cell the caret moves as usual.
    DPoint head = second->GetCaretPosition();
    head.GoToHead();
    ++head;
    ++head;
    second->SetCaretPosition(head);
    Key(VK_LEFT);
    EXPECT_EQ(view->GetCurrentWord(), second);

    // At the cell's start the key goes back to the first cell.
    head.GoToHead();
    second->SetCaretPosition(head);
    Key(VK_LEFT);
    EXPECT_EQ(view->GetCurrentWord(), first);
}

// A key that enters a cell whose caret was never placed (it stands on the cell's first mark)
// puts the caret where the cell's text starts: what is typed goes into the cell's paragraph.
TEST_F(CellStage, AKeyIntoACellPutsTheCaretWhereItsTextStarts)
{
    Click(240, 30);
    DWord* first = strip->cells[0];
    DWord* second = strip->cells[1];
    ASSERT_EQ(view->GetCurrentWord(), second);
    for (DWord* cell : { first, second }) {
        DPoint head = cell->GetCaretPosition();
        head.GoToHead();
        cell->SetCaretPosition(head);
    }
    Key(VK_LEFT);
    ASSERT_EQ(view->GetCurrentWord(), first);
    SendMessageA(window, WM_CHAR, 'x', 0);
    EXPECT_EQ(TextOf(*first), "|xcc|");
}

// An action taken in a cell and undone through the flow that holds the object lays the cell
// out again: no line of the cell may name the paragraph mark the undo took out, which the undo
// list frees once a new action drops the undone one.
TEST_F(CellStage, UndoingAnEditInACellLaysTheCellOutAgain)
{
    Click(130, 30);
    DWord* cell = strip->cells[0];
    ASSERT_EQ(view->GetCurrentWord(), cell);
    Key(VK_END);
    Key(VK_RETURN);
    testhost::UndoHistory history(*view);
    ASSERT_EQ(history.TakeNew(), std::vector<std::string> { "New Paragraph" });
    ASSERT_NE(history.Undo(flow), nullptr);

    std::set<const DPiece*> inTree;
    DContext* tree = cell->GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
        if (tree->GetKind(n) != NODE_END)
            inTree.insert(tree->GetAt(n));
    }
    DPoint p = cell->GetCaretPosition();
    p.GoToHead();
    int lines = 0;
    for (auto* mark = static_cast<DHardBreak*>(p.GetPiece()); !IsPieceKind(mark->GetType(), PIECE_CLOSING);
         mark = static_cast<DHardBreak*>(p.GetPiece())) {
        for (int i = 0; i < mark->GetLinesCount(); ++i, ++lines) {
            DLine line;
            ASSERT_TRUE(mark->GetLine(i, &line));
            EXPECT_EQ(inTree.count(line.first->GetPiece()), 1u) << "line " << lines;
            EXPECT_EQ(inTree.count(line.last->GetPiece()), 1u) << "line " << lines;
        }
        ASSERT_TRUE(p.NextBreak());
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(CellStage, ADraggedEdgeAsksTheObjectForNewSizesOrSpansAndErasesItsFeedback)
{
    struct Case {
        WPARAM pressKeys, releaseKeys;
        char kind;
        int shift;
    };
    const Case cases[] = {
        { 0, MK_SHIFT, 'r', 1 },
        { 0, 0, 'r', 0 },
        // What the press began the release ends, whatever Ctrl does in between.
        { MK_CONTROL, 0, 's', 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        strip->feedback.clear();
        strip->changes.clear();
        Send(WM_LBUTTONDOWN, MK_LBUTTON | c.pressKeys, 178, 30); // near the first cell's right edge
        EXPECT_EQ(GetCapture(), window);
        ASSERT_EQ(strip->feedback.size(), 1u);
        EXPECT_EQ(strip->feedback[0].kind, c.kind);
        EXPECT_EQ(strip->feedback[0].p.x, 180); // snapped onto the edge
        EXPECT_EQ(strip->feedback[0].edge, SELECT_RIGHT);
        Send(WM_MOUSEMOVE, MK_LBUTTON | c.releaseKeys, 190, 30);
        Send(WM_MOUSEMOVE, MK_LBUTTON | c.releaseKeys, 195, 31);
        Send(WM_LBUTTONUP, c.releaseKeys, 195, 31);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(strip->Unerased(), 0);
        ASSERT_EQ(strip->changes.size(), 1u);
        const Strip::Change& change = strip->changes[0];
        EXPECT_EQ(change.kind, c.kind);
        EXPECT_EQ(change.cell, strip->cells[0]);
        EXPECT_EQ(change.p.x, 195);
        EXPECT_EQ(change.edge, SELECT_RIGHT);
        EXPECT_EQ(change.shift, c.shift);
    }
}

// Cells side by side with a padding, which is also how far the mouse reaches for a cell: the first
// cell's reach covers the second's padding. A click there, past the pixels that take the border,
// goes into the second cell; a press within them, on either side, still drags the border.
TEST_F(CellStage, AClickInACellsPaddingGoesIntoItAndTheBorderStillDrags)
{
    strip->SetCellPadding(8);
    RECT second { 180, 10, 260, 50 };
    strip->cells[1]->Resize(&second, 0);
    Click(186, 30);
    EXPECT_EQ(view->GetCurrentWord(), strip->cells[1]);
    struct Press {
        int x;
        size_t cell;
        SELECT edge;
    };
    for (const Press& press : { Press { 178, 0, SELECT_RIGHT }, Press { 182, 1, SELECT_LEFT } }) {
        SCOPED_TRACE(press.x);
        strip->feedback.clear();
        strip->changes.clear();
        Send(WM_LBUTTONDOWN, MK_LBUTTON, press.x, 30);
        ASSERT_EQ(strip->feedback.size(), 1u);
        EXPECT_EQ(strip->feedback[0].p.x, 180); // snapped onto the border
        EXPECT_EQ(strip->feedback[0].edge, press.edge);
        Send(WM_LBUTTONUP, 0, 195, 30);
        ASSERT_EQ(strip->changes.size(), 1u);
        EXPECT_EQ(strip->changes[0].cell, strip->cells[press.cell]);
    }
}

TEST_F(CellStage, LosingTheCaptureEndsAnEdgeDragWithoutAChange)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 178, 30);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 190, 30);
    ASSERT_EQ(GetCapture(), window);
    ReleaseCapture(); // as a menu or dialog taking the mouse would
    testkit::PumpMessages();
    EXPECT_EQ(strip->Unerased(), 0);
    const size_t drawn = strip->feedback.size();
    Send(WM_MOUSEMOVE, MK_LBUTTON, 200, 30);
    Send(WM_LBUTTONUP, 0, 200, 30);
    EXPECT_EQ(strip->feedback.size(), drawn);
    EXPECT_TRUE(strip->changes.empty());

    // The next press on an edge starts a drag afresh.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 178, 30);
    EXPECT_EQ(GetCapture(), window);
    Send(WM_LBUTTONUP, 0, 178, 30);
    EXPECT_EQ(strip->changes.size(), 1u);
    EXPECT_EQ(strip->Unerased(), 0);
}
