// The kit's filters: identities that hold whatever the formula's details, a few values worked
// out by hand, parameters out of range refused with the target untouched, and the depth each
// kind of filter gives.
#include "KitTestImages.h"

#include <imagingkit/ImageFilters.h>
#include <imagingkit/ImageRoles.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace imagingkit;
using kittest::Colors;
using kittest::KitImage;
using kittest::Pattern;

using Filter = std::function<int(const ImageDescriptor*, ImageDescriptor*)>;

// An 8-bit gray-ramp picture of the levels given, top row first.
ImageDescriptor GrayPicture(LONG width, LONG height, const std::vector<BYTE>& levels)
{
    // The caller owns the returned image; the tests hand it to a KitImage, which frees it.
    ImageDescriptor image;
    AllocateImage(&image, width, height, 8);
    // Rows lie RowBytes apart, which can be more than the width, so a pixel's place is worked out
    // from the stride and not from the width.
    const size_t stride = RowBytes(width, 8);
    // The rows are stored bottom-up: in a picture 3 rows high, levels[0] lands at stride * 2. The
    // list is indexed without a check, so it must hold at least width * height levels.
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x)
            image.pixels[stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x)]
                = levels[static_cast<size_t>(y * width + x)];
    }
    return image;
}

// The levels of a gray picture, top row first, taken from the lowest byte (blue) of each colour.
// That byte stands for the level only where the three channels are equal. Colors looks indices up
// in the palette, so a filter may change either the palette or the pixel bytes and still be read
// correctly.
std::vector<BYTE> LevelsOf(const ImageDescriptor& image)
{
    std::vector<BYTE> levels;
    for (uint32_t color : Colors(image))
        levels.push_back(static_cast<BYTE>(color & 0xFF));
    return levels;
}

TEST(KitFilters, IdentitiesHoldAtEveryDepth)
{
    for (int bits : { 1, 4, 8, 24 }) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        KitImage picture(Pattern(11, 7, bits));
        // Pictures are compared as colours and not as bytes, so the comparison doesn't depend on
        // how a filter arranges its palette.
        const std::vector<uint32_t> before = Colors(*picture);
        KitImage twice;
        ASSERT_EQ(Negative(&*picture, &*twice), kOk);
        // Without this check a Negative that merely copied its source would pass the double
        // negation below.
        EXPECT_NE(Colors(*twice), before);
        // Source and target are the same image here, so this also covers filtering in place.
        ASSERT_EQ(Negative(&*twice, &*twice), kOk);
        EXPECT_EQ(twice->header->biBitCount, bits);
        EXPECT_EQ(Colors(*twice), before);
        EXPECT_EQ(Colors(*picture), before); // the source is only read
    }
    // Filters that leave a picture of one colour as it is.
    const std::pair<const char*, Filter> keepsConstant[] = {
        { "blur", Blur },
        { "thresholded blur", [](auto s, auto t) { return BlurBelowThreshold(255, s, t); } },
        { "sharpen", Sharpen },
        { "gentle sharpen", SharpenGently },
        { "noise removal", RemoveNoise },
        { "dilate", [](auto s, auto t) { return Dilate(3, s, t); } },
        { "erode", [](auto s, auto t) { return Erode(3, s, t); } },
        { "pixellize", [](auto s, auto t) { return Pixellize(4, s, t); } },
    };
    // The 9 x 6 size divides by 4 in neither direction, so pixellizing by 4 also meets cells cut
    // short by the border. With a reach of 3, every pixel's neighbourhood in the dilate and erode
    // cases crosses the top or the bottom edge; counting the outside as black or white would
    // change the colour.
    for (const auto& [name, filter] : keepsConstant) {
        SCOPED_TRACE(name);
        KitImage constant;
        ASSERT_EQ(AllocateImage(&*constant, 9, 6, 24), kOk);
        // Here y counts stored rows, with no flip, since all rows are alike. The bytes are blue,
        // green, red, so each pixel reads back as 0x781EC8; three different values make swapped
        // channels show.
        for (size_t y = 0; y < 6; ++y) {
            for (size_t x = 0; x < 9; ++x) {
                BYTE* pixel = constant->pixels + RowBytes(9, 24) * y + 3 * x;
                pixel[0] = 200;
                pixel[1] = 30;
                pixel[2] = 120;
            }
        }
        const std::vector<uint32_t> before = Colors(*constant);
        KitImage result;
        ASSERT_EQ(filter(&*constant, &*result), kOk);
        EXPECT_EQ(Colors(*result), before);
    }
}

TEST(KitFilters, DilateAndErodeGrowAndShrinkOnePixel)
{
    // One white pixel on black becomes a 3 x 3 square, two passes 5 x 5; eroded it goes.
    std::vector<BYTE> dot(7 * 7, 0);
    // The centre of the 7 x 7 picture, index 24. Even the 5 x 5 square of two passes leaves a rim
    // one pixel wide, so the border plays no part in the growth.
    dot[3 * 7 + 3] = 255;
    KitImage picture(GrayPicture(7, 7, dot));
    // Builds the expected picture: half is the reach from the centre, so 1 fills rows and columns
    // 2 to 4, and 2 fills 1 to 5.
    auto square = [](int half, BYTE inside, BYTE outside) {
        std::vector<BYTE> levels(7 * 7, outside);
        for (int y = 3 - half; y <= 3 + half; ++y) {
            for (int x = 3 - half; x <= 3 + half; ++x)
                levels[static_cast<size_t>(y * 7 + x)] = inside;
        }
        return levels;
    };
    KitImage result;
    ASSERT_EQ(Dilate(1, &*picture, &*result), kOk);
    EXPECT_EQ(result->header->biBitCount, 8);
    EXPECT_EQ(LevelsOf(*result), square(1, 255, 0));
    // The target still holds the previous result, so a filter has to replace what it finds there
    // and not add to it.
    ASSERT_EQ(Dilate(2, &*picture, &*result), kOk);
    EXPECT_EQ(LevelsOf(*result), square(2, 255, 0));
    // The lone white pixel has black neighbours, and the darkest of the neighbourhood wins, so
    // nothing of it is left.
    ASSERT_EQ(Erode(1, &*picture, &*result), kOk);
    EXPECT_EQ(LevelsOf(*result), std::vector<BYTE>(7 * 7, 0));
    // And the other way round for a black pixel on white.
    std::vector<BYTE> hole(7 * 7, 255);
    hole[3 * 7 + 3] = 0;
    KitImage white(GrayPicture(7, 7, hole));
    ASSERT_EQ(Erode(1, &*white, &*result), kOk);
    EXPECT_EQ(LevelsOf(*result), square(1, 0, 255));
    ASSERT_EQ(Dilate(1, &*white, &*result), kOk);
    EXPECT_EQ(LevelsOf(*result), std::vector<BYTE>(7 * 7, 255));
}

TEST(KitFilters, LevelsWorkedOutByHand)
{
    // The levels cover black, near white and the places where rules switch: 64 is the upper end of
    // the exchanged range, and 128 and 129 lie on either side of the kodalith threshold.
    const std::vector<BYTE> input { 0, 15, 64, 128, 129, 250 };
    struct Case {
        const char* name;
        Filter filter;
        std::vector<BYTE> want;
    };
    // Results are clamped and rounded to the nearest level: 250 + 10 gives 255, 15 - 20 gives 0,
    // and gamma 2 takes 15 to 61.85, hence 62. The exchanged range includes its upper end, so 64
    // becomes 99. Kodalith turns white only what lies above the threshold, so 128 goes black and
    // 129 white. Brightening scales by 255 / 250: 128 becomes 130.56, hence 131.
    const Case cases[] = {
        { "negative", Negative, { 255, 240, 191, 127, 126, 5 } },
        { "brightness +10", [](auto s, auto t) { return ChangeBrightness(10, s, t); },
            { 10, 25, 74, 138, 139, 255 } },
        { "brightness -20", [](auto s, auto t) { return ChangeBrightness(-20, s, t); },
            { 0, 0, 44, 108, 109, 230 } },
        // 255 (64 / 255)^(1/2) = 127.75
        { "gamma 2", [](auto s, auto t) { return CorrectGamma(2.0, s, t); }, { 0, 62, 128, 181, 181, 252 } },
        // (v - 20) 255 / 220
        { "contrast 20..240",
            [](auto s, auto t) {
                // The stretch is run in place on a copy. The target arrives empty, so CopyInto
                // must first give it the source's size, depth and pixels; a nonzero code from the
                // copy is returned and the stretch is not tried.
                const int code = kittest::CopyInto(s, t);
                return code ? code : StretchContrast(20, 240, t, t);
            },
            { 0, 0, 51, 125, 126, 255 } },
        { "exchange 10..64 to 99", [](auto s, auto t) { return ExchangeLevel(10, 64, 99, s, t); },
            { 0, 99, 99, 128, 129, 250 } },
        { "kodalith 128", [](auto s, auto t) { return Kodalith(128, s, t); }, { 0, 0, 0, 0, 255, 255 } },
        // The brightest level, 250, becomes white.
        { "histogram brighten", BrightenFromHistogram, { 0, 15, 65, 131, 132, 255 } },
        // One pixel at each level: level 0's share is black, the rest in steps of 51.
        { "histogram equalize", EqualizeHistogram, { 0, 51, 102, 153, 204, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitImage picture(GrayPicture(6, 1, input));
        // A new, empty target for each case keeps one filter's result from reaching the next.
        KitImage result;
        ASSERT_EQ(c.filter(&*picture, &*result), kOk);
        EXPECT_EQ(LevelsOf(*result), c.want);
    }
}

TEST(KitFilters, NeighbourhoodsWorkedOutByHand)
{
    // A vertical edge, three columns dark, three light, over three rows.
    const std::vector<BYTE> edge { 40, 40, 40, 200, 200, 200, 40, 40, 40, 200, 200, 200, 40, 40, 40, 200, 200,
        200 };
    // One row is enough to describe the wanted picture, because the edge is vertical. The top and
    // bottom rows are expected to equal the middle one, so what lies beyond the border must not
    // count as black.
    struct Case {
        const char* name;
        Filter filter;
        std::vector<BYTE> row; // every row
    };
    // Blurring moves the pixels beside the edge by 40 levels (40 to 80, 200 to 160). A threshold
    // of 50 lets that change through, while 39 leaves the pixels as they were. Pixellizing by 2
    // averages columns 2 and 3 to (40 + 200) / 2 = 120; by 4, the first cell gives (3 * 40 + 200)
    // / 4 = 80 and the last one, cut to two columns, stays 200.
    const Case cases[] = {
        // (40 3 + 200 1) / 4 = 80 and (40 + 200 3) / 4 = 160 beside the edge.
        { "blur", Blur, { 40, 40, 80, 160, 200, 200 } },
        { "thresholded blur 50", [](auto s, auto t) { return BlurBelowThreshold(50, s, t); },
            { 40, 40, 80, 160, 200, 200 } },
        { "thresholded blur 39", [](auto s, auto t) { return BlurBelowThreshold(39, s, t); },
            { 40, 40, 40, 200, 200, 200 } },
        // 9 40 - 6 40 - 3 200 = -480; 9 200 - 6 200 - 3 40 = 480
        { "sharpen", Sharpen, { 40, 40, 0, 255, 200, 200 } },
        // (8 40 - 3 40 - 200) / 4 = 0; (8 200 - 3 200 - 40) / 4 = 240
        { "gentle sharpen", SharpenGently, { 40, 40, 0, 240, 200, 200 } },
        { "outline", Outline, { 0, 0, 255, 255, 0, 0 } },
        { "pixellize 2", [](auto s, auto t) { return Pixellize(2, s, t); }, { 40, 40, 120, 120, 200, 200 } },
        { "pixellize 4", [](auto s, auto t) { return Pixellize(4, s, t); }, { 80, 80, 80, 80, 200, 200 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitImage picture(GrayPicture(6, 3, edge));
        KitImage result;
        ASSERT_EQ(c.filter(&*picture, &*result), kOk);
        std::vector<BYTE> want;
        for (int y = 0; y < 3; ++y)
            want.insert(want.end(), c.row.begin(), c.row.end());
        EXPECT_EQ(LevelsOf(*result), want);
    }
    // The median removes a lone speck.
    std::vector<BYTE> speck(5 * 5, 90);
    // Index 12 is the centre of the 5 x 5 picture. A 3 x 3 neighbourhood holds the speck at most
    // once among nine values, so the middle value is 90 everywhere.
    speck[12] = 255;
    KitImage specked(GrayPicture(5, 5, speck));
    KitImage cleaned;
    ASSERT_EQ(RemoveNoise(&*specked, &*cleaned), kOk);
    EXPECT_EQ(LevelsOf(*cleaned), std::vector<BYTE>(25, 90));
}

TEST(KitFilters, CoversBlendOrLetTheClearColourShow)
{
    KitImage under(GrayPicture(4, 2, { 0, 0, 0, 0, 100, 100, 100, 100 }));
    // The cover is narrower and taller than the picture under it. It is laid from the top left
    // corner: columns 2 and 3 keep the lower picture, and the third row, the two 9s, falls outside
    // and is dropped.
    KitImage over(GrayPicture(2, 3, { 200, 50, 200, 50, 9, 9 }));
    KitImage result;
    ASSERT_EQ(Cover(50, &*under, &*over, &*result), kOk);
    EXPECT_EQ(result->header->biWidth, 4);
    EXPECT_EQ(result->header->biHeight, 2);
    // At 50 percent the covered pixels are means: (200 + 0) / 2 = 100 and (50 + 0) / 2 = 25 in the
    // top row, (200 + 100) / 2 = 150 and (50 + 100) / 2 = 75 below.
    EXPECT_EQ(LevelsOf(*result), (std::vector<BYTE> { 100, 25, 0, 0, 150, 75, 100, 100 }));
    // Level 50 is the clear colour 0x323232: the picture under it shows.
    ASSERT_EQ(CoverClear(0x323232, &*under, &*over, &*result), kOk);
    EXPECT_EQ(LevelsOf(*result), (std::vector<BYTE> { 200, 0, 0, 0, 200, 100, 100, 100 }));
    // Colour pictures are laid over as colours.
    KitImage colours(Pattern(6, 4, 24));
    ASSERT_EQ(CoverClear(0, &*under, &*colours, &*result), kOk);
    // The lower picture is 8-bit gray, which could not hold the cover's colours, so the result
    // goes to 24 bits.
    EXPECT_EQ(result->header->biBitCount, 24);
    // Pattern gives pixel (3, 1) the colour 0x1B4978, which differs from the clear colour 0, so
    // the cover's own pixel must be seen here.
    EXPECT_EQ(kittest::ColorAt(*result, 3, 1), kittest::ColorAt(*colours, 3, 1));
}

TEST(KitFilters, ParametersOutOfRangeChangeNothing)
{
    // NaN makes every ordered comparison false, so a check written only as "gamma <= 0" would let
    // it through; infinity passes such a check too.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The contrast pair 240..20 has both ends within range and is refused for their order alone.
    // The two cover cases pass the picture as both layers, leaving the parameter as the only thing
    // to refuse.
    const std::pair<const char*, Filter> cases[] = {
        { "gamma 0", [](auto s, auto t) { return CorrectGamma(0.0, s, t); } },
        { "gamma NaN", [&](auto s, auto t) { return CorrectGamma(nan, s, t); } },
        { "gamma infinite", [&](auto s, auto t) { return CorrectGamma(inf, s, t); } },
        { "gamma negative", [](auto s, auto t) { return CorrectGamma(-1.0, s, t); } },
        { "pixellize 0", [](auto s, auto t) { return Pixellize(0, s, t); } },
        { "pixellize 1025", [](auto s, auto t) { return Pixellize(1025, s, t); } },
        { "brightness 256", [](auto s, auto t) { return ChangeBrightness(256, s, t); } },
        { "contrast 240..20", [](auto s, auto t) { return StretchContrast(240, 20, s, t); } },
        { "contrast 0..256", [](auto s, auto t) { return StretchContrast(0, 256, s, t); } },
        { "exchange to 300", [](auto s, auto t) { return ExchangeLevel(0, 10, 300, s, t); } },
        { "kodalith -1", [](auto s, auto t) { return Kodalith(-1, s, t); } },
        { "thresholded blur 256", [](auto s, auto t) { return BlurBelowThreshold(256, s, t); } },
        { "dilate 0", [](auto s, auto t) { return Dilate(0, s, t); } },
        { "erode 101", [](auto s, auto t) { return Erode(101, s, t); } },
        { "cover 101", [](auto s, auto t) { return Cover(101, s, s, t); } },
        { "clear colour -1", [](auto s, auto t) { return CoverClear(-1, s, s, t); } },
    };
    for (const auto& [name, filter] : cases) {
        SCOPED_TRACE(name);
        KitImage picture(Pattern(5, 4, 8));
        const std::vector<uint32_t> before = Colors(*picture);
        // Colours alone would not reveal a picture that was freed and allocated again with equal
        // contents; the header's address does.
        const BITMAPINFOHEADER* header = picture->header;
        // The picture is its own target, so a filter that wrote or reallocated anything before
        // checking its parameter would spoil the picture compared below.
        EXPECT_EQ(filter(&*picture, &*picture), kOutOfRange);
        EXPECT_EQ(picture->header, header);
        EXPECT_EQ(Colors(*picture), before);
    }
    // No picture at all.
    ImageDescriptor empty;
    EXPECT_EQ(Blur(&empty, &empty), kBadImageBuffer);
    EXPECT_EQ(Negative(nullptr, &empty), kBadImageBuffer);
}

TEST(KitFilters, ColourMapsKeepTheDepthAndNeighbourhoodsGiveGrayOrTrueColour)
{
    // For each kind of source, mixedBits is the depth wanted from a filter that combines
    // neighbouring pixels. The gray flag tells an 8-bit gray ramp from an 8-bit picture with a
    // coloured palette.
    struct Case {
        int bits;
        bool gray;
        int mixedBits;
    };
    for (const Case& c : { Case { 1, false, 24 }, Case { 4, false, 24 }, Case { 8, false, 24 },
             Case { 8, true, 8 }, Case { 24, false, 24 } }) {
        SCOPED_TRACE(testing::Message() << c.bits << (c.gray ? " gray" : ""));
        KitImage picture(c.gray ? GrayPicture(4, 4, std::vector<BYTE>(16, 77)) : Pattern(4, 4, c.bits));
        const std::vector<uint32_t> colours = Colors(*picture);
        KitImage mapped;
        // Kodalith maps each colour on its own, so the result fits the depth of the source,
        // palette or not.
        ASSERT_EQ(Kodalith(100, &*picture, &*mapped), kOk);
        EXPECT_EQ(mapped->header->biBitCount, c.bits);
        KitImage mixed;
        ASSERT_EQ(RemoveNoise(&*picture, &*mixed), kOk);
        // Combining neighbours can yield colours that a palette lacks, hence 24 bits; a gray ramp
        // already has every level, so the gray picture stays at 8.
        EXPECT_EQ(mixed->header->biBitCount, c.mixedBits);
        // A 1 x 1 neighbourhood's worth: pixellising by 1 keeps every colour.
        ASSERT_EQ(Pixellize(1, &*picture, &*mixed), kOk);
        // Colors gives the same form at every depth, so a palette source can be compared with a
        // 24-bit result.
        EXPECT_EQ(Colors(*mixed), colours);
    }
}

} // namespace
