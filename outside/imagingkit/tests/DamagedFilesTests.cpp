// Hostile pictures: a sound file of each format made by the kit, then damaged in one field;
// each damage gives the format's code (or, where the picture stays readable, a sound image)
// and no read outside the file.
#include "KitTestImages.h"

#include <imagingkit/ImageCodec.h>
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

using namespace imagingkit;
using kittest::KitImage;

using Damage = std::function<void(std::vector<std::byte>&)>;

const auto PutU16 = testkit::PatchLE<uint16_t, std::vector<std::byte>>;

struct DamageCase {
    const char* name;
    ImageFormat format;
    int bits;
    int options;
    Damage damage;
    int want;
};

long PeakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Decode(const ImageCodec& codec, std::span<const std::byte> file, KitImage& image)
{
    ImageInformation info;
    if (const int code = codec.ReadInformation(file, info))
        return code;
    if (const int code = AllocateImage(&*image, info.width, info.height, info.bitsPerPixel))
        return code;
    return codec.Decode(file, *image);
}

TEST(KitDamagedFiles, EachDamageGivesTheFormatsCode)
{
    // The GIF image descriptor of an 8-bit picture follows the header, the screen and its
    // 256-entry map.
    constexpr size_t kGifImage = 6 + 7 + 768;
    const DamageCase kCases[] = {
        { "PCX lines shorter than the width", ImageFormat::Pcx, 8, 0, [](auto& f) { PutU16(f, 66, 2); },
            kUnreadablePcx },
        { "PCX run past its line", ImageFormat::Pcx, 8, 0, [](auto& f) { f[128] = std::byte(0xFF); },
            kUnreadablePcx },
        { "PCX planes it does not know", ImageFormat::Pcx, 8, 0, [](auto& f) { f[65] = std::byte(2); },
            kUnreadablePcx },
        { "TARGA packet past the picture", ImageFormat::Targa, 24, 1,
            [](auto& f) { f[18] = std::byte(0xFF); }, kUnreadableTarga },
        { "TARGA colour map past 256 entries", ImageFormat::Targa, 8, 0, [](auto& f) { PutU16(f, 5, 300); },
            kUnreadableTarga },
        { "TARGA 65535 x 65535", ImageFormat::Targa, 24, 0,
            [](auto& f) {
                PutU16(f, 12, 0xFFFF);
                PutU16(f, 14, 0xFFFF);
            },
            kNoMemory },
        { "BMP run-length delta past the picture", ImageFormat::Bmp, 8, 1,
            [](auto& f) {
                const size_t bits = static_cast<size_t>(f[10]) | static_cast<size_t>(f[11]) << 8;
                const std::byte delta[] = { std::byte(0), std::byte(2), std::byte(200), std::byte(200) };
                std::copy(std::begin(delta), std::end(delta), f.begin() + static_cast<ptrdiff_t>(bits));
            },
            kOk },
        { "GIF image off the screen", ImageFormat::Gif, 8, 0,
            [](auto& f) { PutU16(f, kGifImage + 1, 60000); }, kOk },
        { "GIF image wider than the screen", ImageFormat::Gif, 8, 0, [](auto& f) { PutU16(f, 6, 3); }, kOk },
        { "GIF image past the limits", ImageFormat::Gif, 8, 0,
            [](auto& f) {
                PutU16(f, kGifImage + 5, 0xFFFF);
                PutU16(f, kGifImage + 7, 0xFFFF);
            },
            kNoMemory },
    };
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const ImageCodec& codec = CodecFor(c.format);
        KitImage source(kittest::Pattern(12, 6, c.bits));
        std::vector<std::byte> file;
        ASSERT_EQ(codec.Encode(*source, c.options, 0, file), kOk);
        c.damage(file);
        KitImage image;
        EXPECT_EQ(Decode(codec, file, image), c.want);
    }
}

// A TARGA file has no signature: a header of the format's forms whose sides are past the limits
// or zero is still taken for a TARGA file, and refused for its sides.
TEST(KitDamagedFiles, TargaSidesPastTheLimitsOrZeroAreRefusedAsTarga)
{
    const struct {
        const char* name;
        uint16_t width;
        uint16_t height;
        int want;
    } cases[] = {
        { "65535 x 65535", 0xFFFF, 0xFFFF, kNoMemory },
        { "40000 x 1", 40000, 1, kNoMemory },
        { "0 wide", 0, 6, kOutOfRange },
        { "0 high", 12, 0, kOutOfRange },
    };
    const ImageCodec& targa = CodecFor(ImageFormat::Targa);
    KitImage source(kittest::Pattern(12, 6, 24));
    std::vector<std::byte> sound;
    ASSERT_EQ(targa.Encode(*source, 0, 0, sound), kOk);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::byte> file = sound;
        PutU16(file, 12, c.width);
        PutU16(file, 14, c.height);
        EXPECT_EQ(SniffCodec(file), &targa);
        KitImage image;
        EXPECT_EQ(Decode(targa, file, image), c.want);
    }
}

// A 2 x 2 black-and-white bitmap with the 12-byte core header: 16-bit sides, a table of two
// three-byte colours (red, blue), rows bottom-up. Damages of its header give the BMP code.
constexpr uint8_t kCoreBitmap[] = {
    'B', 'M', 40, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, // file header; rows at 32
    12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 1, 0, // core header: 2 x 2, one plane, 1 bit
    0, 0, 0xFF, 0xFF, 0, 0, // red, blue
    0x40, 0, 0, 0, 0x80, 0, 0, 0, // bottom row red blue, top row blue red
};
static_assert(sizeof kCoreBitmap == 40);

TEST(KitDamagedFiles, CoreHeaderBitmapsReadAndTheirDamagesGiveTheBmpCode)
{
    const ImageCodec& bmp = CodecFor(ImageFormat::Bmp);
    const auto* first = reinterpret_cast<const std::byte*>(kCoreBitmap);
    const std::vector<std::byte> sound(first, first + sizeof kCoreBitmap);
    KitImage image;
    ASSERT_EQ(Decode(bmp, sound, image), kOk);
    EXPECT_EQ(image->header->biBitCount, 1);
    EXPECT_EQ(kittest::Colors(*image), (std::vector<uint32_t> { 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF }));

    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        { "two planes", [](auto& f) { PutU16(f, 22, 2); } },
        { "16 bits", [](auto& f) { PutU16(f, 24, 16); } },
        { "rows past the end", [](auto& f) { PutU16(f, 10, 41); } },
        { "rows inside the header", [](auto& f) { PutU16(f, 10, 20); } },
        { "no colour table", [](auto& f) { PutU16(f, 10, 26); } },
        { "no rows", [](auto& f) { f.resize(32); } },
        { "cut in the header", [](auto& f) { f.resize(20); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::byte> file = sound;
        c.damage(file);
        KitImage damaged;
        EXPECT_EQ(Decode(bmp, file, damaged), kUnreadableBmp);
    }
}

std::vector<std::byte> Fixture(const std::string& name)
{
    return testkit::ReadWhole<std::vector<std::byte>>(std::string(PRAVANE_KIT_FIXTURES) + "/" + name);
}

// Sets a one-value LONG tag of the first directory of a little-endian TIFF file.
void SetTiffLong(std::vector<std::byte>& file, uint16_t tag, uint32_t value)
{
    auto u16
        = [&](size_t at) { return static_cast<uint16_t>(uint16_t(file[at]) | uint16_t(file[at + 1]) << 8); };
    const size_t directory
        = size_t(file[4]) | size_t(file[5]) << 8 | size_t(file[6]) << 16 | size_t(file[7]) << 24;
    for (size_t i = 0, count = u16(directory); i < count; ++i) {
        const size_t entry = directory + 2 + 12 * i;
        if (u16(entry) != tag)
            continue;
        testkit::PatchLE(file, entry + 8, value);
        return;
    }
    ADD_FAILURE() << "no tag " << tag;
}

// A compressed strip whose bytes end before its rows do: both the rows read straight (8-bit
// RGB) and those through the RGBA reader (here RGB with alpha) give the format's code, not a
// partial picture. (libtiff works out an uncompressed strip's true length itself.)
TEST(KitDamagedFiles, ATiffStripShorterThanItsRowsGivesTheFormatsCode)
{
    constexpr uint16_t kStripByteCounts = 279;
    for (const char* name : { "rgb-lzw.tif", "rgba-lzw.tif" }) {
        SCOPED_TRACE(name);
        std::vector<std::byte> file = Fixture(name);
        const ImageCodec& tiff = CodecFor(ImageFormat::Tiff);
        KitImage sound;
        ASSERT_EQ(Decode(tiff, file, sound), kOk);
        SetTiffLong(file, kStripByteCounts, 10);
        KitImage image;
        EXPECT_EQ(Decode(tiff, file, image), kUnreadableTiff);
    }
}

// A PNG of a few hundred bytes whose text chunk states half a gigabyte: the reader gives the
// picture's code as it would for any short file, without taking the stated size in memory.
TEST(KitDamagedFiles, APngChunkStatingHalfAGigabyteTakesNoSuchMemory)
{
    const ImageCodec& png = CodecFor(ImageFormat::Png);
    KitImage source(kittest::Pattern(12, 6, 24));
    std::vector<std::byte> file;
    ASSERT_EQ(png.Encode(*source, 0, 0, file), kOk);
    constexpr size_t kAfterHeader = 8 + 25; // the signature and the IHDR chunk
    const std::byte text[] = { std::byte(0x20), std::byte(0), std::byte(0), std::byte(0), std::byte('t'),
        std::byte('E'), std::byte('X'), std::byte('t'), std::byte('k'), std::byte(0), std::byte('v') };
    file.insert(file.begin() + kAfterHeader, std::begin(text), std::end(text));

    const long peakBefore = PeakKilobytes();
    KitImage image;
    Decode(png, file, image);
    EXPECT_LT(PeakKilobytes() - peakBefore, 64L << 10);
}

TEST(KitDamagedFiles, AGifImageOffTheScreenLeavesTheBackground)
{
    const ImageCodec& gif = CodecFor(ImageFormat::Gif);
    KitImage source(kittest::Pattern(12, 6, 8));
    source->palette[0] = RGBQUAD { 1, 2, 3, 0 }; // the background index
    std::vector<std::byte> file;
    ASSERT_EQ(gif.Encode(*source, 0, 0, file), kOk);
    PutU16(file, 6 + 7 + 768 + 1, 8); // the image starts at column 8: 4 columns show
    KitImage image;
    ASSERT_EQ(Decode(gif, file, image), kOk);
    const std::vector<uint32_t> written = kittest::Colors(*source);
    const std::vector<uint32_t> shown = kittest::Colors(*image);
    for (LONG y = 0; y < 6; ++y) {
        for (LONG x = 0; x < 12; ++x) {
            SCOPED_TRACE(testing::Message() << x << ',' << y);
            const size_t at = static_cast<size_t>(y * 12 + x);
            EXPECT_EQ(shown[at], x < 8 ? 0x030201u : written[at - 8]);
        }
    }
}

// Files whose colour table is shorter than the indices their pixels use.
TEST(KitDamagedFiles, IndicesPastTheColourTableAreBlackAndCountedSoEveryWriterTakesThem)
{
    const DamageCase cases[] = {
        { "gif map cut to 4 entries", ImageFormat::Gif, 8, 0,
            [](std::vector<std::byte>& file) {
                file[10] = (file[10] & std::byte(0xF8)) | std::byte(1);
                file.erase(file.begin() + 6 + 7 + 4 * 3, file.begin() + 6 + 7 + 768);
            },
            kOk },
        // The table stays in the file; the header says only its first 4 entries are used.
        { "bmp colours used 4", ImageFormat::Bmp, 8, 0, [](auto& file) { PutU16(file, 46, 4); }, kOk },
        { "bmp run-length, colours used 4", ImageFormat::Bmp, 8, 1, [](auto& file) { PutU16(file, 46, 4); },
            kOk },
        { "targa map cut to 4 entries", ImageFormat::Targa, 8, 0,
            [](std::vector<std::byte>& file) {
                const size_t entryBytes = (static_cast<size_t>(file[7]) + 7) / 8;
                const size_t map = 18 + static_cast<size_t>(file[0]); // after the header and the id
                PutU16(file, 5, 4);
                file.erase(file.begin() + static_cast<ptrdiff_t>(map + 4 * entryBytes),
                    file.begin() + static_cast<ptrdiff_t>(map + 256 * entryBytes));
            },
            kOk },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageCodec& codec = CodecFor(c.format);
        KitImage source(kittest::Pattern(12, 6, c.bits));
        std::vector<std::byte> file;
        ASSERT_EQ(codec.Encode(*source, c.options, 0, file), kOk);
        c.damage(file);
        KitImage image;
        ASSERT_EQ(Decode(codec, file, image), c.want);
        const std::vector<uint32_t> written = kittest::Colors(*source);
        const std::vector<uint32_t> shown = kittest::Colors(*image);
        int highest = 0;
        for (LONG y = 0; y < 6; ++y) {
            for (LONG x = 0; x < 12; ++x) {
                const int index
                    = image->pixels[RowBytes(12, 8) * static_cast<size_t>(5 - y) + static_cast<size_t>(x)];
                const size_t at = static_cast<size_t>(y * 12 + x);
                highest = std::max(highest, index);
                EXPECT_EQ(shown[at], index < 4 ? written[at] : 0u) << x << ',' << y;
            }
        }
        ASSERT_GE(highest, 4);
        EXPECT_EQ(image->colorCount, highest + 1);
        for (const ImageCodec* writer : ImageCodecs()) {
            std::vector<std::byte> again;
            EXPECT_EQ(writer->Encode(*image, 0, 0, again), kOk) << static_cast<int>(writer->Format());
        }
    }
}

} // namespace
