// The acquisition add-on against the source manager and the scripted source: listing with a
// capacity, selection by name, one image, a cancel, a failure and a DIB whose header lies.
#include <imagingkit/TwainAddOn.h>

#include <testkit/TempFolderTest.h>
#include <twaintesting/TwainTestFolder.h>

#include <win32/Window.h>

#include <cstring>
#include <string>

namespace {

using imagingkit::ImageDescriptor;

// Gives each test a temporary Windows folder with the manager and a scripted source, an owner
// window and a trace file from which SequenceErrors counts protocol calls made out of order.
class TwainAddOnTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        twaintesting::LayOutTwainFolder(Posix("windows"), "", Posix("trace.txt"));
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "AddOnTestOwner";
        // The result is ignored: the class stays registered after a test, so a later registration
        // in the same process fails and the window uses the first one.
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, "AddOnTestOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
            nullptr, nullptr, nullptr);
        // The selection is global to the process and would otherwise carry over from the test
        // before.
        TwainSelectByName(m_window, nullptr); // back to the default source
    }

    void TearDown() override
    {
        // The thread's queue outlives the test, so leftover source events are dropped before their
        // window goes.
        twaintesting::DropSourceEvents();
        DestroyWindow(m_window);
        unsetenv("PRAVANE_TWAIN_TRACE");
        TempFolderTest::TearDown();
    }

    void WriteScript(std::string_view text) const { WriteText("windows/twain_32/scripted.txt", text); }

    HWND m_window = nullptr;
};

TEST_F(TwainAddOnTest, ListsWithinTheCapacityEvenWhenTheListGrows)
{
    // "listing 1 3" makes the list grow between calls: the first listing has one source, the later
    // ones three.
    WriteScript("product One\nproduct Two\nproduct ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\nlisting 1 3\n");
    int count = -1;
    ASSERT_EQ(TwainListSources(m_window, nullptr, 0, &count), 0);
    ASSERT_EQ(count, 1);
    // Room for the one counted, and a guard slot that must stay untouched.
    char names[2][34];
    std::memset(names, 'x', sizeof names);
    // `count` serves as both capacity and result. The capacity is passed by value, so the add-on's
    // early zeroing of *count does not affect it.
    ASSERT_EQ(TwainListSources(m_window, names[0], count, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(names[0], "One");
    EXPECT_EQ(names[1][0], 'x');
    char three[3][34];
    ASSERT_EQ(TwainListSources(m_window, three[0], 3, &count), 0);
    ASSERT_EQ(count, 3);
    // The 26 letters and the digits 0 to 6 make 33 characters; 7, 8 and 9 are lost.
    EXPECT_STREQ(three[2], "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"); // cut at byte 33
}

TEST_F(TwainAddOnTest, AcquiresOneImageFromTheSelectedSource)
{
    // Two images are scripted but one is taken, so the clean trace at the end also covers
    // discarding the second.
    WriteScript("product One\nproduct Two\nimage 12 5 8 ramp\nimage 4 4 24 solid\n");
    EXPECT_EQ(TwainUsable(m_window), 0);
    EXPECT_EQ(TwainSelectByName(m_window, "Two"), 0);
    // The failed selection leaves "Two" selected for the acquisition below.
    EXPECT_EQ(TwainSelectByName(m_window, "Three"), imagingkit::kNoDataSource);
    ImageDescriptor image;
    ASSERT_EQ(TwainAcquireOne(m_window, &image), 0);
    // The bounds are inclusive, hence the added 1.
    EXPECT_EQ(image.lastColumn - image.firstColumn + 1, 12);
    EXPECT_EQ(image.lastRow - image.firstRow + 1, 5);
    EXPECT_EQ(image.header->biBitCount, 8);
    EXPECT_EQ(imagingkit::FreeImage(&image), 0);
    EXPECT_EQ(twaintesting::SequenceErrors(Posix("trace.txt")), 0);
}

TEST_F(TwainAddOnTest, FailuresGiveTheirCodesAndLeaveNothingBehind)
{
    const struct {
        const char* script;
        int code;
        // -1 skips the check, because a cancel or a refused DIB records no new detail.
        int detail;
    } cases[] = {
        { "cancel 1\n", imagingkit::kScanCancelled, -1 },
        { "fail 1 5\n", imagingkit::kAcquisitionError, 5 },
        { "lie 1\n", imagingkit::kReceivingImage, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        WriteScript(std::string("product One\nimage 8 8 8 checker\n") + c.script);
        // Counted before each case, so a kit image left behind by a failure shows up as a
        // difference.
        const size_t held = imagingkit::KitImagesHeld();
        ImageDescriptor image;
        EXPECT_EQ(TwainAcquireOne(m_window, &image), c.code);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(imagingkit::KitImagesHeld(), held);
        if (c.detail >= 0) {
            EXPECT_EQ(TwainLastDetail(), c.detail);
        }
        EXPECT_EQ(twaintesting::SequenceErrors(Posix("trace.txt")), 0);
    }
}

TEST_F(TwainAddOnTest, WithoutTheManagerNothingIsUsable)
{
    // This is the file that loading TWAIN_32.DLL ends up at here; without it the session never
    // opens.
    std::filesystem::remove(Posix("windows/libTWAIN_32.so"));
    // Starts at 7 to show that the count is set to 0 even when the call fails.
    int count = 7;
    EXPECT_EQ(TwainUsable(m_window), imagingkit::kNoSourceManager);
    EXPECT_EQ(TwainListSources(m_window, nullptr, 0, &count), imagingkit::kNoSourceManager);
    EXPECT_EQ(count, 0);
    ImageDescriptor image;
    EXPECT_EQ(TwainAcquireOne(m_window, &image), imagingkit::kNoSourceManager);
}

} // namespace
