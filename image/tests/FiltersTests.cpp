// jvimage32's filters: every filter leaves the caller's DIB byte for byte as it was and unlocked,
// when it works, when its parameter is refused and when an allocation fails; missing DIBs give
// -40 and show nothing; the outline chain gives dark lines on white.
#include <jvimage32/ImageFilters.h>

#include "DibTestBytes.h"

#include <imagingkit/ImagingKit.h>
#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Guards.h>
#include <testkit/FaultLoop.h>
#include <testkit/UiLog.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace imagingkit;

// A packed DIB of `bits` with a pattern, in a movable block, unlocked.
kernel::GlobalMemory PatternDib(int bits, LONG width = 12, LONG height = 6)
{
    // The block is allocated and filled through the kit's descriptor, and DetachPackedDib then
    // hands it over as a plain handle. The returned GlobalMemory owns it, so a test passes
    // dib.Get() to a filter and never frees it itself.
    ImageDescriptor image;
    AllocatePackedDibImage(&image, width, height, bits);
    const size_t stride = RowBytes(width, bits);
    // The index runs over whole rows of RowBytes, so the padding at the end of a row is patterned
    // too and a stray write there shows up in the byte comparison. The row term shifts each row:
    // at 24 bits a row is 36 bytes, so byte 36 is 36 * 29 + 7 = 1051, which the cast cuts to 27.
    for (size_t i = 0; i < stride * static_cast<size_t>(height); ++i)
        image.pixels[i] = static_cast<BYTE>(i * 29 + i / stride * 7);
    return kernel::GlobalMemory(DetachPackedDib(&image));
}

using Run = std::function<HGLOBAL(HGLOBAL, int*)>;

// A row of the table gives both calls the same shape, so one loop can drive filters with different
// parameters. A null `bad` becomes an empty std::function, which tests false and skips the refusal
// checks.
struct FilterCase {
    const char* name;
    Run good; // parameters in range
    Run bad; // a parameter out of range, or null when the filter takes none
};

// The cover filters lay the DIB over itself.
const FilterCase kFilters[] = {
    { "BlurImage", BlurImage, nullptr },
    { "BlurThreshImage", [](HGLOBAL d, int* e) { return BlurThreshImage(30, d, e); },
        [](HGLOBAL d, int* e) { return BlurThreshImage(-1, d, e); } },
    { "ChangeImageBright", [](HGLOBAL d, int* e) { return ChangeImageBright(40, d, e); },
        [](HGLOBAL d, int* e) { return ChangeImageBright(300, d, e); } },
    { "CoverImage", [](HGLOBAL d, int* e) { return CoverImage(40, d, d, e); },
        [](HGLOBAL d, int* e) { return CoverImage(101, d, d, e); } },
    { "CoverClearImage", [](HGLOBAL d, int* e) { return CoverClearImage(0, d, d, e); },
        [](HGLOBAL d, int* e) { return CoverClearImage(0x1000000, d, d, e); } },
    { "CreateImageOutLine", CreateImageOutLine, nullptr },
    { "DilateImage", [](HGLOBAL d, int* e) { return DilateImage(1, d, e); },
        [](HGLOBAL d, int* e) { return DilateImage(0, d, e); } },
    { "ErodeImage", [](HGLOBAL d, int* e) { return ErodeImage(2, d, e); },
        [](HGLOBAL d, int* e) { return ErodeImage(-3, d, e); } },
    { "ExchangeImageLevel", [](HGLOBAL d, int* e) { return ExchangeImageLevel(0, 80, 255, d, e); },
        [](HGLOBAL d, int* e) { return ExchangeImageLevel(90, 80, 255, d, e); } },
    { "GammaBrightenImage", [](HGLOBAL d, int* e) { return GammaBrightenImage(1.8, d, e); },
        [](HGLOBAL d, int* e) { return GammaBrightenImage(0.0, d, e); } },
    { "HistoBrightenImage", HistoBrightenImage, nullptr },
    { "HistoEqualizeImage", HistoEqualizeImage, nullptr },
    { "IxpandImageContrast", [](HGLOBAL d, int* e) { return IxpandImageContrast(30, 220, d, e); },
        [](HGLOBAL d, int* e) { return IxpandImageContrast(220, 30, d, e); } },
    { "KodalithImage", [](HGLOBAL d, int* e) { return KodalithImage(128, d, e); },
        [](HGLOBAL d, int* e) { return KodalithImage(256, d, e); } },
    { "NegativeImage", NegativeImage, nullptr },
    { "PixellizeImage", [](HGLOBAL d, int* e) { return PixellizeImage(3, d, e); },
        [](HGLOBAL d, int* e) { return PixellizeImage(0, d, e); } },
    { "RemoveImageNoise", RemoveImageNoise, nullptr },
    { "SharpenGentleImage", SharpenGentleImage, nullptr },
    { "SharpenImage", SharpenImage, nullptr },
};

// One DIB per filter and depth goes through the working call, the refused calls and the call
// without a DIB. Its bytes and lock count are compared once at the end, so a change made by one of
// these calls fails the case.
TEST(Filters, EveryFilterLeavesTheDibAsItWasAndUnlocked)
{
    // Entries left by earlier tests would break the check for an empty log at the end.
    testkit::ClearUiLog();
    for (const FilterCase& f : kFilters) {
        for (int bits : { 1, 4, 8, 24 }) {
            SCOPED_TRACE(testing::Message() << f.name << ' ' << bits << " bits");
            const kernel::GlobalMemory dib = PatternDib(bits);
            const std::vector<std::byte> before = DibBytes(dib.Get());
            // Starting from a value other than kOk proves that the filter writes the code on
            // success as well.
            int error = 1;
            const kernel::GlobalMemory result(f.good(dib.Get(), &error));
            EXPECT_EQ(error, kOk);
            ASSERT_TRUE(result);
            // The result has to be a block of its own: both guards free what they hold, so a
            // filter returning its input would have it freed twice.
            EXPECT_NE(result.Get(), dib.Get());
            // GlobalFlags keeps the lock count in the bits of GMEM_LOCKCOUNT; 0 means that each
            // lock taken on the block was released.
            EXPECT_EQ(GlobalFlags(result.Get()) & GMEM_LOCKCOUNT, 0u);
            {
                const kernel::GlobalLockGuard lock(result.Get());
                const auto* header = lock.As<BITMAPINFOHEADER>();
                EXPECT_EQ(header->biWidth, 12);
                EXPECT_EQ(header->biHeight, 6);
            }
            if (f.bad) {
                // The successful call left kOk here, so the value is reset before the refusal is
                // checked.
                error = 1;
                EXPECT_EQ(f.bad(dib.Get(), &error), nullptr);
                EXPECT_EQ(error, kOutOfRange);
                EXPECT_EQ(f.bad(dib.Get(), nullptr), nullptr); // no error pointer
            }
            // For the cover filters this passes null for both DIBs, because their table entries
            // use the one handle twice.
            EXPECT_EQ(f.good(nullptr, &error), nullptr);
            EXPECT_EQ(error, kCannotLock);
            EXPECT_EQ(DibBytes(dib.Get()), before);
            EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
        }
    }
    // Refusals and missing DIBs are reported through the code alone; a filter that opened a
    // message box itself would leave an entry here.
    EXPECT_TRUE(testkit::UiLogOf(testkit::UiEventKind::MessageBox).empty());
}

// The table positions pick CoverImage, CreateImageOutLine and RemoveImageNoise, so inserting a row
// into kFilters before them changes which filters run here.
TEST(Filters, AFailedAllocationGivesItsCodeAndLeavesTheDib)
{
    for (const FilterCase& f : { kFilters[3], kFilters[5], kFilters[16] }) {
        const kernel::GlobalMemory dib = PatternDib(4);
        const std::vector<std::byte> before = DibBytes(dib.Get());
        SCOPED_TRACE(f.name);
        testkit::ForEachFailure(kernel::Fault::GlobalAlloc,
            [&] {
                // The body returns true when the filter succeeded and false when an allocation
                // failed on the way. kNoMemory is the only failure code accepted, and it must come
                // without a handle.
                int error = 1;
                const kernel::GlobalMemory result(f.good(dib.Get(), &error));
                if (error == kOk) {
                    EXPECT_TRUE(result);
                    return true;
                }
                EXPECT_EQ(error, kNoMemory);
                EXPECT_FALSE(result);
                return false;
            },
            { .afterEach = [&] {
                // This holds after successful runs as well as failed ones, since a filter writes
                // its result to another block.
                EXPECT_EQ(DibBytes(dib.Get()), before);
                EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
            } });
    }
}

TEST(Filters, TheCoverFiltersNeedBothDibs)
{
    const kernel::GlobalMemory dib = PatternDib(8);
    // One loop variable can hold both functions because they share a signature.
    for (auto cover : { CoverImage, CoverClearImage }) {
        int error = 0;
        EXPECT_EQ(cover(50, dib.Get(), nullptr, &error), nullptr);
        EXPECT_EQ(error, kCannotLock);
        EXPECT_EQ(cover(50, nullptr, dib.Get(), &error), nullptr);
        EXPECT_EQ(error, kCannotLock);
        EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
    }
}

TEST(Filters, TheOutlineIsDarkLinesOnWhite)
{
    // A dark square on a light ground.
    ImageDescriptor image;
    ASSERT_EQ(AllocatePackedDibImage(&image, 9, 9, 24), kOk);
    const size_t stride = RowBytes(9, 24);
    for (LONG y = 0; y < 9; ++y) {
        // The square covers 3 to 5 in both directions of a 9 x 9 picture, so it is the same upside
        // down and the bottom-up row order does not matter while filling.
        for (LONG x = 0; x < 9; ++x) {
            const bool inside = x >= 3 && x <= 5 && y >= 3 && y <= 5;
            for (int c = 0; c < 3; ++c)
                image.pixels[stride * static_cast<size_t>(y) + static_cast<size_t>(x * 3 + c)]
                    = inside ? 30 : 220;
        }
    }
    const kernel::GlobalMemory dib(DetachPackedDib(&image));
    int error = 1;
    const kernel::GlobalMemory outline(CreateImageOutLine(dib.Get(), &error));
    ASSERT_EQ(error, kOk);
    const kernel::GlobalLockGuard lock(outline.Get());
    const auto* header = lock.As<BITMAPINFOHEADER>();
    ASSERT_EQ(header->biBitCount, 8);
    // In a packed DIB the colour table follows the header and the pixels follow the table. The
    // offset of 256 entries relies on the result carrying a full 8-bit table.
    const auto* table = reinterpret_cast<const RGBQUAD*>(header + 1);
    const BYTE* pixels = reinterpret_cast<const BYTE*>(table + 256);
    // Rows are stored bottom first, so picture row y is stored row 8 - y: level(0, 0) reads stored
    // row 8. The pixel is an index, and its brightness comes from the table.
    auto level = [&](LONG x, LONG y) {
        return table[pixels[RowBytes(9, 8) * static_cast<size_t>(8 - y) + x]].rgbRed;
    };
    // An edge is found where a pixel's direct neighbourhood holds both levels. All neighbours of
    // (4, 4) lie in the square and give white; (3, 3) touches the ground and (2, 4) touches the
    // square, so both sides of the border turn dark.
    EXPECT_EQ(level(0, 0), 255); // ground
    EXPECT_EQ(level(4, 4), 255); // the square's middle
    EXPECT_EQ(level(3, 3), 0); // its edge
    EXPECT_EQ(level(2, 4), 0); // beside it
}

} // namespace
