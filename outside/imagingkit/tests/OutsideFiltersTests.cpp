// The filters against ImageMagick's operations of the same kernel: the same picture through
// both, every channel of every pixel within the tolerance stated for each. Skipped when
// ImageMagick is not installed.
#include "KitTestImages.h"
#include "OutsideTools.h"

#include <imagingkit/ImageFilters.h>
#include <imagingkit/ImageRoles.h>

#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace imagingkit;
using kittest::Colors;
using kittest::KitImage;
using kittest::ReadPnm;

constexpr const char* kConvert = "/usr/bin/convert-im6.q16";

// A picture with smooth gradients, hard edges and speckles, at 24 bits or in gray levels.
ImageDescriptor TestPicture(bool gray)
{
    // Both sides divide by 5, so pixellizing by 5 has only whole cells and matches ImageMagick's
    // shrinking to 8 x 6 and enlarging back.
    constexpr LONG kWidth = 40;
    constexpr LONG kHeight = 30;
    ImageDescriptor image;
    AllocateImage(&image, kWidth, kHeight, gray ? 8 : 24);
    const size_t stride = RowBytes(kWidth, gray ? 8 : 24);
    for (LONG y = 0; y < kHeight; ++y) {
        BYTE* row = image.pixels + stride * static_cast<size_t>(kHeight - 1 - y);
        for (LONG x = 0; x < kWidth; ++x) {
            // A block of 12 x 11 pixels, columns 13 to 24 and rows 9 to 19, gives the hard edges.
            const bool block = x > 12 && x < 25 && y > 8 && y < 20;
            // In each row every 17th pixel is a speck, and the row number shifts where they fall.
            const int speck = (x * 7 + y * 13) % 17 == 0 ? 90 : 0;
            // Outside the block the gradient reaches at most 39 * 5 + 29 * 2 = 253, so only a
            // speck can push the sum past 255, which is why it is clamped below.
            const int base = block ? 230 : x * 5 + y * 2;
            if (gray) {
                row[x] = static_cast<BYTE>(std::min(255, base + speck));
            } else {
                row[3 * x] = static_cast<BYTE>(std::min(255, base + speck));
                row[3 * x + 1] = static_cast<BYTE>(block ? 20 : y * 8);
                // Red wraps at 256 instead of being clamped, which adds sharp jumps from light to
                // dark along each row.
                row[3 * x + 2] = static_cast<BYTE>((x * 11 + speck) % 256);
            }
        }
    }
    return image;
}

// Writes a binary PPM: a text header, then three bytes per pixel with no row padding, top row
// first, which is the order Colors gives. A gray picture is written the same way, with three equal
// channels.
void WritePnm(const ImageDescriptor& image, const std::filesystem::path& path)
{
    const LONG width = image.header->biWidth;
    const LONG height = image.header->biHeight;
    // Binary mode keeps a pixel byte equal to a newline from being translated on platforms that do
    // so.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    for (uint32_t color : Colors(image)) {
        const char rgb[3]
            = { static_cast<char>(color >> 16), static_cast<char>(color >> 8), static_cast<char>(color) };
        out.write(rgb, 3);
    }
}

// The largest difference of any channel of any pixel; 256 for pictures of other sizes.
int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    // The result 256 lies above every tolerance in the table, so an output that is empty or of the
    // wrong size fails the comparison.
    if (a.size() != b.size() || a.empty())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift : { 0, 8, 16 })
            largest = std::max(largest,
                std::abs(static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF)));
    }
    return largest;
}

using OutsideFilter = std::function<int(const ImageDescriptor*, ImageDescriptor*)>;

// Pairs one of the kit's filters with the ImageMagick arguments for the same operation.
struct OutsideCase {
    const char* name;
    OutsideFilter filter;
    const char* operation; // ImageMagick's arguments
    int tolerance; // levels
    bool gray = false; // on the gray picture
};

class OutsideFilters : public testkit::TempFolderTest { };

TEST_F(OutsideFilters, FiltersAgreeWithImageMagicksOperations)
{
    if (!std::filesystem::exists(kConvert))
        GTEST_SKIP() << kConvert << " is not installed";
    // Levels in ImageMagick's 16-bit quanta are 257 times ours.
    const OutsideCase cases[] = {
        { "negative", Negative, "-negate", 0 },
        { "gamma", [](auto s, auto t) { return CorrectGamma(2.2, s, t); }, "-gamma 2.2", 1 },
        { "brightness", [](auto s, auto t) { return ChangeBrightness(40, s, t); }, "-evaluate add 10280", 0 },
        { "darkness", [](auto s, auto t) { return ChangeBrightness(-40, s, t); }, "-evaluate subtract 10280",
            0 },
        { "contrast",
            [](auto s, auto t) {
                // The target is empty on entry, so it is made a copy of the source before the
                // stretch runs on it in place.
                const int code = kittest::CopyInto(s, t);
                return code ? code : StretchContrast(20, 240, t, t);
            },
            "-level 5140,61680", 1 },
        { "kodalith", [](auto s, auto t) { return Kodalith(128, s, t); }, "-threshold 32896", 0, true },
        { "dilate", [](auto s, auto t) { return Dilate(1, s, t); }, "-morphology Dilate Square:1", 0 },
        { "erode", [](auto s, auto t) { return Erode(2, s, t); }, "-morphology Erode:2 Square:1", 0 },
        { "blur", Blur, "-define 'convolve:scale=!' -morphology Convolve 3x3:1,2,1,2,4,2,1,2,1", 1 },
        { "sharpen", Sharpen, "-morphology Convolve 3x3:-1,-1,-1,-1,9,-1,-1,-1,-1", 1 },
        { "gentle sharpen", SharpenGently, "-morphology Convolve 3x3:0,-0.25,0,-0.25,2,-0.25,0,-0.25,0", 1 },
        { "noise removal", RemoveNoise, "-statistic Median 3x3", 1 },
        // ImageMagick's map works on 65536 levels; ours on 256.
        { "equalize", EqualizeHistogram, "-equalize", 2, true },
        { "pixellize", [](auto s, auto t) { return Pixellize(5, s, t); }, "-scale 20% -sample 500%", 1 },
    };
    // One run of ImageMagick writes every case's picture.
    KitImage colour(TestPicture(false));
    KitImage gray(TestPicture(true));
    WritePnm(*colour, Posix("colour.ppm"));
    WritePnm(*gray, Posix("gray.ppm"));
    // One thread: its median is many times slower with a team waiting on so small a picture.
    std::string command = std::string("MAGICK_THREAD_LIMIT=1 ") + kConvert + " '" + Posix("colour.ppm")
        + "' '" + Posix("gray.ppm") + "'";
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case works on a clone inside its own parentheses, image 0 for colour and 1 for
        // gray, then writes and deletes it. The two originals therefore stay unchanged and keep
        // their numbers for the next case. The quotes keep the shell from interpreting the
        // parentheses.
        command += std::string(" '(' -clone ") + (cases[i].gray ? "1 " : "0 ") + cases[i].operation
            + " -write 'ppm:" + Posix("out" + std::to_string(i) + ".ppm") + "' +delete ')'";
    }
    // ImageMagick expects a final output; null: discards it, since the cases have already written
    // their pictures.
    command += " null:";
    // On failure the whole command is printed, so it can be run again by hand.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The index ties a case to its output: case i was written to out<i>.ppm by the command
        // above, so both loops must go through the same table in the same order.
        const OutsideCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.name << ": " << c.operation);
        KitImage ours;
        ASSERT_EQ(c.filter(c.gray ? &*gray : &*colour, &*ours), kOk);
        EXPECT_LE(LargestDifference(Colors(*ours), ReadPnm(Posix("out" + std::to_string(i) + ".ppm"))),
            c.tolerance);
    }
}

} // namespace
