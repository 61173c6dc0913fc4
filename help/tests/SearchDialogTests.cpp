// The search dialog driven through DoModal over a help folder of the test's own: prefix typing
// on the Index page, Find on the Search page, the default button, and which page opens in
// the viewer's container when an entry is chosen.
#include <zqhelp/HelpContainer.h>
#include <zqhelp/SearchDlg.h>

#include "HelpDialogSupport.h"
#include "HelpIndexFile.h"
#include "WordListFile.h"

#include <classlib/WinApp.h>
#include <testkit/Input.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <functional>

namespace {

using helptest::ListItems;
using helptest::WindowText;

// Runs the search dialog modally against a small index and word list, and drives it with steps
// queued before DoModal starts its loop. Word list numbers are positions in the index as saved,
// whereas list box positions follow the sorted order, so the two must not be mixed. The helpers
// find a control through the page that holds it, then send the messages a user's action would
// cause. Each run ends with the dialog's result, and the page in the shared container shows which
// entry was opened.
constexpr int kTab = 1007;
// The words box and the Display button have the same ids on both pages, so an id alone does not
// name one control.
constexpr int kText = 1001;
constexpr int kIndexList = 1002;
constexpr int kDisplay = 1003;
constexpr int kResults = 1005;
constexpr int kFind = 1006;

// The index in file order: keywords unsorted, one of them twice with two pages.
const std::vector<std::pair<const char*, const char*>> kIndex = {
    { "colors", "dialog/chooscol.htm" },
    { "Bookmarks", "bookmarks.htm" },
    { "charts", "chart.htm" },
    { "Palette", "palette1.htm" },
    { "Palette", "palette2.htm" },
    { "color libraries", "dialog/colorlib.htm" },
};
// The Index page's order: sorted without regard to case.
const std::vector<std::string> kSortedKeywords
    = { "Bookmarks", "charts", "color libraries", "colors", "Palette", "Palette" };

// The child page of the dialog that holds the control.
HWND Page(HWND dialog, int controlId)
{
    // Looks at the direct children of the dialog only and returns the first that has the control,
    // or null if none has.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgItem(child, controlId))
            return child;
    }
    return nullptr;
}

HWND IndexItem(user::ModalLoop& loop, int id)
{
    // The keyword list identifies the Index page; the results list does the same for the Search
    // page below.
    return GetDlgItem(Page(loop.Window(), kIndexList), id);
}

HWND SearchItem(user::ModalLoop& loop, int id)
{
    return GetDlgItem(Page(loop.Window(), kResults), id);
}

// Clicks a button of a page, as the user would.
void ClickOnPage(HWND button)
{
    // The command goes to the page, which is the button's parent, just as a real click would send
    // it.
    SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
        reinterpret_cast<LPARAM>(button));
}

void DoubleClick(HWND list, int item)
{
    // The double-click notification carries no item number, so the item has to be selected first.
    SendMessageA(list, LB_SETCURSEL, item, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
        reinterpret_cast<LPARAM>(list));
}

testkit::ModalStep ShowSearchTab()
{
    return [](user::ModalLoop& loop) {
        const HWND tabs = GetDlgItem(loop.Window(), kTab);
        // Setting the tab by message sends no notification, so the dialog would not change pages
        // without the WM_NOTIFY that follows.
        SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
        NMHDR header { tabs, kTab, TCN_SELCHANGE };
        SendMessageA(loop.Window(), WM_NOTIFY, kTab, reinterpret_cast<LPARAM>(&header));
    };
}

// Types into the words box of the Search page and clicks Find.
testkit::ModalStep Find(std::string words)
{
    // The words are captured by value because the step runs long after this function has returned.
    return [words](user::ModalLoop& loop) {
        SetWindowTextA(SearchItem(loop, kText), words.c_str());
        ClickOnPage(SearchItem(loop, kFind));
    };
}

bool IsDefault(HWND button)
{
    // The low four bits of the style hold the button's type; the other bits are flags and must be
    // masked off before comparing.
    return (GetWindowLongA(button, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
}

class SearchDialogTest : public helptest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        std::vector<help::IndexEntry> index;
        for (const auto& [keyword, topic] : kIndex) {
            // Saved in the order of kIndex, so that the numbers in the word list below match its
            // positions.
            index.push_back({ keyword, topic });
            WriteText(std::string("program/Help/") + topic,
                std::string("<html><body><h1>") + keyword + "</h1></body></html>");
        }
        // A page that no index entry names. If it is still showing after a run, nothing was
        // opened.
        WriteText("program/Help/start.htm", "<html><body><p>Start</p></body></html>");
        ASSERT_TRUE(help::SaveHelpIndex(ProgramFile("Help/Help.idx").c_str(), index));
        // The numbers count from 0 in kIndex: "color" stands for "colors" (0), the first "Palette"
        // (3) and "color libraries" (5).
        const std::vector<help::WordEntry> words = {
            { "color", { 0, 3, 5 } },
            { "palette", { 3, 4 } },
            { "chart", { 2, 99 } }, // 99 names no entry of the index
            { "Bookmark", { 1 } }, // capitals: never found
            { "library", { 5 } },
        };
        ASSERT_TRUE(help::SaveWordList(ProgramFile("Help/Help.wls").c_str(), words));

        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
            0, 500, 400, nullptr, nullptr));
        CRect rc(0, 0, 480, 360);
        ASSERT_TRUE(m_container.Create(&m_host, rc, 101));
        DHelpTopic start(TopicRelative, "start.htm");
        m_container.OpenTopic(start);
        testkit::PumpMessages();
    }

    void TearDown() override
    {
        // The container is a child of the host window, so it goes first; the help folder goes
        // after both.
        m_container.DestroyWindow();
        m_host.DestroyWindow();
        ProgramFolderTest::TearDown();
    }

    // The callback only queues steps; they run inside DoModal. One of them must end the dialog, or
    // the call does not return.
    INT_PTR Run(const std::function<void(testkit::ModalScript&)>& steps)
    {
        DSearchDlg dlg(&m_host, &m_container);
        testkit::ModalScript script;
        steps(script);
        const INT_PTR result = dlg.DoModal();
        // Steps left over mean that the dialog closed too early.
        EXPECT_EQ(script.PendingSteps(), 0u);
        // The message is built only on failure, so front() is never called on an empty list.
        EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
        // Lets the opening of a chosen page finish before the caller asks what is shown.
        testkit::PumpMessages();
        return result;
    }

    // The page the container shows, as a path relative to the help folder.
    std::string Shown()
    {
        const std::string url = helptest::Str(m_container.GetLocationURL());
        const std::string help = helptest::Str(DHelpTopic(TopicRelative, "").GetTopicPath());
        // An address outside the help folder is returned whole, so a mismatch shows up in the
        // failure text.
        return url.starts_with(help) ? url.substr(help.size()) : url;
    }

    static size_t Beeps() { return testkit::UiLogOf(testkit::UiEventKind::Beep).size(); }

    CWnd m_host;
    DHelpContainer m_container;
};

TEST_F(SearchDialogTest, IndexTypingSelectsTheFirstKeywordWithThePrefix)
{
    // Positions refer to kSortedKeywords. "co" passes "Bookmarks" and "charts" and stops at "color
    // libraries" (2); "pal" takes the first of the two "Palette" entries (4). "Palettes" is longer
    // than any keyword it resembles, and an empty box selects nothing.
    const struct {
        const char* typed;
        int selected;
    } cases[] = {
        { "co", 2 },
        { "COLORS", 3 },
        { "pal", 4 },
        { "Palettes", -1 },
        { "zz", -1 },
        { "", -1 },
    };
    Run([&](testkit::ModalScript& s) {
        s.Then([](user::ModalLoop& loop) {
            EXPECT_TRUE(IsWindowVisible(Page(loop.Window(), kIndexList)));
            EXPECT_FALSE(IsWindowVisible(Page(loop.Window(), kResults)));
            EXPECT_EQ(ListItems(IndexItem(loop, kIndexList)), kSortedKeywords);
        });
        for (const auto& c : cases) {
            // The steps run after this loop has ended, so they may refer to elements of the array
            // but not to a loop copy.
            s.Then([&c](user::ModalLoop& loop) {
                SCOPED_TRACE(c.typed);
                const HWND list = IndexItem(loop, kIndexList);
                SendMessageA(list, LB_SETCURSEL, 0, 0); // something selected before
                SetWindowTextA(IndexItem(loop, kText), c.typed);
                EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.selected);
                EXPECT_EQ(WindowText(IndexItem(loop, kText)), c.typed); // the box keeps what was typed
            });
        }
        // With no selection, Display only beeps and the dialog stays.
        s.Then([](user::ModalLoop& loop) { ClickOnPage(IndexItem(loop, kDisplay)); });
        s.Then([](user::ModalLoop&) { EXPECT_EQ(Beeps(), 1u); });
        s.Click(IDCANCEL);
    });
    EXPECT_EQ(Shown(), "start.htm");
}

TEST_F(SearchDialogTest, IndexChoiceFillsTheBoxAndDisplayOpensIt)
{
    const INT_PTR result = Run([](testkit::ModalScript& s) {
        s.Then([](user::ModalLoop& loop) {
             const HWND list = IndexItem(loop, kIndexList);
             // Position 3 in the sorted list is "colors", which is entry 0 of the index and leads
             // to dialog/chooscol.htm.
             SendMessageA(list, LB_SETCURSEL, 3, 0);
             helptest::NotifySelChange(list);
             EXPECT_EQ(WindowText(IndexItem(loop, kText)), "colors");
             // Filling the box must not lose the selection, because Display only beeps without
             // one.
             EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
         }).Then([](user::ModalLoop& loop) { ClickOnPage(IndexItem(loop, kDisplay)); });
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Shown(), "dialog/chooscol.htm");
}

TEST_F(SearchDialogTest, DoubleClickOpensEachEntryOfARepeatedKeyword)
{
    // The keyword alone cannot tell the two entries apart, so each row must keep its own page.
    // Rows 4 and 5 of the index list are rows 0 and 1 of the results. The expected page differs
    // from one case to the next, so a page left from the previous run cannot pass for the right
    // one.
    const struct {
        bool searchTab;
        int item;
        const char* page;
    } cases[] = {
        { false, 4, "palette1.htm" },
        { false, 5, "palette2.htm" },
        { true, 0, "palette1.htm" },
        { true, 1, "palette2.htm" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const INT_PTR result = Run([&](testkit::ModalScript& s) {
            if (c.searchTab) {
                s.Then(ShowSearchTab()).Then(Find("palette")).Then([&](user::ModalLoop& loop) {
                    DoubleClick(SearchItem(loop, kResults), c.item);
                });
            } else {
                s.Then([&](user::ModalLoop& loop) { DoubleClick(IndexItem(loop, kIndexList), c.item); });
            }
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(Shown(), c.page);
    }
}

TEST_F(SearchDialogTest, FindListsTheEntriesUnderEveryWord)
{
    // An entry must be listed under every word: "color" has {0, 3, 5} and "palette" has {3, 4},
    // which leaves only 3, the first "Palette". "COLOR" alone keeps all three, shown sorted by
    // keyword and not by number.
    const struct {
        const char* words;
        std::vector<std::string> results;
    } cases[] = {
        { "color  \t \tpalette", { "Palette" } }, // runs of blanks and tabs part two words
        { "color nowhere", {} }, // a missing word empties the results
        { "COLOR", { "color libraries", "colors", "Palette" } }, // capitals typed match
        { "bookmark", {} }, // the word list's capitals never match
        { "chart", { "charts" } }, // a topic number beyond the index is ignored
        { "palette", { "Palette", "Palette" } }, // one keyword, two entries
        { " \t ", kSortedKeywords }, // no words: every entry, sorted
    };
    Run([&](testkit::ModalScript& s) {
        s.Then(ShowSearchTab());
        // All the cases run in one dialog, so each search must replace the results of the one
        // before.
        for (const auto& c : cases) {
            s.Then(Find(c.words)).Then([&c](user::ModalLoop& loop) {
                SCOPED_TRACE(c.words);
                const HWND results = SearchItem(loop, kResults);
                EXPECT_EQ(ListItems(results), c.results);
                // With results, the focus moves to the list, the first row is selected and Display
                // becomes the default button, so that Enter opens the entry at once.
                if (!c.results.empty()) {
                    EXPECT_EQ(GetFocus(), results);
                    EXPECT_EQ(SendMessageA(results, LB_GETCURSEL, 0, 0), 0);
                    EXPECT_TRUE(IsDefault(SearchItem(loop, kDisplay)));
                    EXPECT_FALSE(IsDefault(SearchItem(loop, kFind)));
                }
            });
        }
        s.Click(IDCANCEL);
    });
}

TEST_F(SearchDialogTest, OkInTheWordsBoxFindsAndASecondOkOpens)
{
    const INT_PTR result = Run([](testkit::ModalScript& s) {
        s.Then(ShowSearchTab())
            .Then([](user::ModalLoop& loop) {
                const HWND words = SearchItem(loop, kText);
                SetFocus(words);
                // Focus in the words box makes Find the default, which is why the first OK
                // searches instead of closing the dialog.
                EXPECT_TRUE(IsDefault(SearchItem(loop, kFind)));
                EXPECT_FALSE(IsDefault(SearchItem(loop, kDisplay)));
                SetWindowTextA(words, "library");
            })
            .Click(IDOK)
            .Then([](user::ModalLoop& loop) {
                // "library" belongs to entry 5 alone, so there is one result, and it has the focus
                // for the second OK.
                const HWND results = SearchItem(loop, kResults);
                EXPECT_EQ(ListItems(results), std::vector<std::string> { "color libraries" });
                EXPECT_EQ(GetFocus(), results);
            })
            .Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Shown(), "dialog/colorlib.htm");
}

TEST_F(SearchDialogTest, EnterInTheWordsBoxFindsAndASecondEnterOpens)
{
    const INT_PTR result = Run([](testkit::ModalScript& s) {
        s.Then(ShowSearchTab())
            .Then([](user::ModalLoop& loop) {
                // The same path as the test before, but with real key input, so the focus must be
                // in the box before typing.
                SetFocus(SearchItem(loop, kText));
                testkit::TypeText("library");
                testkit::PressKey(VK_RETURN);
            })
            .Then([](user::ModalLoop& loop) {
                // The results are checked in a step of their own, after the typed keys have had
                // their turn.
                const HWND results = SearchItem(loop, kResults);
                EXPECT_EQ(WindowText(SearchItem(loop, kText)), "library");
                EXPECT_EQ(ListItems(results), std::vector<std::string> { "color libraries" });
                EXPECT_EQ(GetFocus(), results);
                // With the results list in focus, this Enter opens the entry and ends the dialog,
                // so it is the last step.
                testkit::PressKey(VK_RETURN);
            });
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Shown(), "dialog/colorlib.htm");
}

TEST_F(SearchDialogTest, DisplayWithoutAResultBeepsAndCancelEnds)
{
    const INT_PTR result = Run([](testkit::ModalScript& s) {
        s.Then(ShowSearchTab())
            .Then(Find("nowhere"))
            .Then([](user::ModalLoop& loop) { ClickOnPage(SearchItem(loop, kDisplay)); })
            .Then([](user::ModalLoop& loop) {
                EXPECT_EQ(Beeps(), 1u);
                EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::Beep)[0].value, 1u);
                // Escape on a page ends the whole dialog.
                SendMessageA(Page(loop.Window(), kResults), WM_COMMAND, IDCANCEL, 0);
            });
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Shown(), "start.htm");
}

TEST_F(SearchDialogTest, WithoutTheIndexBothPagesAreEmpty)
{
    // SetUp wrote the index, and the dialog is created only in Run, so it never sees the file. The
    // word list stays.
    std::filesystem::remove(ProgramFile("Help/Help.idx"));
    Run([](testkit::ModalScript& s) {
        s.Then([](user::ModalLoop& loop) { EXPECT_TRUE(ListItems(IndexItem(loop, kIndexList)).empty()); })
            .Then(ShowSearchTab())
            .Then(Find(""))
            .Then([](user::ModalLoop& loop) { EXPECT_TRUE(ListItems(SearchItem(loop, kResults)).empty()); })
            .Click(IDCANCEL);
    });
}

TEST_F(SearchDialogTest, Screenshots)
{
    Run([](testkit::ModalScript& s) {
        // "col" selects "color libraries", so the picture shows a typed prefix with its match.
        s.Then([](user::ModalLoop& loop) { SetWindowTextA(IndexItem(loop, kText), "col"); })
            .Then([](user::ModalLoop& loop) {
                // Taken one step after the typing, as is the second picture after its search.
                EXPECT_TRUE(testkit::SaveScreenshot(
                    loop.Window(), PRAVANE_SCREENSHOT_DIR "/search-dialog-index.png"));
            })
            .Then(ShowSearchTab())
            .Then(Find("color"))
            .Then([](user::ModalLoop& loop) {
                EXPECT_TRUE(testkit::SaveScreenshot(
                    loop.Window(), PRAVANE_SCREENSHOT_DIR "/search-dialog-search.png"));
            })
            .Click(IDCANCEL);
    });
}

} // namespace
