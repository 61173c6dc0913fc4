// The source selection and acquisition exports as scripted dialogs: the busy test, the cached
// list in the registry, the stored choice brought into the list, and the kit's add-on path.
#include "TwainFixture.h"

#include <jv32/Settings.h>
#include <testkit/ModalScript.h>
#include <testkit/UiLog.h>

#include <win32/MessageBox.h>

#include <cstring>

namespace {

using twaintest::RecordingTwain;
using twaintest::TwainTest;

// The list index follows the order of these lines, so 0 is One and 2 is Three.
constexpr const char* kThreeSources = "product One\nproduct Two\nproduct Three\nimage 8 6 24 ramp\n";

// A value that is not in the registry leaves the number as it was, so -99 coming back means the
// value is absent.
int StoredInt(const char* value, int missing = -99)
{
    int number = missing;
    ReadDialogKey("TwainSrc", value, number, HKEY_PRODUCT_USER);
    return number;
}

TEST_F(TwainTest, ABusyLibraryShowsItsMessageAndNoDialog)
{
    WriteScript(kThreeSources);
    testkit::ClearUiLog();
    // Any acquisition needs the idle marker, 1; with 5 the call answers -61 before it touches the
    // object. SetUp puts the marker back for the next test.
    CTwain::SetBusyMarker(5);
    RecordingTwain twain;
    int error = 0;
    EXPECT_EQ(TWAcquireImagesEx(&twain, &error), nullptr);
    EXPECT_EQ(error, -61);
    // The box is all that happened: a dialog run would have shown its wait cursor first.
    ASSERT_EQ(testkit::UiLog().size(), 1u);
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    // The first 24 characters are the first line with its newline; the rest of the text is left
    // open.
    EXPECT_EQ(boxes[0].text.substr(0, 24), "Twain function is busy.\n");
}

TEST_F(TwainTest, WithNoSourceTheCacheIsDeletedAndNotWritten)
{
    std::filesystem::remove(Posix("windows/twain_32/scripted.ds"));
    // Plants a cache of two sources with one old name, so that its removal can be seen below.
    WriteDialogKey("TwainSrc", "DsnCount", 2, HKEY_PRODUCT_USER);
    char stale[34] = "Old Scanner";
    WriteDialogKey("TwainSrc", "TWdsn0", static_cast<void*>(stale), sizeof stale, HKEY_PRODUCT_USER);
    testkit::ModalScript script;
    // The dialog opens even with an empty list. Cancelling it is not an error, so the code goes
    // from 7 to 0.
    script.Click(IDCANCEL);
    RecordingTwain twain;
    int error = 7;
    EXPECT_EQ(TWAcquireImagesEx(&twain, &error), nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_EQ(StoredInt("DsnCount"), -99);
    ULONG unchanged = 0;
    // A result of 0 means the old name was not found: the names are deleted along with the count.
    EXPECT_EQ(ReadDialogKey("TwainSrc", "TWdsn0", static_cast<void*>(stale), ULONG { sizeof stale },
                  unchanged, HKEY_PRODUCT_USER),
        0);
    EXPECT_EQ(twain.State(), 1);
}

// A stored index past the list, or below it, is brought into it; the select dialog leaves the
// object at state 1 whatever the user did.
TEST_F(TwainTest, TheStoredChoiceIsBroughtIntoTheList)
{
    WriteScript(kThreeSources);
    const struct {
        int stored;
        int button;
        const char* selected;
        int storedAfter;
    } cases[] = {
        { 7, IDOK, "Three", 2 },
        { -1, IDOK, "One", 0 },
        { 1, IDCANCEL, "Two", 1 },
    };
    // The selection is static and carries over between rounds, but each case expects another name
    // than the one before, so a leftover cannot pass. Index 7 becomes 2, the last of three, and -1
    // becomes 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteDialogKey("TwainSrc", "SelectedDsn", c.stored, HKEY_PRODUCT_USER);
        testkit::ModalScript script;
        script.Click(c.button);
        RecordingTwain twain;
        int error = 7;
        EXPECT_EQ(TWSelectSource(&twain, &error), c.button == IDOK ? 1 : 0);
        EXPECT_EQ(error, 0);
        // Holds after Cancel too: the call returns 0, yet the stored choice has already been made
        // the selected source.
        EXPECT_STREQ(CTwain::SelectedSource().ProductName, c.selected);
        EXPECT_EQ(twain.State(), 1);
        if (c.button == IDOK) {
            EXPECT_EQ(StoredInt("SelectedDsn"), c.storedAfter);
        }
        // The count is written again whichever button ended the dialog.
        EXPECT_EQ(StoredInt("DsnCount"), 3);
    }
}

TEST_F(TwainTest, CachedNamesAreThirtyFourBytesCutAtByte33)
{
    WriteScript("product ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n");
    testkit::ModalScript script;
    script.Click(IDCANCEL);
    RecordingTwain twain;
    EXPECT_EQ(TWSelectSource(&twain, nullptr), 0);
    char slot[40];
    // Filled with x to show where the stored value stops: 26 letters, 7 digits and the terminator
    // take bytes 0 to 33, and byte 34 keeps its x.
    std::memset(slot, 'x', sizeof slot);
    ULONG unchanged = 0;
    ASSERT_EQ(ReadDialogKey("TwainSrc", "TWdsn0", static_cast<void*>(slot), ULONG { sizeof slot }, unchanged,
                  HKEY_PRODUCT_USER),
        1);
    EXPECT_STREQ(slot, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456");
    EXPECT_EQ(slot[34], 'x'); // 34 bytes, no more
}

TEST_F(TwainTest, AcquireImagesExThroughACTwainDeliversToDibReceived)
{
    WriteScript(kThreeSources);
    WriteDialogKey("TwainSrc", "SelectedDsn", 1, HKEY_PRODUCT_USER);
    testkit::ModalScript script;
    script.Click(IDOK);
    RecordingTwain twain;
    int error = 7;
    // With a CTwain given, the image goes to its DibReceived, so null is returned even though the
    // error is 0.
    EXPECT_EQ(TWAcquireImagesEx(&twain, &error), nullptr);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(twain.images.size(), 1u);
    EXPECT_EQ(twain.images[0].cx, 8);
    EXPECT_STREQ(CTwain::SelectedSource().ProductName, "Two");
    // The marker has to be back at 1, or the next acquisition would be told that the library is
    // busy.
    EXPECT_EQ(CTwain::BusyMarker(), 1);
    EXPECT_EQ(twain.State(), 1);
    EXPECT_EQ(SequenceErrors(), 0);
}

TEST_F(TwainTest, AcquireImagesExThroughTheKitReturnsTheImage)
{
    // The extra script line makes the first transfer go through, be cancelled, or fail. Each ends
    // in its own code, and the failure alone shows a message box.
    const struct {
        const char* script;
        bool image;
        int error;
        size_t boxes;
    } cases[] = {
        { "", true, 0, 0 },
        { "cancel 1\n", false, -60, 0 }, // a cancel is not shown
        { "lie 1\n", false, -2, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        WriteScript(std::string(kThreeSources) + c.script);
        // Cleared in every round so that the boxes counted below belong to this case alone.
        testkit::ClearUiLog();
        testkit::ModalScript script;
        script.Click(IDOK);
        int error = 7;
        HGLOBAL dib = TWAcquireImagesEx(nullptr, &error);
        EXPECT_EQ(dib != nullptr, c.image);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), c.boxes);
        // Without a CTwain the returned DIB belongs to the caller, who has to unlock it and then
        // free it.
        if (dib) {
            const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
            EXPECT_EQ(header->biWidth, 8);
            EXPECT_EQ(header->biHeight, 6);
            GlobalUnlock(dib);
            GlobalFree(dib);
        }
        // Events left over from this round must not reach the source opened in the next.
        twaintesting::DropSourceEvents();
    }
}

} // namespace
