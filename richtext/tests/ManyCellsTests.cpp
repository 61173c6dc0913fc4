#include "TestHost.h"
#include "WindowPixels.h"

#include <jvword32/DPoint.h>
#include <jvword32/WorkCounts.h>

#include <testkit/Input.h>
#include <testkit/Keyboard.h>
#include <testkit/Pump.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kTables = 4;

// The work counted since the last call: flows made current in a view and view records renumbered.
long long ViewWorkSpent()
{
    const richtext::WorkCounts counts = richtext::Work();
    richtext::Work() = {};
    return counts.viewChanges + counts.recordsRenumbered;
}

struct Spending {
    long long open, paint, key, close;
};

// Four one-column tables of `rows` cells with a paragraph after them, opened in an active view
// over a window, painted, typed into after the tables and closed.
Spending SpendingWithTablesOf(int rows)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = testhost::WhiteWindowProc;
    wc.lpszClassName = "RichTextManyCellsTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(
        0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr, nullptr, nullptr);
    auto flow = std::make_unique<testhost::Flow>();
    for (int t = 0; t < kTables; ++t) {
        flow->AddParagraph("A table:");
        auto* table = static_cast<testhost::Table*>(flow->Append(new testhost::Table(flow.get())));
        table->Fill(rows, 1);
        for (int row = 1; row <= rows; ++row) {
            auto* cell = static_cast<testhost::Flow*>(table->GetCell(row, 1));
            cell->AddParagraph();
            cell->AddText(("row " + std::to_string(row)).c_str());
        }
    }
    flow->AddParagraph();
    testhost::Text* after = flow->AddText("after");

    ViewWorkSpent();
    Spending spending {};
    auto view = std::make_unique<testhost::View>(window);
    view->AttachWord(flow.get(), 1, nullptr);
    RECT area { 0, 0, 400, 300 };
    view->Resize(&area, 0);
    DPoint caret(flow->GetContext(), flow.get());
    after->GetContextLocation(caret);
    caret.SetOffset(after->GetStrLength());
    flow->SetCaretPosition(caret);
    SetFocus(nullptr);
    view->Activate();
    testkit::PumpMessages();
    spending.open = ViewWorkSpent();
    view->Draw(nullptr);
    spending.paint = ViewWorkSpent();
    testkit::TypeText("x");
    testkit::PumpMessages();
    spending.key = ViewWorkSpent();
    EXPECT_EQ(after->GetStrLength(), 6) << "the key went elsewhere";
    view.reset();
    flow.reset();
    spending.close = ViewWorkSpent();
    DestroyWindow(window);
    testkit::PumpMessages();
    testkit::ResetKeyboard();
    return spending;
}

} // namespace

// Every table cell is a flow the view shows. Nothing a view does for one flow (making itself its
// current view, laying it out, painting it, letting it go) may walk the view's flows again, or a
// document of many cells costs the square of their number: with four times the cells, opening
// and closing count about four times the work, and a paint or a key no more than before.
TEST(ManyCells, WorkGrowsWithTheCellsNotTheirSquare)
{
    const Spending small = SpendingWithTablesOf(100);
    const Spending large = SpendingWithTablesOf(400);
    EXPECT_GT(small.open, 0);
    EXPECT_LE(large.open, 5 * small.open) << small.open << " -> " << large.open;
    EXPECT_LE(large.close, 5 * small.close + kTables) << small.close << " -> " << large.close;
    EXPECT_LE(large.paint, small.paint) << small.paint << " -> " << large.paint;
    EXPECT_LE(large.key, small.key) << small.key << " -> " << large.key;
}
