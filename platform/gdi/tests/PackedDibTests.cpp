// The packed-DIB reader: one small sound picture, the header forms and layouts it takes, and a
// table of damages it refuses.
#include <pravane/gdi/PackedDib.h>

#include <pravane/kernel/ByteOrder.h>
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace {

using gdi::DibColors;
using gdi::DibMask;

// 3 × 2 pixels at 8 bits, bottom-up, two colours (red, blue), rows padded to four bytes.
constexpr uint8_t kSound[] = {
    40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, // size, width, height, planes, bit count
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // compression, image size, resolution
    2, 0, 0, 0, 0, 0, 0, 0, // colours used, colours important
    0, 0, 255, 0, 255, 0, 0, 0, // the table
    0, 1, 0, 0, 1, 0, 1, 0, // the rows
};
static_assert(sizeof(kSound) == 56);

// Field offsets of the header.
constexpr size_t kSize = 0, kWidth = 4, kHeight = 8, kPlanes = 12, kBitCount = 14, kCompression = 16,
                 kSizeImage = 20, kClrUsed = 32;

using Bytes = std::vector<uint8_t>;

Bytes Sound()
{
    return Bytes(std::begin(kSound), std::end(kSound));
}

const auto Put32 = testkit::PatchLE<uint32_t, Bytes>;
const auto Put16 = testkit::PatchLE<uint16_t, Bytes>;

// A 2 × 1 picture at 16 bits with bit fields, its header `headerSize` long: the masks after a
// 40-byte header, inside a longer one.
Bytes BitFields(DWORD headerSize, DWORD red, DWORD green, DWORD blue)
{
    Bytes b(std::max<size_t>(headerSize, 52), 0);
    Put32(b, kSize, headerSize);
    Put32(b, kWidth, 2);
    Put32(b, kHeight, 1);
    Put16(b, kPlanes, 1);
    Put16(b, kBitCount, 16);
    Put32(b, kCompression, BI_BITFIELDS);
    Put32(b, 40, red);
    Put32(b, 44, green);
    Put32(b, 48, blue);
    b.resize(b.size() + 4, 0x11); // one row
    return b;
}

std::optional<gdi::PackedDib> Read(const Bytes& b, DibMask mask = DibMask::None)
{
    return gdi::ReadPackedDib(std::as_bytes(std::span(b)), DibColors::Rgb, mask);
}

TEST(PackedDib, ReadsTheSoundPicture)
{
    const Bytes b = Sound();
    const std::optional<gdi::PackedDib> dib = Read(b);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->info.width, 3);
    EXPECT_EQ(dib->info.height, 2);
    EXPECT_FALSE(dib->info.topDown);
    EXPECT_EQ(dib->info.colorTable.size(), 8u);
    EXPECT_EQ(dib->info.colorsUsed, 2u);
    EXPECT_EQ(dib->info.bitsOffset, 48u);
    EXPECT_EQ(dib->info.stride, 4u);
    EXPECT_EQ(dib->info.imageSize, 8u);
    EXPECT_EQ(dib->bits.data(), std::as_bytes(std::span(b)).data() + 48);
    // The header alone is enough when the pixels come separately.
    EXPECT_TRUE(gdi::ReadDibInfo(std::as_bytes(std::span(b)).first(48), DibColors::Rgb));
    // As palette indices the table is two bytes an entry, so the rows start four bytes sooner.
    const std::optional<gdi::DibInfo> indexed
        = gdi::ReadDibInfo(std::as_bytes(std::span(b)), DibColors::PaletteIndices);
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->bitsOffset, 44u);
}

TEST(PackedDib, TakesEveryHeaderFormAndLayout)
{
    struct Case {
        const char* name;
        Bytes bytes;
        DibMask mask;
        LONG height;
        size_t colorsUsed, bitsOffset;
        DWORD redMask;
    };
    Bytes topDown = Sound();
    Put32(topDown, kHeight, static_cast<uint32_t>(-2));
    // More colours than one bit indexes: the table holds them all, the pixels use two.
    Bytes mono = Sound();
    Put16(mono, kBitCount, 1);
    Put32(mono, kClrUsed, 3);
    mono.insert(mono.begin() + 48, { 0, 255, 0, 0 });
    Bytes rle = Sound();
    Put32(rle, kCompression, BI_RLE8);
    Put32(rle, kSizeImage, 8);
    // An icon picture: the header counts the colour rows and the mask's.
    Bytes icon = Sound();
    Put32(icon, kHeight, 4);
    icon.insert(icon.end(), { 0xFF, 0, 0, 0, 0xFF, 0, 0, 0 });
    const Case cases[] = {
        { "bottom-up", Sound(), DibMask::None, 2, 2, 48, 0 },
        { "top-down", topDown, DibMask::None, 2, 2, 48, 0 },
        { "more colours than the depth indexes", mono, DibMask::None, 2, 2, 52, 0 },
        { "run-length data of a stated size", rle, DibMask::None, 2, 2, 48, 0 },
        { "icon with its mask", icon, DibMask::Follows, 2, 2, 48, 0 },
        { "masks after a 40-byte header", BitFields(40, 0xF800, 0x07E0, 0x001F), DibMask::None, 1, 0, 52,
            0xF800 },
        { "masks inside a 52-byte header", BitFields(52, 0x7C00, 0x03E0, 0x001F), DibMask::None, 1, 0, 52,
            0x7C00 },
        { "masks inside a 124-byte header", BitFields(124, 0xF800, 0x07E0, 0x001F), DibMask::None, 1, 0, 124,
            0xF800 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<gdi::PackedDib> dib = Read(c.bytes, c.mask);
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->info.height, c.height);
        EXPECT_EQ(dib->info.colorsUsed, c.colorsUsed);
        EXPECT_EQ(dib->info.bitsOffset, c.bitsOffset);
        EXPECT_EQ(dib->info.masks[0], c.redMask ? c.redMask : (dib->info.bitCount == 16 ? 0x7C00u : 0u));
        EXPECT_EQ(dib->mask.size(), c.mask == DibMask::Follows ? 8u : 0u);
    }
}

TEST(PackedDib, RefusesDamage)
{
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
        DibMask mask = DibMask::None;
    };
    const auto put32 = [](size_t at, uint32_t value) { return [=](Bytes& b) { Put32(b, at, value); }; };
    const auto put16 = [](size_t at, uint16_t value) { return [=](Bytes& b) { Put16(b, at, value); }; };
    const auto cut = [](size_t keep) { return [=](Bytes& b) { b.resize(keep); }; };
    const Damage damages[] = {
        { "empty", cut(0) },
        { "cut inside the header", cut(20) },
        { "cut inside the colour table", cut(44) },
        { "pixels cut short", cut(55) },
        { "core header form", put32(kSize, 12) },
        { "header shorter than its fields", put32(kSize, 39) },
        { "header past 1 KiB", put32(kSize, 1025) },
        { "header longer than the bytes", put32(kSize, 200) },
        { "two planes", put16(kPlanes, 2) },
        { "zero width", put32(kWidth, 0) },
        { "negative width", put32(kWidth, static_cast<uint32_t>(-3)) },
        { "width past 32768", put32(kWidth, 32769) },
        { "zero height", put32(kHeight, 0) },
        { "most negative height", put32(kHeight, static_cast<uint32_t>(INT32_MIN)) },
        { "height past 32768", put32(kHeight, 32769) },
        { "more pixels than the budget",
            [](Bytes& b) { Put32(b, kWidth, 32768), Put32(b, kHeight, 32768); } },
        { "bit count 7", put16(kBitCount, 7) },
        { "bit count 0", put16(kBitCount, 0) },
        { "bit fields at 8 bits", put32(kCompression, BI_BITFIELDS) },
        { "4-bit run lengths at 8 bits",
            [](Bytes& b) { Put32(b, kCompression, BI_RLE4), Put32(b, kSizeImage, 8); } },
        { "unknown compression", put32(kCompression, 77) },
        { "run lengths of no stated size", put32(kCompression, BI_RLE8) },
        { "run lengths top-down",
            [](Bytes& b) {
                Put32(b, kCompression, BI_RLE8), Put32(b, kSizeImage, 8);
                Put32(b, kHeight, static_cast<uint32_t>(-2));
            } },
        { "run lengths past the end",
            [](Bytes& b) { Put32(b, kCompression, BI_RLE8), Put32(b, kSizeImage, 9); } },
        { "run lengths in an icon",
            [](Bytes& b) { Put32(b, kCompression, BI_RLE8), Put32(b, kSizeImage, 8), Put32(b, kHeight, 4); },
            DibMask::Follows },
        { "colour table of 257 entries", put32(kClrUsed, 257) },
        { "colour count 0xFFFFFFFF", put32(kClrUsed, 0xFFFFFFFF) },
        { "full table implied, not there", put32(kClrUsed, 0) },
        { "icon mask missing", put32(kHeight, 4), DibMask::Follows },
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes b = Sound();
        d.apply(b);
        EXPECT_FALSE(Read(b, d.mask));
    }
    const Bytes masks[] = {
        BitFields(40, 0xF0F0, 0x0F00, 0x000F), // red not contiguous
        BitFields(40, 0xF800, 0, 0x001F), // green empty
        BitFields(44, 0xF800, 0x07E0, 0x001F), // a header too short to hold them, yet not 40 bytes
    };
    for (const Bytes& b : masks)
        EXPECT_FALSE(Read(b));
    Bytes cutMasks = BitFields(40, 0xF800, 0x07E0, 0x001F);
    cutMasks.resize(48);
    EXPECT_FALSE(Read(cutMasks)) << "masks cut short";
}

} // namespace
