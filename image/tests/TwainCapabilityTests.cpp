// CTwain's capability helpers against the scripted source, and its fixed-point conversions.
#include "TwainFixture.h"

namespace {

using twaintest::RecordingTwain;
using twaintest::TwainTest;

// Frac counts 65536ths: 0.5 is 32768 and 72.25 becomes 72 and 0.25 * 65536 = 16384. Every value
// here fits that grid exactly, so the way back has to give the same number with no rounding.
TEST(TwainFix32, ConvertsBothWays)
{
    const struct {
        double value;
        TW_INT16 whole;
        TW_UINT16 frac;
    } cases[] = { { 1.5, 1, 32768 }, { 0, 0, 0 }, { 300, 300, 0 }, { 72.25, 72, 16384 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const TW_FIX32 fix = CTwain::ToFix32(c.value);
        EXPECT_EQ(fix.Whole, c.whole);
        EXPECT_EQ(fix.Frac, c.frac);
        EXPECT_DOUBLE_EQ(CTwain::Fix32ToFloat(fix), c.value);
    }
}

class TwainCapabilityTest : public TwainTest {
protected:
    // Opens the scripted source reporting `cap` lines as given.
    void OpenWith(RecordingTwain& twain, const std::string& caps)
    {
        // The caller's capability lines go after the fixed ones, so the fixed part has to end in a
        // newline.
        WriteScript("product Flatbed\nimage 8 8 8 solid\n" + caps);
        // Opening the manager and then the source brings the object to state 4, where capabilities
        // may be asked for. The ASSERT macros return from the function they stand in, which is why
        // this helper returns void.
        ASSERT_EQ(twain.OpenSourceManager(&m_window), 1);
        ASSERT_EQ(twain.OpenSelectedSource(), 1);
    }
};

// Equal item types, or integers of one size, are interchangeable; nothing else is.
TEST_F(TwainCapabilityTest, GetCapCurrentCopiesInterchangeableTypesOnly)
{
    // A script line gives the capability, the item type and the value. In 0x8000012c the low half
    // is the whole part, 0x012c = 300, and the high half the fraction, 0x8000 = 32768 of 65536,
    // which makes 300.5. The rows asked for as double do not use the value column.
    const struct {
        const char* script;
        bool asUnsignedShort;
        int copied;
        unsigned value;
    } cases[] = {
        { "cap 0x0101 1 2\n", true, 1, 2 }, // a signed 16-bit value for unsigned short
        { "cap 0x0101 4 1 enum\n", true, 1, 1 }, // the current item of an enumeration
        { "cap 0x0101 5 2\n", true, 0, 0 }, // 32 bits for 16
        { "cap 0x1118 2 300\n", false, 0, 0 }, // an integer for a double
        { "cap 0x1118 7 0x8000012c\n", false, 1, 0 }, // 300.5 as a fixed-point number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RecordingTwain twain;
        OpenWith(twain, c.script);
        if (c.asUnsignedShort) {
            unsigned short value = 0;
            EXPECT_EQ(twain.GetCapCurrent(ICAP_PIXELTYPE, value), c.copied);
            EXPECT_EQ(value, c.value);
        } else {
            // Starts at -1 while a refusal is expected to leave 0.0, so a refused call has to
            // clear the caller's variable.
            double value = -1;
            EXPECT_EQ(twain.GetCapCurrent(ICAP_XRESOLUTION, value), c.copied);
            EXPECT_DOUBLE_EQ(value, c.copied ? 300.5 : 0.0);
        }
        // Closes the source and the manager before the next round writes a new script and opens
        // them again.
        twain.DropToState(1);
    }
}

TEST_F(TwainCapabilityTest, SetThenGetGoesThroughTheSource)
{
    RecordingTwain twain;
    OpenWith(twain, "");
    // TWAIN uses a count of -1 for as many images as the source has to give, which is what stands
    // before any count is set.
    EXPECT_EQ(twain.GetXferCount(), -1);
    EXPECT_EQ(twain.SetXferCount(2), 1);
    EXPECT_EQ(twain.GetXferCount(), 2);
    // 150.5 survives the trip through fixed point exactly, as its fraction is 32768 of 65536.
    EXPECT_EQ(twain.SetCurrentResolution(150.5), 1);
    double dpi = 0;
    EXPECT_EQ(twain.GetCapCurrent(ICAP_XRESOLUTION, dpi), 1);
    EXPECT_DOUBLE_EQ(dpi, 150.5);
    EXPECT_EQ(twain.SetCurrentPixelType(TWPT_GRAY), 1);
    unsigned int type = 9;
    EXPECT_EQ(twain.GetCapCurrent(ICAP_PIXELTYPE, type), 0); // 16 bits asked as 32
    // The refused type just above gives 0 but does not go through TwainError.
    EXPECT_EQ(twain.errors, std::vector<int>());
    twain.DropToState(1);
}

// Nothing has been opened, so the object is still below state 4. The read and the set each return
// 0 and each report once.
TEST_F(TwainCapabilityTest, CapabilitiesOutsideTheirStateReportKindThree)
{
    RecordingTwain twain;
    short value = 0;
    EXPECT_EQ(twain.GetCapCurrent(ICAP_PIXELTYPE, value), 0);
    EXPECT_EQ(twain.SetXferCount(1), 0);
    EXPECT_EQ(twain.errors, (std::vector<int> { TWERR_NOT_4, TWERR_NOT_4 }));
}

TEST_F(TwainCapabilityTest, ActualSizeFollowsTheUnits)
{
    RecordingTwain twain;
    OpenWith(twain, "cap 0x0102 4 5\n"); // pixels
    TW_IMAGEINFO info {};
    info.ImageWidth = 300;
    info.ImageLength = 200;
    // Both resolutions are 100 dots per inch. With units of pixels they play no part, and 300 by
    // 200 comes back as it is.
    info.XResolution = info.YResolution = CTwain::ToFix32(100);
    const SIZE pixels = twain.GetActualSize(nullptr, &info);
    EXPECT_EQ(pixels.cx, 300);
    EXPECT_EQ(pixels.cy, 200);
    twain.DropToState(1);
    RecordingTwain inches;
    OpenWith(inches, "");
    const SIZE screen = inches.GetActualSize(nullptr, &info); // 3 by 2 inches on a 96 dpi screen
    // With no units line the size is taken in inches: 300 / 100 * 96 = 288 across and 200 / 100 *
    // 96 = 192 down. The margin of 2 allows for rounding.
    EXPECT_NEAR(screen.cx, 288, 2);
    EXPECT_NEAR(screen.cy, 192, 2);
    inches.DropToState(1);
}

} // namespace
