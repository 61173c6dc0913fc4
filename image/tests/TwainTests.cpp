// CTwain against the source manager and the scripted source: the state walk, acquisition in
// and out of acquiring mode, failed and cancelled transfers, source lists and selection.
#include "TwainFixture.h"

#include <testkit/ModalScript.h>
#include <testkit/UiLog.h>

#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/MessageBox.h>

#include <cstring>

namespace {

using twaintest::RecordingTwain;
using twaintest::TwainTest;

// The three widths differ, 32, 20 and 9, so a test can tell from the width alone which image it
// was given.
constexpr const char* kTwoDevicesThreeImages = "product Flatbed One\n"
                                               "product Feeder Two\n"
                                               "image 32 16 24 ramp\n"
                                               "image 20 10 8 checker\n"
                                               "image 9 7 1 checker\n";

TEST_F(TwainTest, ModalAcquireWalksEveryStateInOrder)
{
    WriteScript(kTwoDevicesThreeImages);
    RecordingTwain twain;
    twain.ModalAcquire(&m_window);
    // Loaded, open, source open, enabled, transfer ready, transferring, then the one image
    // outside acquiring mode closes everything down.
    EXPECT_EQ(twain.states, (std::vector<int> { 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1 }));
    // Three images are on offer, but outside acquiring mode the first is taken and the other two
    // are given up.
    ASSERT_EQ(twain.images.size(), 1u);
    EXPECT_EQ(twain.images[0].cx, 32);
    EXPECT_EQ(twain.images[0].cy, 16);
    EXPECT_EQ(twain.closeRequests, 1);
    EXPECT_EQ(CTwain::BusyMarker(), 1);
    EXPECT_EQ(SequenceErrors(), 0);
}

TEST_F(TwainTest, AcquiringModeTakesEveryPendingImageInOneTransferReady)
{
    WriteScript(kTwoDevicesThreeImages);
    RecordingTwain twain;
    twain.SetAcquringMode(1);
    twain.ModalAcquire(&m_window);
    ASSERT_EQ(twain.images.size(), 3u);
    EXPECT_EQ(twain.images[2].cx, 9);
    // One call for three images: the pending ones are fetched in a loop inside XferReady, not by a
    // new message for each.
    EXPECT_EQ(twain.xferReadyCalls, 1);
    EXPECT_EQ(twain.closeRequests, 1); // the source asks to be closed once the last is taken
    EXPECT_EQ(twain.State(), 1);
    EXPECT_EQ(SequenceErrors(), 0);
}

TEST_F(TwainTest, WithoutTheManagerBeginAcquireReportsKindZero)
{
    // Without the library file the load fails, so BeginAcquire returns 0, reports once and leaves
    // the object at state 1.
    std::filesystem::remove(Posix("windows/libTWAIN_32.so"));
    RecordingTwain twain;
    EXPECT_EQ(twain.BeginAcquire(&m_window), 0);
    EXPECT_EQ(twain.errors, (std::vector<int> { TWERR_OPEN_DSM }));
    EXPECT_EQ(twain.TwainAvailable(), 0);
    EXPECT_EQ(twain.State(), 1);
}

TEST_F(TwainTest, TheManagerIsFoundUnderTheNameTheLoaderGives)
{
    RecordingTwain twain;
    EXPECT_EQ(twain.TwainAvailable(), 1);
    // Asking whether TWAIN is there loads the manager and leaves it loaded, so the test unloads it
    // itself.
    EXPECT_EQ(twain.State(), 2);
    EXPECT_EQ(twain.UnloadSourceManager(), 1);
}

// A transfer that fails asks the user, saying the source's condition in words; Retry asks the
// source again without ending a transfer that never began, Cancel gives up the pending images.
// Neither is out of sequence.
TEST_F(TwainTest, RetryAndCancelAfterAFailedTransfer)
{
    // failAt is the transfer that fails, answer the button pressed in the box, and images the
    // number delivered in the end.
    struct Case {
        const char* name;
        int acquiringMode;
        int failAt;
        int answer;
        size_t images;
        int condition;
        const char* says;
    };
    // With the second transfer failing, Retry gets all three images, and Cancel keeps the one
    // already delivered. With the first failing outside acquiring mode, Retry gives one image and
    // Cancel none. Condition 200 has no words of its own, so its number is shown.
    const Case cases[] = {
        { "retry, acquiring mode", 1, 2, IDRETRY, 3, 5, "the source failed and has told why" },
        { "cancel, acquiring mode", 1, 2, IDCANCEL, 1, 20, "the paper jammed" },
        { "retry, one image", 0, 1, IDRETRY, 1, 1, "the source failed" },
        { "cancel, one image", 0, 1, IDCANCEL, 0, 200, "condition 200" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace is removed so that SequenceErrors counts this case alone.
        std::filesystem::remove(Posix("trace.txt"));
        WriteScript(std::string(kTwoDevicesThreeImages) + "fail " + std::to_string(c.failAt) + " "
            + std::to_string(c.condition) + "\n");
        testkit::ClearUiLog();
        testkit::ModalScript script;
        // The answer has to be in place beforehand, since ModalAcquire does not return until the
        // box has been answered.
        script.AnswerMessageBox(c.answer);
        RecordingTwain twain;
        twain.SetAcquringMode(c.acquiringMode);
        twain.ModalAcquire(&m_window);
        EXPECT_EQ(twain.images.size(), c.images);
        // Retry does not report again: one failure gives one error and one box, whatever the
        // answer.
        EXPECT_EQ(twain.errors, (std::vector<int> { TWERR_XFER }));
        EXPECT_EQ(twain.State(), 1);
        EXPECT_EQ(SequenceErrors(), 0);
        const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string("Twain image acquisition error: ") + c.says);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].value, static_cast<ULONG_PTR>(MB_RETRYCANCEL | MB_ICONERROR | MB_TOPMOST));
    }
}

TEST_F(TwainTest, ACancelledTransferSkipsItsImageOnly)
{
    WriteScript(std::string(kTwoDevicesThreeImages) + "cancel 2\n");
    RecordingTwain twain;
    twain.SetAcquringMode(1);
    twain.ModalAcquire(&m_window);
    // The cancelled image is the one 20 wide; 32 and then 9 are delivered, so the transfers go on
    // after the cancel.
    ASSERT_EQ(twain.images.size(), 2u);
    EXPECT_EQ(twain.images[1].cx, 9);
    EXPECT_EQ(twain.State(), 1);
    EXPECT_EQ(SequenceErrors(), 0);
}

TEST_F(TwainTest, SetSelectedSourceFindsANameAndKeepsTheLastChoiceForAnUnknownOne)
{
    WriteScript(kTwoDevicesThreeImages);
    RecordingTwain twain;
    EXPECT_EQ(twain.SetSelectedSource("Feeder Two", &m_window), 1);
    // A copy, not a reference, so the comparison below sees any byte of the identity that an
    // unknown name might change.
    const TW_IDENTITY chosen = CTwain::SelectedSource();
    EXPECT_STREQ(chosen.ProductName, "Feeder Two");
    EXPECT_EQ(twain.SetSelectedSource("No Such Scanner", &m_window), 0);
    EXPECT_EQ(std::memcmp(&CTwain::SelectedSource(), &chosen, sizeof chosen), 0);
    // A null name is different from an unknown one: it also returns 0, but it clears the
    // selection.
    EXPECT_EQ(twain.SetSelectedSource(nullptr, &m_window), 0);
    EXPECT_EQ(CTwain::SelectedSource().ProductName[0], '\0');
    twain.DropToState(1);
}

TEST_F(TwainTest, TheSelectedSourceIsTheOneOpened)
{
    WriteScript(kTwoDevicesThreeImages);
    RecordingTwain twain;
    // Picks the second source, so that opening the first in the list would be noticed.
    ASSERT_EQ(twain.SetSelectedSource("Feeder Two", &m_window), 1);
    ASSERT_EQ(twain.OpenSelectedSource(), 1);
    EXPECT_STREQ(CTwain::SelectedSource().ProductName, "Feeder Two");
    twain.DropToState(1);
    EXPECT_EQ(twain.State(), 1);
}

TEST_F(TwainTest, NamesOf34BytesAreCutAtByte33)
{
    // 26 letters and 8 digits fill all 34 bytes of ProductName and leave no room for a terminator.
    WriteScript("product ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567\n"
                "image 4 4 8 solid\n");
    RecordingTwain twain;
    int count = 0;
    HGLOBAL list = twain.GetSourceIdList(&count, &m_window);
    ASSERT_EQ(count, 1);
    const auto* ids = static_cast<const TW_IDENTITY*>(GlobalLock(list));
    // Compared as 34 bytes because the listed name has no terminator, and a string comparison
    // would run past the field.
    EXPECT_EQ(std::memcmp(ids[0].ProductName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567", 34), 0); // as listed
    GlobalUnlock(list);
    GlobalFree(list);
    // This name is longer than the listed one and differs from it after the cut. Both are the same
    // in their first 33 bytes, which is what counts, so the source is found, and the selection
    // keeps those 33 and a terminator.
    EXPECT_EQ(twain.SetSelectedSource("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", &m_window), 1);
    EXPECT_STREQ(CTwain::SelectedSource().ProductName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456");
    EXPECT_EQ(twain.OpenSelectedSource(), 1);
    twain.DropToState(1);
}

TEST_F(TwainTest, GetSourceIdListEndsWithAZeroRecordAndUnloads)
{
    // The list grows at each listing: the records and the count come from one.
    WriteScript(std::string(kTwoDevicesThreeImages) + "product Third\nlisting 1 3\n");
    // The first listing shows one source and the next shows three. Listing once to count and again
    // to fill would mix the two, so the size and the records are checked against the same count.
    for (int expected : { 1, 3 }) {
        SCOPED_TRACE(expected);
        RecordingTwain twain;
        int count = -1;
        HGLOBAL list = twain.GetSourceIdList(&count, &m_window);
        ASSERT_EQ(count, expected);
        // One record more than the count: 2 records for one source, 4 for three. The extra one is
        // all zero, so a caller can walk the list without the count.
        ASSERT_EQ(GlobalSize(list), (static_cast<size_t>(count) + 1) * sizeof(TW_IDENTITY));
        const auto* ids = static_cast<const TW_IDENTITY*>(GlobalLock(list));
        EXPECT_STREQ(ids[0].ProductName, "Flatbed One");
        const TW_IDENTITY zero {};
        EXPECT_EQ(std::memcmp(&ids[count], &zero, sizeof zero), 0);
        GlobalUnlock(list);
        GlobalFree(list);
        EXPECT_EQ(twain.State(), 1);
    }
}

TEST_F(TwainTest, SourceFilesThatAreNotSourcesAreSkipped)
{
    WriteScript(kTwoDevicesThreeImages);
    // Four entries end in .ds but are no source: a text file, a link to the manager's own library,
    // a folder and a link to nothing. Each has to be passed over without ending the search, so the
    // two scripted sources remain.
    WriteText("windows/twain_32/text.ds", "not a shared object");
    std::filesystem::create_symlink(PRAVANE_TWAIN_MANAGER, Posix("windows/twain_32/noentry.ds"));
    std::filesystem::create_directories(Posix("windows/twain_32/folder.ds"));
    std::filesystem::create_symlink(Posix("windows/twain_32/gone"), Posix("windows/twain_32/dangling.ds"));
    RecordingTwain twain;
    int count = 0;
    HGLOBAL list = twain.GetSourceIdList(&count, &m_window);
    EXPECT_EQ(count, 2);
    GlobalFree(list);
}

TEST_F(TwainTest, SelectSourceRunsTheManagersDialogAndReturnsToItsState)
{
    WriteScript(kTwoDevicesThreeImages);
    const struct {
        int button;
        int result;
    } cases[] = { { IDOK, 1 }, { IDCANCEL, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        testkit::ModalScript script;
        script.Click(c.button);
        RecordingTwain twain;
        EXPECT_EQ(twain.SelectSource(&m_window), c.result);
        // SelectSource loads and opens the manager for its dialog and has to undo both, after
        // Cancel as well as after OK.
        EXPECT_EQ(twain.State(), 1);
        EXPECT_TRUE(script.Errors().empty());
    }
    // Cancel came last, so the name chosen with OK in the first round has survived it.
    EXPECT_STREQ(CTwain::SelectedSource().ProductName, "Flatbed One");
}

// The manager keeps the source chosen in its dialog as the default: an empty identity opens it.
TEST_F(TwainTest, TheManagersChoiceBecomesTheDefaultSource)
{
    WriteScript(kTwoDevicesThreeImages);
    testkit::ModalScript script;
    // The steps run inside the dialog's own loop, in order: the second entry of the list is
    // selected, and then OK is pressed.
    script
        .Then([](user::ModalLoop& loop) {
            constexpr int kSourceList = 101;
            SendDlgItemMessageA(loop.Window(), kSourceList, LB_SETCURSEL, 1, 0);
        })
        .Click(IDOK);
    RecordingTwain chooser;
    ASSERT_EQ(chooser.SelectSource(&m_window), 1);
    EXPECT_STREQ(CTwain::SelectedSource().ProductName, "Feeder Two");
    RecordingTwain later;
    // Clears the static selection left by the first object, so the name found after opening can
    // come from the manager's default alone.
    later.SetSelectedSource(nullptr);
    ASSERT_EQ(later.OpenSelectedSource(), 1);
    EXPECT_STREQ(CTwain::SelectedSource().ProductName, "Feeder Two");
    later.DropToState(1);
}

TEST_F(TwainTest, OutOfSequenceTripletsAreRefused)
{
    WriteScript(kTwoDevicesThreeImages);
    RecordingTwain twain;
    ASSERT_EQ(twain.OpenSourceManager(&m_window), 1);
    ASSERT_EQ(twain.OpenSelectedSource(), 1);
    TW_PENDINGXFERS pending {};
    // Ending a transfer belongs to states 6 and 7. At state 4 the source answers with a sequence
    // error, DS returns 0 and the state does not move; the trace counts this one call.
    EXPECT_EQ(twain.DS(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), 0);
    EXPECT_EQ(twain.ResultCode(), TWRC_FAILURE);
    EXPECT_EQ(twain.ConditionCode(), TWCC_SEQERROR);
    EXPECT_EQ(twain.State(), 4);
    EXPECT_EQ(SequenceErrors(), 1);
    twain.DropToState(1);
}

TEST_F(TwainTest, AnObjectGoneMidTransferLeavesTheManagerFree)
{
    // Takes no image when the transfer is ready, and goes at state 6.
    struct Walkaway : RecordingTwain {
        // Leaves the image untaken, so the object stays at state 6 with the transfer pending.
        void XferReady(MSG*) override { }
    };
    WriteScript(kTwoDevicesThreeImages);
    {
        Walkaway twain;
        ASSERT_EQ(twain.BeginAcquire(&m_window), 1);
        MSG msg {};
        // BeginAcquire returns with the source enabled, so the test pumps the messages itself. The
        // hook offers each one to the source, which is how the object hears that a transfer is
        // ready. GetMessage gives 0 on quit and -1 on an error, and either ends the loop.
        while (twain.State() == 5 && GetMessageA(&msg, nullptr, 0, 0) > 0)
            twain.TwainMessageHook(&msg);
        ASSERT_EQ(twain.State(), 6);
    }
    // The first object was destroyed at state 6 when its block ended. A new one can load, open and
    // take all three images only if the manager and the source were let go.
    RecordingTwain next;
    next.SetAcquringMode(1);
    next.ModalAcquire(&m_window);
    EXPECT_EQ(next.images.size(), 3u);
    // The trace was not cleared in between, so this covers the closing down of the first object as
    // well.
    EXPECT_EQ(SequenceErrors(), 0);
}

} // namespace
