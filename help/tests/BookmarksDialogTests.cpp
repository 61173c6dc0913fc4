// The bookmarks dialog driven through DoModal: what it shows and enables, the questions it
// asks, and the Help.bmk it leaves behind, damaged files and failed writes included.
#include <zqhelp/HelpBookmarksDlg.h>

#include "HelpDialogSupport.h"
#include "HelpTestSupport.h"

#include <pravane/kernel/Faults.h>
#include <testkit/Pictures.h>

#include <functional>

namespace {

using helptest::Bytes;
using helptest::FileBytes;
using helptest::ListItems;
using helptest::MessageBoxTexts;
using helptest::WindowText;

constexpr int kName = 1194;
constexpr int kList = 1193;
constexpr int kAdd = 1042;
constexpr int kDelete = 1043;
constexpr int kHelp = 9;

constexpr const char* kPageUrl = "file://C|/suite/Help/dialog/chooscol.htm";
constexpr const char* kExistsQuestion
    = "The Bookmark with given name already exists. Do you want to overwrite it ?";
constexpr const char* kDeleteQuestion = "Are you sure you want to delete selected bookmarks ?";
constexpr const char* kNotSaved = "Failed to save Bookmark File";

bool Enabled(user::ModalLoop& loop, int id)
{
    return IsWindowEnabled(GetDlgItem(loop.Window(), id));
}

HWND List(user::ModalLoop& loop)
{
    return GetDlgItem(loop.Window(), kList);
}

// Selects exactly these items of the bookmark list, as the user would.
testkit::ModalStep Select(std::vector<int> items)
{
    return [items](user::ModalLoop& loop) {
        const HWND list = List(loop);
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        for (const int item : items)
            SendMessageA(list, LB_SETSEL, TRUE, item);
        helptest::NotifySelChange(list);
    };
}

class BookmarksDialogTest : public helptest::ProgramFolderTest {
protected:
    std::string File() const { return ProgramFile("Help.bmk"); }

    // Runs the dialog on the page "Colour chooser" with the script's steps.
    INT_PTR Run(const std::function<void(testkit::ModalScript&)>& steps, CString title = "Colour chooser",
        CString* chosenUrl = nullptr)
    {
        DHelpBookmarksDlg dlg(title, kPageUrl);
        testkit::ModalScript script;
        steps(script);
        const INT_PTR result = dlg.DoModal();
        EXPECT_EQ(script.PendingSteps(), 0u);
        EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
        if (chosenUrl)
            *chosenUrl = dlg.m_url;
        return result;
    }

    static Bytes BookmarkFile(std::initializer_list<std::pair<const char*, const char*>> bookmarks)
    {
        FileBytes bytes;
        bytes.Int(static_cast<int32_t>(bookmarks.size()));
        for (const auto& [name, url] : bookmarks)
            bytes.Str(name).Str(url);
        return bytes.Get();
    }
};

TEST_F(BookmarksDialogTest, StartsEmptyWithoutAFileAndWritesNoneWhenNothingChanged)
{
    const INT_PTR result = Run([](testkit::ModalScript& s) {
        s.Then([](user::ModalLoop& loop) {
             EXPECT_EQ(WindowText(loop.Window()), "Bookmarks");
             EXPECT_EQ(WindowText(GetDlgItem(loop.Window(), kName)), "Colour chooser");
             EXPECT_EQ(WindowText(GetDlgItem(loop.Window(), kHelp)), "&Help");
             EXPECT_TRUE(ListItems(List(loop)).empty());
             EXPECT_TRUE(Enabled(loop, kAdd));
             EXPECT_FALSE(Enabled(loop, IDOK));
             EXPECT_FALSE(Enabled(loop, kDelete));
         }).Click(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(Exists("program/Help.bmk"));
    EXPECT_TRUE(MessageBoxTexts().empty());
}

TEST_F(BookmarksDialogTest, AddFollowsTheNameBox)
{
    Run(
        [](testkit::ModalScript& s) {
            s.Then([](user::ModalLoop& loop) { EXPECT_FALSE(Enabled(loop, kAdd)); })
                .SetControlText(kName, "Index")
                .Then([](user::ModalLoop& loop) { EXPECT_TRUE(Enabled(loop, kAdd)); })
                .SetControlText(kName, "")
                .Then([](user::ModalLoop& loop) { EXPECT_FALSE(Enabled(loop, kAdd)); })
                .Click(IDCANCEL);
        },
        "");
}

TEST_F(BookmarksDialogTest, AddsInSortedOrderAndCloseStillWrites)
{
    Run([](testkit::ModalScript& s) {
        for (const char* name : { "zebra", "Apple", "apple", "Mango" })
            s.SetControlText(kName, name).Click(kAdd);
        s.Then([](user::ModalLoop& loop) {
             EXPECT_EQ(
                 ListItems(List(loop)), (std::vector<std::string> { "Apple", "apple", "Mango", "zebra" }));
         }).Click(IDCANCEL);
    });
    // Names that differ only in case are two bookmarks; no question was asked.
    EXPECT_TRUE(MessageBoxTexts().empty());
    EXPECT_EQ(helptest::ReadBytes(File()),
        BookmarkFile(
            { { "Apple", kPageUrl }, { "apple", kPageUrl }, { "Mango", kPageUrl }, { "zebra", kPageUrl } }));
}

TEST_F(BookmarksDialogTest, AnExactNameAsksBeforeItOverwrites)
{
    const struct {
        int answer;
        Bytes file;
    } cases[] = {
        { IDNO, BookmarkFile({ { "Colour chooser", "old" }, { "Index", "idx" } }) },
        { IDYES, BookmarkFile({ { "Colour chooser", kPageUrl }, { "Index", "idx" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        helptest::WriteBytes(File(), BookmarkFile({ { "Colour chooser", "old" }, { "Index", "idx" } }));
        testkit::ClearUiLog();
        Run([&](testkit::ModalScript& s) {
            s.Click(kAdd)
                .AnswerMessageBox(c.answer)
                .Then([](user::ModalLoop& loop) {
                    EXPECT_EQ(
                        ListItems(List(loop)), (std::vector<std::string> { "Colour chooser", "Index" }));
                    EXPECT_EQ(WindowText(GetDlgItem(loop.Window(), kName)), "Colour chooser");
                })
                .Click(IDCANCEL);
        });
        EXPECT_EQ(MessageBoxTexts(), std::vector<std::string> { kExistsQuestion });
        EXPECT_EQ(helptest::ReadBytes(File()), c.file);
    }
}

TEST_F(BookmarksDialogTest, DeletesExactlyTheSelectedBookmarks)
{
    const Bytes five = BookmarkFile({ { "a", "1" }, { "B", "2" }, { "c", "3" }, { "D", "4" }, { "e", "5" } });
    const struct {
        int answer;
        Bytes file;
    } cases[] = {
        { IDNO, five },
        { IDYES, BookmarkFile({ { "a", "1" }, { "D", "4" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        helptest::WriteBytes(File(), five);
        testkit::ClearUiLog();
        Run([&](testkit::ModalScript& s) {
            s.Then(Select({ 1, 2, 4 })) // neighbours: each deletion moves the next into place
                .Then([](user::ModalLoop& loop) {
                    EXPECT_TRUE(Enabled(loop, kDelete));
                    EXPECT_FALSE(Enabled(loop, IDOK)); // Display wants exactly one
                })
                .Click(kDelete)
                .AnswerMessageBox(c.answer)
                .Click(IDCANCEL);
        });
        EXPECT_EQ(MessageBoxTexts(), std::vector<std::string> { kDeleteQuestion });
        EXPECT_EQ(helptest::ReadBytes(File()), c.file);
    }
}

TEST_F(BookmarksDialogTest, DisplayHandsBackTheChosenBookmark)
{
    helptest::WriteBytes(File(), BookmarkFile({ { "a", "url-a" }, { "b", "url-b" } }));
    CString url;
    const INT_PTR result = Run(
        [](testkit::ModalScript& s) {
            s.Click(IDOK) // nothing selected: the dialog stays
                .Then(Select({ 1 }))
                .Then([](user::ModalLoop& loop) { EXPECT_TRUE(Enabled(loop, IDOK)); })
                .Click(IDOK);
        },
        "Colour chooser", &url);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(helptest::Str(url), "url-b");
}

TEST_F(BookmarksDialogTest, ADamagedFileIsReplacedOnlyWhenTheUserAgrees)
{
    // Two bookmarks promised, the second cut short: the first is shown.
    Bytes damaged = BookmarkFile({ { "kept", "k" } });
    damaged[0] = 2;
    damaged.push_back(4);
    const struct {
        int answer;
        Bytes file;
    } cases[] = {
        { IDNO, damaged },
        { IDYES, BookmarkFile({ { "Colour chooser", kPageUrl }, { "kept", "k" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        helptest::WriteBytes(File(), damaged);
        testkit::ClearUiLog();
        Run([&](testkit::ModalScript& s) {
            s.Then([](user::ModalLoop& loop) {
                 EXPECT_EQ(ListItems(List(loop)), std::vector<std::string> { "kept" });
             })
                .Click(kAdd)
                .Click(IDCANCEL)
                .AnswerMessageBox(c.answer);
        });
        ASSERT_EQ(MessageBoxTexts().size(), 1u);
        EXPECT_EQ(helptest::ReadBytes(File()), c.file);
    }
}

TEST_F(BookmarksDialogTest, AFailedWriteSaysSoAndKeepsTheOldFile)
{
    const Bytes old = BookmarkFile({ { "old", "o" } });
    helptest::WriteBytes(File(), old);
    Run([](testkit::ModalScript& s) {
        s.Click(kAdd)
            .Then([](user::ModalLoop&) { kernel::InjectPersistentFault(kernel::Fault::FileWrite); })
            .Click(IDCANCEL);
    });
    kernel::ClearFaults();
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNotSaved);
    EXPECT_EQ(boxes[0].value & MB_ICONMASK, static_cast<ULONG_PTR>(MB_ICONSTOP));
    EXPECT_EQ(helptest::ReadBytes(File()), old);
}

TEST_F(BookmarksDialogTest, ReopensWhereItWasClosed)
{
    Run([](testkit::ModalScript& s) {
        s.Then([](user::ModalLoop& loop) {
             SetWindowPos(loop.Window(), nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         }).Click(IDCANCEL);
    });
    Run([](testkit::ModalScript& s) {
        s.Then([](user::ModalLoop& loop) {
             RECT rc {};
             GetWindowRect(loop.Window(), &rc);
             EXPECT_EQ(rc.left, 123);
             EXPECT_EQ(rc.top, 77);
         }).Click(IDCANCEL);
    });
}

TEST_F(BookmarksDialogTest, Screenshot)
{
    helptest::WriteBytes(File(),
        BookmarkFile({ { "Choosing a colour", "1" }, { "Colour libraries", "2" }, { "Contents", "3" },
            { "Search", "4" } }));
    Run([](testkit::ModalScript& s) {
        s.Then(Select({ 1 }))
            .Then([](user::ModalLoop& loop) {
                // An owner-less dialog opens at the desktop's corner, its frame off screen.
                SetWindowPos(loop.Window(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            })
            .Then([](user::ModalLoop& loop) {
                EXPECT_TRUE(
                    testkit::SaveScreenshot(loop.Window(), PRAVANE_SCREENSHOT_DIR "/bookmarks-dialog.png"));
            })
            .Click(IDCANCEL);
    });
}

} // namespace
