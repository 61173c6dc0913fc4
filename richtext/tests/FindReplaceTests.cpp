// Find and replace driven through the real Find and Replace dialogs: finding down and up with
// one wrap, case and whole words, the message when nothing is found, replacing one match and
// every match as one undo action, and a chain of flows searched and replaced as one.
#include "EditingDoc.h"
#include "WindowPixels.h"

#include <jvword32/DFrProcess.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <wordhost/FlowChain.h>

#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>

#include <win32/Dlgs.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

void Press(HWND dialog, int id)
{
    SendMessageA(
        dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::pair<int, int> Sel(DWord& flow)
{
    int start = -1, end = -1;
    if (!flow.GetSel(&start, &end))
        return { -1, -1 };
    return { start, end };
}

std::string Selected(DWord& flow)
{
    char buffer[256];
    return flow.GetSelText(buffer, sizeof buffer) ? buffer : "(none)";
}

std::vector<std::string> MessagesShown()
{
    std::vector<std::string> out;
    for (const auto& box : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
        out.push_back(box.caption + ": " + box.text);
    return out;
}

using ChainJob = wordhost::FlowChain<DFrProcess>;

class FindReplace : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = testhost::WhiteWindowProc;
        wc.lpszClassName = "RichTextFindHost";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_window);
        m_view = std::make_unique<testhost::View>(m_window);
        testkit::ClearUiLog();
    }
    void TearDown() override
    {
        if (m_dialog && IsWindow(m_dialog))
            Press(m_dialog, IDCANCEL);
        m_view->DisActivate();
        m_view.reset();
        DestroyWindow(m_window);
        testkit::PumpMessages();
    }
    // Flows of the given paragraphs ('|' between them) shown in the host window.
    testhost::Flow& AddFlow(const std::string& paragraphs)
    {
        auto& flow = *m_flows.emplace_back(std::make_unique<testhost::Flow>());
        size_t from = 0;
        for (;;) {
            const size_t bar = paragraphs.find('|', from);
            flow.AddParagraph(paragraphs.substr(from, bar == std::string::npos ? bar : bar - from).c_str());
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        m_view->AttachWord(&flow, 0, nullptr);
        Home(flow);
        return flow;
    }
    // The caret before the first character, nothing selected.
    static void Home(DWord& flow)
    {
        flow.HideSelection();
        DPoint p = flow.GetCaretPosition();
        p.GoToHead();
        ++p;
        flow.SetCaretPosition(p);
    }
    HWND Open(DWord& flow, bool replace, const char* what, DFrProcess* job = nullptr)
    {
        if (!m_view->IsActive()) {
            EXPECT_EQ(m_view->Activate(), 1);
        }
        m_dialog = flow.FindReplace(replace, job);
        EXPECT_TRUE(m_dialog);
        if (what)
            SetDlgItemTextA(m_dialog, edt1, what);
        return m_dialog;
    }
    std::string Pieces(DWord& flow) { return testhost::Pieces(*flow.GetContext()); }

    HWND m_window = nullptr;
    HWND m_dialog = nullptr;
    std::vector<std::unique_ptr<testhost::Flow>> m_flows;
    std::unique_ptr<testhost::View> m_view;
};

} // namespace

TEST_F(FindReplace, FindsDownAndUpAndWrapsOnceAroundTheFlow)
{
    testhost::Flow& flow = AddFlow("one two one|two one");
    HWND dialog = Open(flow, false, "one");
    // Offsets count the first paragraph mark as one character.
    const std::pair<int, int> down[] = { { 1, 4 }, { 9, 12 }, { 17, 20 }, { 1, 4 } };
    for (const auto& want : down) {
        Press(dialog, IDOK);
        EXPECT_EQ(Sel(flow), want);
        EXPECT_EQ(Selected(flow), "one");
    }
    CheckRadioButton(dialog, rad1, rad2, rad1);
    const std::pair<int, int> up[] = { { 17, 20 }, { 9, 12 }, { 1, 4 }, { 17, 20 } };
    for (const auto& want : up) {
        Press(dialog, IDOK);
        EXPECT_EQ(Sel(flow), want);
    }
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(FindReplace, MatchCaseAndWholeWordNarrowTheMatches)
{
    struct Case {
        const char* what;
        bool matchCase, wholeWord;
        std::vector<std::pair<int, int>> found; // in order, until it comes round again
    };
    const Case cases[] = {
        { "Word", false, false, { { 1, 5 }, { 6, 10 }, { 11, 15 }, { 17, 21 } } },
        { "Word", true, false, { { 1, 5 } } }, { "word", false, true, { { 1, 5 }, { 6, 10 }, { 11, 15 } } },
        { "WORD", true, true, { { 11, 15 } } }, { "ord", false, true, {} },
        { "wordf", false, false, { { 17, 22 } } }, // across two runs of the same paragraph
    };
    testhost::Flow& flow = AddFlow("Word word WORD swor");
    flow.AddText("dfish");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::ClearUiLog();
        Home(flow);
        HWND dialog = Open(flow, false, c.what);
        CheckDlgButton(dialog, chx1, c.wholeWord ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, chx2, c.matchCase ? BST_CHECKED : BST_UNCHECKED);
        std::vector<std::pair<int, int>> seen;
        for (size_t i = 0; i < c.found.size() + 1 && MessagesShown().empty(); ++i) {
            Press(dialog, IDOK);
            if (MessagesShown().empty())
                seen.push_back(Sel(flow));
        }
        if (c.found.empty()) {
            EXPECT_EQ(MessagesShown(), std::vector<std::string> { "Find: String not found." });
            continue;
        }
        EXPECT_EQ(seen.back(), c.found.front()); // round again to the first
        seen.pop_back();
        EXPECT_EQ(seen, c.found);
        Press(dialog, IDCANCEL);
    }
}

TEST_F(FindReplace, NothingFoundSaysSoOverTheDialogAndLeavesNoSelection)
{
    testhost::Flow& flow = AddFlow("alpha");
    flow.InsertText("beta\tgamma\r\n", -1, UNDO_NONE, nullptr);
    ASSERT_EQ(Pieces(flow), "|[beta]>[gamma]|[alpha]$");
    Home(flow);
    HWND dialog = Open(flow, false, "a\tg"); // a tab is a piece of its own, never matched text
    Press(dialog, IDOK);
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "String not found.");
    EXPECT_EQ(boxes[0].caption, "Find");
    EXPECT_EQ(boxes[0].owner, dialog);
    EXPECT_EQ(Sel(flow), std::make_pair(-1, -1));
}

TEST_F(FindReplace, ReplaceChangesOneMatchAndSelectsTheNext)
{
    testhost::Flow& flow = AddFlow("cat cat cat");
    flow.SetSel(0, 3); // the selection seeds the find text
    HWND dialog = Open(flow, true, nullptr);
    char seeded[80] = {};
    GetDlgItemTextA(dialog, edt1, seeded, sizeof seeded);
    EXPECT_STREQ(seeded, "cat");
    SetDlgItemTextA(dialog, edt2, "dog");
    Press(dialog, psh1);
    EXPECT_EQ(Pieces(flow), "|[dog cat cat]$");
    EXPECT_EQ(Sel(flow), std::make_pair(5, 8));
    ASSERT_EQ(m_view->frames.size(), 1u);
    EXPECT_STREQ(m_view->frames[0]->GetName(), "Replace");

    // A selection that is not the find text stays: the next match is replaced instead, and the
    // one after it selected.
    flow.SetSel(0, 1);
    Press(dialog, psh1);
    EXPECT_EQ(Pieces(flow), "|[dog dog cat]$");
    EXPECT_EQ(Sel(flow), std::make_pair(9, 12));
}

TEST_F(FindReplace, ReplaceAllIsOneActionAndNeverReplacesItsOwnText)
{
    testhost::Flow& flow = AddFlow("a ba a|a");
    // Started from the middle, every match is still replaced once.
    flow.SetCaretPosition([&] {
        DPoint p = flow.GetCaretPosition();
        p += 4;
        return p;
    }());
    HWND dialog = Open(flow, true, "a");
    CheckDlgButton(dialog, chx1, BST_CHECKED);
    SetDlgItemTextA(dialog, edt2, "aa");
    Press(dialog, psh2);
    EXPECT_EQ(Pieces(flow), "|[aa ba aa]|[aa]$");
    ASSERT_EQ(m_view->frames.size(), 1u);
    DUndoFrame& frame = *m_view->frames[0];
    EXPECT_STREQ(frame.GetName(), "ReplaceAll");
    frame.Undo();
    EXPECT_EQ(Pieces(flow), "|[a ba a]|[a]$");
    frame.Redo();
    EXPECT_EQ(Pieces(flow), "|[aa ba aa]|[aa]$");
    EXPECT_TRUE(MessagesShown().empty());

    SetDlgItemTextA(dialog, edt1, "zz");
    Press(dialog, psh2);
    EXPECT_EQ(m_view->frames.size(), 1u); // nothing recorded
    EXPECT_EQ(MessagesShown(), std::vector<std::string> { "Replace: No replacements were made." });
}

TEST_F(FindReplace, ReplaceAllOverRunsTabsAndParagraphsUndoesInOneStep)
{
    // Matches inside a run, across two runs of different format, beside a tab and a mark, and
    // next to each other; replaced by longer, shorter and empty text.
    const struct {
        const char* with;
        const char* pieces;
    } cases[] = {
        { "LONG", "|[][x][LONGLONG]>[LONG]|[LONGLONGy]$" },
        { "Q", "|[][x][QQ]>[Q]|[QQy]$" },
        { "", "|[][x]>|[y]$" },
    };
    for (const auto& c : cases) {
        testhost::Flow& flow = AddFlow("");
        testhost::TextFormat bold = testhost::DefaultFormat();
        bold.font.lfWeight = 700;
        flow.AddText("xa");
        flow.AddText("bab", bold);
        flow.Append(new testhost::Tab);
        flow.AddText("ab");
        flow.AddParagraph("ababy");
        Home(flow);
        const std::string before = Pieces(flow);
        const size_t framesBefore = m_view->frames.size();
        HWND dialog = Open(flow, true, "ab");
        SetDlgItemTextA(dialog, edt2, c.with);
        Press(dialog, psh2);
        EXPECT_EQ(Pieces(flow), c.pieces) << "with \"" << c.with << '"';
        ASSERT_EQ(m_view->frames.size(), framesBefore + 1);
        m_view->frames.back()->Undo();
        EXPECT_EQ(Pieces(flow), before);
        Press(dialog, IDCANCEL);
        m_view->DetachWord(&flow);
    }
}

TEST_F(FindReplace, AChainOfFlowsIsSearchedInTurnAndReplacedAsOneAction)
{
    testhost::Flow& first = AddFlow("red green");
    testhost::Flow& second = AddFlow("blue");
    testhost::Flow& third = AddFlow("green red|red");
    HWND dialog = Open(first, false, "red", new ChainJob({ &first, &second, &third }));
    Press(dialog, IDOK);
    EXPECT_EQ(Selected(first), "red");
    Press(dialog, IDOK); // on through the second flow, which has none, to the third
    EXPECT_EQ(Sel(third), std::make_pair(7, 10));
    EXPECT_EQ(Sel(first), std::make_pair(-1, -1));

    dialog = Open(first, true, "red", new ChainJob({ &first, &second, &third }));
    SetDlgItemTextA(dialog, edt2, "pink");
    Press(dialog, psh2);
    EXPECT_EQ(Pieces(first), "|[pink green]$");
    EXPECT_EQ(Pieces(third), "|[green pink]|[pink]$");
    // The last flow had nothing left, but earlier ones replaced: no "none" message.
    EXPECT_TRUE(MessagesShown().empty());
    ASSERT_EQ(m_view->frames.size(), 1u);
    EXPECT_STREQ(m_view->frames[0]->GetName(), "ReplaceAll");
    m_view->frames[0]->Undo();
    EXPECT_EQ(Pieces(first), "|[red green]$");
    EXPECT_EQ(Pieces(second), "|[blue]$");
    EXPECT_EQ(Pieces(third), "|[green red]|[red]$");

    // A chain with no match in any flow says so and leaves no action to undo.
    dialog = Open(first, true, "violet", new ChainJob({ &first, &second, &third }));
    SetDlgItemTextA(dialog, edt2, "pink");
    Press(dialog, psh2);
    EXPECT_EQ(MessagesShown(), std::vector<std::string> { "Replace: No replacements were made." });
    EXPECT_EQ(m_view->frames.size(), 1u);
}

TEST_F(FindReplace, TheSelectionSeedsTheTextAndClosingTheDialogForgetsIt)
{
    testhost::Flow& flow = AddFlow(std::string(100, 'x'));
    flow.SetSel(0, -1);
    HWND dialog = Open(flow, true, nullptr);
    char seeded[128] = {};
    GetDlgItemTextA(dialog, edt1, seeded, sizeof seeded);
    EXPECT_EQ(std::string(seeded), std::string(79, 'x'));
    EXPECT_EQ(DProcessor::m_bScrollBarFixed, 1);
    SetDlgItemTextA(dialog, edt2, "y");
    Press(dialog, IDCANCEL);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(DProcessor::m_bScrollBarFixed, 0);
    ASSERT_TRUE(DProcessor::m_frProcess);
    EXPECT_EQ(DProcessor::m_frProcess->m_hDialog, nullptr);

    // Without a selection the next dialog starts from the closed one's texts.
    Home(flow);
    dialog = Open(flow, true, nullptr);
    GetDlgItemTextA(dialog, edt1, seeded, sizeof seeded);
    EXPECT_EQ(std::string(seeded), std::string(79, 'x'));
    GetDlgItemTextA(dialog, edt2, seeded, sizeof seeded);
    EXPECT_STREQ(seeded, "y");
}
