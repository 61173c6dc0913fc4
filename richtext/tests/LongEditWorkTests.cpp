// Edits over many paragraphs, and over one paragraph of many lines, cost steps in proportion to
// what they touch: with four times the paragraphs or lines, deleting them all, undoing and redoing
// that, selecting to the end and typing there count about four times the steps (a key at the end
// no more than twice), not sixteen.
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/WorkCounts.h>

#include <testkit/Input.h>
#include <testkit/Keyboard.h>
#include <testkit/Pump.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// The steps counted since the last call whose number could follow the size of the document: the
// paragraph-top index's entries passed, pieces passed to order two positions, lines passed to
// find a position's line, pieces walked back to a position's paragraph mark and pieces of a
// paragraph checked before laying it out again.
long long Spent()
{
    const richtext::WorkCounts counts = richtext::Work();
    richtext::Work() = {};
    return counts.indexEntriesPassed + counts.orderSteps + counts.linesPassed + counts.markSteps
        + counts.piecesSurveyed;
}

LRESULT CALLBACK DrawingWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* view = reinterpret_cast<testhost::View*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (msg != WM_PAINT || !view)
        return DefWindowProcA(window, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    MSG message { window, WM_PAINT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&ps.rcPaint), 0,
        {} };
    view->Draw(&message);
    EndPaint(window, &ps);
    return 0;
}

// A flow shown in an active view over a window that paints through it, keys going to it, the
// caret at the head.
class ShownFlow {
public:
    ShownFlow()
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = DrawingWindowProc;
        wc.lpszClassName = "RichTextLongEditWorkTest";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr,
            nullptr, nullptr, nullptr);
    }
    ~ShownFlow()
    {
        history.reset();
        view.reset();
        DestroyWindow(m_window);
        testkit::PumpMessages();
        testkit::ResetKeyboard();
    }
    ShownFlow(const ShownFlow&) = delete;
    ShownFlow& operator=(const ShownFlow&) = delete;

    void Show()
    {
        view = std::make_unique<testhost::View>(m_window);
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.get()));
        view->AttachWord(&flow, 1, nullptr);
        RECT area { 0, 0, 400, 300 };
        view->Resize(&area, 0);
        DPoint head(flow.GetContext(), &flow);
        head.GoToHead();
        head.NextPieceHome(0);
        flow.SetCaretPosition(head);
        SetFocus(nullptr);
        view->Activate();
        history.emplace(*view);
        testkit::PumpMessages();
    }
    void Press(int key, testkit::Modifiers modifiers = testkit::Modifiers::None)
    {
        testkit::PressKey(key, modifiers);
        testkit::PumpMessages();
    }
    std::string Text()
    {
        std::string out;
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            if (auto* run = dynamic_cast<testhost::Text*>(tree->GetAt(n)); run && run->GetString())
                out += run->GetString();
        }
        return out;
    }

    testhost::Flow flow; // made before the view, so gone after it
    std::unique_ptr<testhost::View> view;
    std::optional<testhost::UndoHistory> history;

private:
    HWND m_window = nullptr;
};

struct DeleteSpending {
    long long remove, undo, redo;
};

// Select all and Delete over `paragraphs` paragraphs, then undo and redo of it.
DeleteSpending SpendingToDelete(int paragraphs)
{
    ShownFlow shown;
    for (int i = 0; i < paragraphs; ++i) {
        shown.flow.AddParagraph();
        shown.flow.AddText(("paragraph " + std::to_string(i)).c_str());
    }
    shown.Show();
    const std::string all = shown.Text();
    DeleteSpending spending {};
    Spent();
    shown.Press(VK_END, testkit::Modifiers::Control | testkit::Modifiers::Shift);
    shown.Press(VK_DELETE);
    spending.remove = Spent();
    EXPECT_EQ(shown.Text(), "") << "the selection did not go";
    EXPECT_EQ(shown.history->TakeNew().size(), 1u);
    EXPECT_NE(shown.history->Undo(shown.flow), nullptr);
    spending.undo = Spent();
    EXPECT_TRUE(shown.Text() == all) << "the undo did not bring the paragraphs back";
    EXPECT_NE(shown.history->Redo(shown.flow), nullptr);
    spending.redo = Spent();
    EXPECT_EQ(shown.Text(), "");
    return spending;
}

struct LineSpending {
    long long select, key;
};

// Ctrl+Shift+End over one paragraph of `lines` lines (ended by line breaks, as a text file
// imports), then a key typed at its end.
LineSpending SpendingInOneParagraphOf(int lines)
{
    ShownFlow shown;
    shown.flow.AddParagraph();
    for (int i = 0; i < lines; ++i) {
        shown.flow.AddText(("line " + std::to_string(i)).c_str());
        shown.flow.Append(new testhost::LineBreak);
    }
    shown.flow.AddText("end");
    shown.Show();
    LineSpending spending {};
    Spent();
    shown.Press(VK_END, testkit::Modifiers::Control | testkit::Modifiers::Shift);
    spending.select = Spent();
    EXPECT_TRUE(shown.flow.GetSelect().IsSelected()) << "nothing was selected";
    shown.Press(VK_END, testkit::Modifiers::Control);
    Spent();
    testkit::TypeText("x");
    testkit::PumpMessages();
    spending.key = Spent();
    const std::string text = shown.Text();
    EXPECT_EQ(text.substr(text.size() - 4), "endx") << "the key went elsewhere";
    return spending;
}

} // namespace

TEST(LongEditWork, DeletingParagraphsAndTakingThatBackGrowsWithTheirNumber)
{
    const DeleteSpending small = SpendingToDelete(500);
    const DeleteSpending large = SpendingToDelete(2000);
    EXPECT_GT(small.remove, 0);
    EXPECT_LE(large.remove, 5 * small.remove) << small.remove << " -> " << large.remove;
    EXPECT_LE(large.undo, 5 * small.undo) << small.undo << " -> " << large.undo;
    EXPECT_LE(large.redo, 5 * small.redo) << small.redo << " -> " << large.redo;
}

TEST(LongEditWork, SelectingAndTypingInALongParagraphGrowWithTheLinesTouched)
{
    const LineSpending small = SpendingInOneParagraphOf(250);
    const LineSpending large = SpendingInOneParagraphOf(1000);
    EXPECT_GT(small.select, 0);
    EXPECT_LE(large.select, 5 * small.select) << small.select << " -> " << large.select;
    EXPECT_LE(large.key, 2 * small.key + 16) << small.key << " -> " << large.key;
}
