// The two-colour device: what its DC reports and how colours land on it.
#include <testkit/TwoColourDevice.h>

#include <win32/Gdi.h>

#include <gtest/gtest.h>

namespace {

TEST(TwoColourDevice, ReportsOneBitAndLandsColoursByBrightness)
{
    testkit::TwoColourDevice display(40, 30);
    ASSERT_TRUE(display.dc());
    EXPECT_EQ(GetDeviceCaps(display.dc(), TECHNOLOGY), DT_RASDISPLAY);
    // Colour depth is bits per pixel times planes, so a product of 1 means two colours.
    EXPECT_EQ(GetDeviceCaps(display.dc(), BITSPIXEL) * GetDeviceCaps(display.dc(), PLANES), 1);
    EXPECT_EQ(display.BlackPixels(), 0);
    struct Case {
        COLORREF colour;
        COLORREF lands;
    };
    // Yellow lands white while a dim yellow lands black; pure red lands black too, so one full
    // channel is not enough.
    constexpr Case kCases[] = { { RGB(255, 255, 0), RGB(255, 255, 255) }, { RGB(122, 122, 0), RGB(0, 0, 0) },
        { RGB(255, 0, 0), RGB(0, 0, 0) } };
    for (const Case& c : kCases) {
        SetPixel(display.dc(), 5, 5, c.colour);
        EXPECT_EQ(GetPixel(display.dc(), 5, 5), c.lands) << std::hex << c.colour;
    }
    // The third argument sets the technology reported; left out above, it gave a raster display.
    testkit::TwoColourDevice printer(10, 10, DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(printer.dc(), TECHNOLOGY), DT_RASPRINTER);
}

} // namespace
