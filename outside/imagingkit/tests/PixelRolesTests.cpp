// The kit's pixel roles: quantising and matching, the kit's palettes, depth conversions, resize,
// rotation, fill, histogram, convolution, contrast and outline, each on small pictures whose
// every pixel is known.
#include "KitTestImages.h"

#include <imagingkit/ImageRoles.h>

#include <pravane/gdi/Guards.h>
#include <win32/GdiBitmaps.h>
#include <win32/GdiDraw.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using namespace imagingkit;
using kittest::ColorAt;
using kittest::Colors;
using kittest::KitImage;
using kittest::Pattern;
using kittest::Photo;
using kittest::PutColor;

// Hands back a bare descriptor, which the tests wrap in a KitImage. The check is EXPECT because an
// ASSERT can only stand in a function returning void: a failed allocation is recorded and the test
// runs on with whatever the descriptor then holds.
ImageDescriptor Allocated(LONG width, LONG height, int bits)
{
    ImageDescriptor image;
    EXPECT_EQ(AllocateImage(&image, width, height, bits), kOk);
    return image;
}

// Works on the colours the pixels show, not on palette entries: an unused entry is not seen, and
// two entries of one colour count once.
std::set<uint32_t> Distinct(const ImageDescriptor& image)
{
    const std::vector<uint32_t> colors = Colors(image);
    return { colors.begin(), colors.end() };
}

// Runs the same limits over both methods, then goes through a 24-bit copy to show that a picture
// already within the limit loses nothing.
TEST(KitColorRoles, QuantisingGivesAtMostTheColoursAskedAndKeepsFewerExactly)
{
    KitImage photo(Photo(40, 30));
    for (const int colors : { 2, 16, 256 }) {
        for (const int method : { 0, 2 }) {
            KitImage reduced(Allocated(40, 30, 8));
            ASSERT_EQ(ReduceAndDither(colors, &*photo, &*reduced, method), kOk);
            EXPECT_LE(reduced->colorCount, colors);
            EXPECT_LE(Distinct(*reduced).size(), static_cast<size_t>(colors));
            // Every index lies within the colours counted.
            for (LONG y = 0; y < 30; ++y) {
                // Reads the stored bytes rather than the colours, since an index past the count
                // could still show a plausible colour. At 8 bits a pixel is one byte, and RowBytes
                // gives the step from one row to the next.
                for (LONG x = 0; x < 40; ++x)
                    EXPECT_LT(
                        reduced->pixels[RowBytes(40, 8) * static_cast<size_t>(y) + static_cast<size_t>(x)],
                        reduced->colorCount);
            }
        }
    }
    // A picture of few colours keeps them all, pixel for pixel, at any depth that holds them.
    KitImage few(Pattern(12, 6, 4));
    // The 4-bit pattern has at most 16 colours, so its 24-bit copy must fit a 4-bit target again
    // even though 256 are asked for: the target's depth limits the count, not the argument alone.
    KitImage wide(Allocated(12, 6, 24));
    ASSERT_EQ(ConvertToTrueColor(&*few, &*wide), kOk);
    for (const int bits : { 4, 8 }) {
        KitImage back(Allocated(12, 6, bits));
        ASSERT_EQ(QuantizeImage(256, &*wide, &*back), kOk);
        EXPECT_EQ(Colors(*back), Colors(*few)) << bits;
    }
    // ReduceImageColors has no count argument and takes the limit from the target's colorCount, so
    // the field is set before the call. An 8-bit table has 256 entries, hence 300 is too many.
    KitImage eight(Allocated(12, 6, 8));
    eight->colorCount = 300; // clamped to the table
    EXPECT_EQ(ReduceImageColors(&*wide, &*eight), kOk);
    EXPECT_EQ(Colors(*eight), Colors(*few));
    // The refusals differ by cause: a 24-bit target has no palette to fill, a target one column
    // narrower is a size mismatch, and a null source is a bad buffer.
    KitImage deep(Allocated(12, 6, 24));
    EXPECT_EQ(QuantizeImage(16, &*wide, &*deep), kBitsNotSupported);
    KitImage other(Allocated(11, 6, 8));
    EXPECT_EQ(QuantizeImage(16, &*wide, &*other), kOutOfRange);
    EXPECT_EQ(QuantizeImage(16, nullptr, &*other), kBadImageBuffer);
}

TEST(KitColorRoles, DitheringKeepsTheMeanColourThatMappingLoses)
{
    // A flat mid-gray between black and white: the nearest colour is one of the two, the
    // dithered picture averages to the gray.
    KitImage gray(Allocated(32, 32, 24));
    for (LONG y = 0; y < 32; ++y) {
        for (LONG x = 0; x < 32; ++x)
            PutColor(*gray, x, y, 0x606060);
    }
    // 0x60 is 96, nearer to black (96 away) than to white (159 away), so method 0 turns every
    // pixel black and the mean is 0. Method 2 must make about 96/255 of the 1024 pixels white,
    // some 386 of them; the tolerance of 3 levels allows about 12 pixels either way.
    for (const auto& [method, wantMean, tolerance] :
        { std::tuple { 0, 0.0, 0.5 }, std::tuple { 2, 96.0, 3.0 } }) {
        KitImage bw(Allocated(32, 32, 1));
        ASSERT_EQ(ConvertToOneBit(method, &*gray, &*bw), kOk);
        double sum = 0;
        // The low byte is blue, which stands for all three channels as long as the pixels are
        // black or white.
        for (const uint32_t color : Colors(*bw))
            sum += color & 0xFF;
        EXPECT_NEAR(sum / (32 * 32), wantMean, tolerance) << method;
    }
}

TEST(KitColorRoles, MatchingUsesTheTargetsOwnPaletteAndMaySharePixels)
{
    KitImage source(Pattern(9, 5, 8));
    KitImage target(Allocated(9, 5, 8));
    ASSERT_EQ(SetDefaultPalette(&*target), kOk);
    EXPECT_EQ(target->colorCount, 256);
    for (const int mode : { 0, 2 }) {
        ASSERT_EQ(MatchImagePaletteDithered(&*source, &*target, mode), kOk);
        std::set<uint32_t> palette;
        for (int i = 0; i < 256; ++i)
            palette.insert(uint32_t { target->palette[i].rgbRed } << 16
                | uint32_t { target->palette[i].rgbGreen } << 8 | target->palette[i].rgbBlue);
        for (const uint32_t color : Colors(*target))
            EXPECT_TRUE(palette.count(color));
    }
    // The pixels matched in their own buffer to another palette: a descriptor over the same
    // pixels carrying that palette, as a caller remaps one picture to another's colours.
    KitImage own(Pattern(9, 5, 8));
    // RGBQUAD lists blue first, so these four entries are black, white, red and blue. The vector
    // owns the palette the descriptor below points to and must outlive it.
    std::vector<RGBQUAD> other(4, RGBQUAD { 0, 0, 0, 0 });
    other[1] = RGBQUAD { 255, 255, 255, 0 };
    other[2] = RGBQUAD { 0, 0, 255, 0 };
    other[3] = RGBQUAD { 255, 0, 0, 0 };
    // Taken before the match, which overwrites these very pixels.
    const std::vector<uint32_t> before = Colors(*own);
    // Copying the descriptor copies its pointers, not the picture: header and pixels stay those of
    // `own`, and only the palette and the count are replaced. It is kept as a plain descriptor
    // because it owns none of the memory it points to.
    ImageDescriptor remapped = *own;
    remapped.palette = other.data();
    remapped.colorCount = 4;
    ASSERT_EQ(MatchImagePalette(&*own, &remapped), kOk);
    const std::vector<uint32_t> after = Colors(remapped);
    for (size_t i = 0; i < before.size(); ++i) {
        // The nearest of the four, by squared distance.
        auto distance = [&](uint32_t a, uint32_t b) {
            int sum = 0;
            for (int shift : { 0, 8, 16 }) {
                const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
                sum += d * d;
            }
            return sum;
        };
        for (const RGBQUAD& quad : other) {
            const uint32_t candidate
                = uint32_t { quad.rgbRed } << 16 | uint32_t { quad.rgbGreen } << 8 | quad.rgbBlue;
            // Compares distances rather than colours, so that where two entries are equally near
            // either one passes.
            EXPECT_LE(distance(before[i], after[i]), distance(before[i], candidate));
        }
    }
}

TEST(KitColorRoles, TheKitsPalettesAndTheScreenDither)
{
    KitImage standard(Allocated(4, 4, 8));
    ASSERT_EQ(SetStandardPalette(&*standard), kOk);
    EXPECT_EQ(standard->colorCount, 256);
    EXPECT_EQ(standard->palette[255].rgbRed, 255);
    EXPECT_EQ(standard->palette[255].rgbBlue, 255);
    KitImage four(Allocated(4, 4, 4));
    ASSERT_EQ(SetDefaultPalette(&*four), kOk);
    EXPECT_EQ(four->colorCount, 16);
    KitImage deep(Allocated(4, 4, 24));
    EXPECT_EQ(SetDefaultPalette(&*deep), kBitsNotSupported);
    // All other fields stay valid, so only a check of the header pointer itself can refuse this
    // descriptor.
    ImageDescriptor stranger = *standard;
    stranger.header = reinterpret_cast<BITMAPINFOHEADER*>(standard->palette); // no kit block starts here
    EXPECT_EQ(SetStandardPalette(&stranger), kBadImageBuffer);

    KitImage photo(Photo(24, 16));
    // The flag picks the palette, not the depth: the target has 8 bits in both runs, with 256
    // colours or 16 in use. The error limit is wider for 16 because the dither has fewer colours
    // to mix.
    for (const auto& [eightBits, count] : { std::pair { 1, 256 }, std::pair { 0, 16 } }) {
        KitImage screen(Allocated(24, 16, 8));
        ASSERT_EQ(DitherForScreen(&*photo, &*screen, eightBits), kOk);
        EXPECT_EQ(screen->colorCount, count);
        EXPECT_LE(Distinct(*screen).size(), static_cast<size_t>(count));
        EXPECT_LT(kittest::MeanError(Colors(*screen), Colors(*photo)), eightBits ? 20 : 60);
    }
    // The target is a valid one here, so the refusal comes from the indexed source.
    KitImage indexed(Pattern(24, 16, 8));
    KitImage screen(Allocated(24, 16, 8));
    EXPECT_EQ(DitherForScreen(&*indexed, &*screen, 1), kBitsNotSupported);
}

// Checks each indexed depth widened to 8 and to 24 bits, then uses the 24-bit copy as the source
// for gray, so a fault in ConvertToTrueColor shows up before the gray is judged.
TEST(KitDepthRoles, ConversionsKeepEveryColour)
{
    for (const int bits : { 1, 4, 8 }) {
        KitImage source(Pattern(13, 7, bits));
        KitImage eight(Allocated(13, 7, 8));
        ASSERT_EQ(ExpandToEightBits(&*source, &*eight), kOk);
        EXPECT_EQ(Colors(*eight), Colors(*source)) << bits;
        KitImage deep(Allocated(13, 7, 24));
        ASSERT_EQ(ConvertToTrueColor(&*source, &*deep), kOk);
        EXPECT_EQ(Colors(*deep), Colors(*source)) << bits;
        KitImage gray(Allocated(13, 7, 8));
        ASSERT_EQ(ConvertToGray(&*deep, &*gray), kOk);
        for (LONG y = 0; y < 7; ++y) {
            for (LONG x = 0; x < 13; ++x) {
                const uint32_t c = ColorAt(*deep, x, y);
                // Weights in thousandths, with 500 added to round to nearest. Pure red gives (299
                // * 255 + 500) / 1000 = 76, seen as 0x4C4C4C; white gives exactly 255, since the
                // weights add up to 1000.
                const int luma = static_cast<int>(
                    (299 * (c >> 16) + 587 * (c >> 8 & 0xFF) + 114 * (c & 0xFF) + 500) / 1000);
                EXPECT_EQ(ColorAt(*gray, x, y), static_cast<uint32_t>(luma * 0x010101));
            }
        }
    }
    KitImage deep(Pattern(4, 4, 24));
    KitImage eight(Allocated(4, 4, 8));
    EXPECT_EQ(ExpandToEightBits(&*deep, &*eight), kBitsNotSupported);
}

TEST(KitGeometryRoles, ResizeKeepsFlatColoursAndTakesTheWorkingArea)
{
    // Flat stays flat at every scale, growing and shrinking.
    KitImage flat(Allocated(7, 5, 24));
    for (LONG y = 0; y < 5; ++y) {
        for (LONG x = 0; x < 7; ++x)
            PutColor(*flat, x, y, 0x336699);
    }
    for (const auto& [w, h] : { std::pair { 1, 1 }, std::pair { 3, 2 }, std::pair { 20, 31 } }) {
        KitImage resized(Allocated(w, h, 24));
        ASSERT_EQ(ResizeImage(&*flat, &*resized), kOk);
        EXPECT_EQ(Distinct(*resized), std::set<uint32_t> { 0x336699 });
    }
    // Indexed pictures take the nearest pixel: doubling repeats each, the area picks its part.
    KitImage source(Pattern(6, 4, 8));
    KitImage doubled(Allocated(12, 8, 8));
    // Resizing an indexed picture moves indexes, so the target needs the source's palette for the
    // colours to compare equal.
    ASSERT_EQ(CopyImagePalette(&*source, &*doubled), kOk);
    ASSERT_EQ(ResizeImage(&*source, &*doubled), kOk);
    for (LONG y = 0; y < 8; ++y) {
        for (LONG x = 0; x < 12; ++x)
            EXPECT_EQ(ColorAt(*doubled, x, y), ColorAt(*source, x / 2, y / 2));
    }
    // The corners are inclusive: columns 2 to 4 and rows 1 to 2 make 3 by 2 pixels, the size of
    // the target, so each pixel is taken once, shifted by (2, 1).
    ASSERT_EQ(SetWorkingArea(&*source, 2, 1, 4, 2), kOk);
    KitImage part(Allocated(3, 2, 8));
    ASSERT_EQ(CopyImagePalette(&*source, &*part), kOk);
    ASSERT_EQ(ResizeImage(&*source, &*part), kOk);
    for (LONG y = 0; y < 2; ++y) {
        for (LONG x = 0; x < 3; ++x)
            EXPECT_EQ(ColorAt(*part, x, y), ColorAt(*source, x + 2, y + 1));
    }
    // Column 6 is one past the last of a picture 6 wide. SetWorkingArea accepts it all the same;
    // the range is checked by the role that uses the area.
    ASSERT_EQ(SetWorkingArea(&*source, 2, 1, 6, 2), kOk);
    EXPECT_EQ(ResizeImage(&*source, &*part), kOutOfRange);
    KitImage deep(Allocated(3, 2, 24));
    // The whole picture is made the working area again, so that the refusals below come from the
    // differing depths and from the source being its own target, not from the area left above.
    ASSERT_EQ(SetWorkingArea(&*source, 0, 0, 5, 3), kOk);
    EXPECT_EQ(ResizeImage(&*source, &*deep), kBitsNotSupported);
    EXPECT_EQ(ResizeImage(&*source, &*source), kOutOfRange);
}

TEST(KitGeometryRoles, RotationTurnsCounterClockwiseAndQuarterTurnsAreExact)
{
    for (const int bits : { 1, 4, 8, 24 }) {
        KitImage source(Pattern(30, 10, bits));
        KitImage turned(Allocated(10, 30, bits));
        // A 24-bit picture has no palette to copy, so that refusal is expected and the turn goes
        // ahead.
        ASSERT_EQ(CopyImagePalette(&*source, &*turned), bits == 24 ? kBitsNotSupported : kOk);
        ASSERT_EQ(RotateImage(90, &*source, &*turned), kOk);
        // Counter-clockwise: the source's right column becomes the top row.
        for (LONG y = 0; y < 30; ++y) {
            // For example, the top left pixel (0, 0) comes from the source's top right (29, 0),
            // and the bottom left (0, 29) from the source's (0, 0).
            for (LONG x = 0; x < 10; ++x)
                ASSERT_EQ(ColorAt(*turned, x, y), ColorAt(*source, 29 - y, x))
                    << bits << " " << x << "," << y;
        }
        KitImage back(Allocated(30, 10, bits));
        ASSERT_EQ(CopyImagePalette(&*source, &*back), bits == 24 ? kBitsNotSupported : kOk);
        // -450 is a full turn and a quarter clockwise, so this undoes the 90 above and also shows
        // that angles beyond one turn are reduced.
        ASSERT_EQ(RotateImage(-450, &*turned, &*back), kOk);
        EXPECT_EQ(Colors(*back), Colors(*source)) << bits;
    }
    // Pixels no source pixel reaches keep the fill.
    KitImage square(Allocated(8, 8, 24));
    // An 8 by 8 square turned by 45 degrees measures about 11.3 pixels from corner to corner: it
    // fits into 12 by 12 but leaves the target's corners uncovered. The fill has to come before
    // the turn, which then writes black over the middle.
    KitImage larger(Allocated(12, 12, 24));
    ASSERT_EQ(FillImage(255, &*larger), kOk);
    ASSERT_EQ(RotateImage(45, &*square, &*larger), kOk);
    EXPECT_EQ(ColorAt(*larger, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(ColorAt(*larger, 6, 6), 0u);
    // Neither value can be reduced to an angle within one turn, and NaN fails every ordered
    // comparison, so a plain range test has to be written with it in mind.
    for (const double bad : { std::nan(""), std::numeric_limits<double>::infinity() })
        EXPECT_EQ(RotateImage(bad, &*square, &*larger), kOutOfRange);
    KitImage indexed(Allocated(8, 8, 8));
    EXPECT_EQ(RotateImage(10, &*square, &*indexed), kBitsNotSupported);
}

// At 1 and 4 bits the area starts inside a byte: column 3 shares its byte with column 2, which
// must keep its value. The fill value is a level, not an index, since 255 gives white at these
// depths too.
TEST(KitGeometryRoles, FillTakesTheWorkingAreaOnly)
{
    for (const int bits : { 1, 4, 8, 24 }) {
        KitImage image(Allocated(9, 4, bits));
        ASSERT_EQ(SetWorkingArea(&*image, 3, 1, 5, 2), kOk);
        ASSERT_EQ(FillImage(255, &*image), kOk);
        for (LONG y = 0; y < 4; ++y) {
            for (LONG x = 0; x < 9; ++x) {
                const bool inside = x >= 3 && x <= 5 && y >= 1 && y <= 2;
                EXPECT_EQ(ColorAt(*image, x, y), inside ? 0xFFFFFFu : 0u) << bits << " " << x << "," << y;
            }
        }
        // Column 8 is the last of nine, so 9 is stored by the first call and refused by the
        // second.
        ASSERT_EQ(SetWorkingArea(&*image, 3, 1, 9, 2), kOk);
        EXPECT_EQ(FillImage(0, &*image), kOutOfRange);
    }
}

TEST(KitPixelRoles, HistogramCountsTheWorkingArea)
{
    KitImage image(Pattern(16, 8, 8));
    DWORD table[256];
    ASSERT_EQ(ImageHistogram(&*image, table), kOk);
    DWORD total = 0;
    for (const DWORD count : table)
        total += count;
    EXPECT_EQ(total, 16u * 8u);
    // The left half holds row numbers: rows 2 and 3 of columns 0..3 are 4 pixels each.
    ASSERT_EQ(SetWorkingArea(&*image, 0, 2, 3, 3), kOk);
    ASSERT_EQ(ImageHistogram(&*image, table), kOk);
    EXPECT_EQ(table[2], 4u);
    EXPECT_EQ(table[3], 4u);
    // The first call counted the whole picture into this same table, so zeros here also show that
    // each call clears the table rather than adding to it.
    EXPECT_EQ(table[0] + table[1] + table[4], 0u);
    KitImage white(Allocated(3, 3, 24));
    ASSERT_EQ(FillImage(255, &*white), kOk);
    ASSERT_EQ(ImageHistogram(&*white, table), kOk);
    // Nine pixels give nine counts, so a 24-bit pixel is counted once and not once per channel.
    EXPECT_EQ(table[255], 9u);
    EXPECT_EQ(ImageHistogram(&*white, nullptr), kBadImageBuffer);
}

TEST(KitPixelRoles, ConvolutionAppliesNineWeightsAndADivisor)
{
    // Nine weights row by row, then the divisor. Index 4 is the pixel itself, so this kernel must
    // return the picture unchanged, edges included.
    const int identity[10] = { 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    const int box[10] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 9 };
    const int zero[10] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 0 };
    KitImage photo(Photo(10, 6));
    const std::vector<uint32_t> before = Colors(*photo);
    KitImage out(Allocated(10, 6, 24));
    ASSERT_EQ(ConvolveImage(identity, &*photo, &*out), kOk);
    EXPECT_EQ(Colors(*out), before);
    EXPECT_EQ(ConvolveImage(zero, &*photo, &*out), kOutOfRange);
    // In place: a box blur of a flat picture is the picture; one white pixel spreads a ninth.
    KitImage dot(Allocated(5, 5, 24));
    PutColor(*dot, 2, 2, 0xFFFFFF);
    // Source and target are the same, so each result has to be worked out from the pixels as they
    // were: blurred values already written must not feed their neighbours. The corner stays black
    // because its neighbours end at (1, 1), short of the white pixel.
    ASSERT_EQ(ConvolveImage(box, &*dot, &*dot), kOk);
    EXPECT_EQ(ColorAt(*dot, 1, 1), 0x1C1C1Cu); // 255 / 9, rounded
    EXPECT_EQ(ColorAt(*dot, 0, 0), 0u);
    // Indexed pictures are convolved on their colours and matched back to the palette.
    KitImage gray(Allocated(5, 5, 8));
    ASSERT_EQ(FillImage(200, &*gray), kOk);
    ASSERT_EQ(ConvolveImage(box, &*gray, &*gray), kOk);
    // 200 is 0xC8. The edges must keep it too: were the neighbours outside the picture taken as
    // black, a corner would drop to 4 * 200 / 9, about 89.
    EXPECT_EQ(Distinct(*gray), std::set<uint32_t> { 0xC8C8C8 });
}

TEST(KitPixelRoles, ContrastStretchesLevelsOverTheWholeRange)
{
    KitImage image(Allocated(4, 1, 24));
    const uint32_t levels[4] = { 0x101010, 0x404040, 0x808080, 0xF0F0F0 };
    for (LONG x = 0; x < 4; ++x)
        PutColor(*image, x, 0, levels[x]);
    KitImage out(Allocated(4, 1, 24));
    // The lower level goes to 0 and the upper to 255, with everything outside held at those ends:
    // 0x10 and 0x40 become 0, 0x80 and 0xF0 become 255.
    ASSERT_EQ(StretchContrast(0x40, 0x80, &*image, &*out), kOk);
    EXPECT_EQ(Colors(*out), (std::vector<uint32_t> { 0, 0, 0xFFFFFF, 0xFFFFFF }));
    ASSERT_EQ(StretchContrast(0x40, 0xC0, &*image, &*out), kOk);
    // Halfway through the range: (128 - 64) * 255 / 128 = 127.5, which rounds up to 128, or 0x80.
    EXPECT_EQ(ColorAt(*out, 2, 0), 0x808080u);
    // The lower level must be strictly below the upper one, and both must lie in 0 to 255.
    for (const auto& [low, high] :
        { std::pair { 5, 5 }, std::pair { -1, 20 }, std::pair { 0, 256 }, std::pair { 9, 3 } })
        EXPECT_EQ(StretchContrast(low, high, &*image, &*out), kOutOfRange);
    // Indexed: the palette is stretched, the pixels kept.
    KitImage indexed(Pattern(6, 3, 4));
    KitImage stretched(Allocated(6, 3, 4));
    // A range one level wide turns the stretch into a threshold: channels up to 100 go to 0 and
    // those from 101 to 255. The target is given no palette beforehand, as the call writes the
    // stretched one into it.
    ASSERT_EQ(StretchContrast(100, 101, &*indexed, &*stretched), kOk);
    for (LONG x = 0; x < 6; ++x) {
        const uint32_t c = ColorAt(*indexed, x, 2);
        const uint32_t s = ColorAt(*stretched, x, 2);
        for (int shift : { 0, 8, 16 })
            EXPECT_EQ(s >> shift & 0xFF, (c >> shift & 0xFF) > 100 ? 255u : 0u);
    }
}

TEST(KitDisplayRoles, AnImageShownOnABitmapReadsBackFromIt)
{
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.Get(), 12, 8));
    // Declared last and so destroyed first: the selection ends before the bitmap and then the
    // device context are released, as GDI does not delete a bitmap that is still selected.
    const gdi::ScopedSelect selected(dc.Get(), bitmap);
    for (const int bits : { 1, 4, 8, 24 }) {
        KitImage image(Pattern(10, 6, bits));
        // Starts as a made-up non-null handle, so that the 24-bit run shows ShowImage storing null
        // and not merely leaving the variable alone.
        HPALETTE palette = reinterpret_cast<HPALETTE>(1);
        ASSERT_EQ(ShowImage(dc.Get(), &palette, 2, 1, &*image), kOk);
        // A palette of the image's colours for the caller to delete; none at 24 bits.
        EXPECT_EQ(palette != nullptr, bits <= 8);
        if (palette)
            DeleteObject(palette);
        for (LONG y = 0; y < 6; ++y) {
            for (LONG x = 0; x < 10; ++x) {
                const COLORREF shown = GetPixel(dc.Get(), x + 2, y + 1);
                const uint32_t want = ColorAt(*image, x, y);
                // COLORREF keeps red in the low byte, the reverse of the kit's 0x00RRGGBB, so the
                // wanted colour is repacked before comparing.
                ASSERT_EQ(shown, RGB(want >> 16, want >> 8 & 0xFF, want & 0xFF)) << bits;
            }
        }
    }
    KitImage made;
    ASSERT_EQ(ImageFromBitmap(bitmap.Get(), nullptr, &*made), kOk);
    EXPECT_EQ(made->header->biWidth, 12);
    EXPECT_EQ(made->header->biBitCount, 24);
    // The loop ends with 24 bits, so that pattern is what the bitmap still holds. It was shown at
    // (2, 1), which puts its pixel (3, 2) at (5, 3); reordering the depths above would break this
    // check.
    KitImage last(Pattern(10, 6, 24));
    EXPECT_EQ(ColorAt(*made, 5, 3), ColorAt(*last, 3, 2));
    EXPECT_EQ(ImageFromBitmap(nullptr, nullptr, &*made), kOutOfRange);
    EXPECT_EQ(ShowImage(dc.Get(), nullptr, 0, 0, nullptr), kBadImageBuffer);
}

} // namespace
