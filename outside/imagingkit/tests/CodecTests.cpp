// The codec table: every codec's pictures at every depth it writes, with each of its options,
// sniffed, measured and decoded back to the same colours; and every codec's files cut short,
// and headers declaring huge canvases, refused with the format's code.
#include "KitTestImages.h"

#include <imagingkit/ImageCodec.h>
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

using namespace imagingkit;
using kittest::KitImage;

struct Written {
    const ImageCodec* codec;
    int bits;
    int options;
    std::vector<std::byte> file;
};

// The options each codec is written with: every meaning, and one out of range.
std::vector<int> OptionsOf(const ImageCodec& codec)
{
    switch (codec.Format()) {
    case ImageFormat::Bmp:
        return { 0, 1, 7 };
    case ImageFormat::Png:
        return { 0, 9, 10, 11 };
    case ImageFormat::Gif:
        return { 0, 1, 8, 10, 16 };
    case ImageFormat::Jpeg:
        return { 0, 1, 2, 3 };
    case ImageFormat::Tiff:
        return { 0, 1, 2, 3, 4, 9 };
    case ImageFormat::Targa:
        return { 0, 1, 2 };
    default:
        return { 0 };
    }
}

// The depth a picture written at `bits` reads back at; 0 when the codec does not write it.
int DepthReadBack(const ImageCodec& codec, int bits)
{
    switch (codec.Format()) {
    case ImageFormat::Gif:
        return bits <= 8 ? 8 : 0;
    case ImageFormat::Jpeg:
        return 24; // the pattern's palettes are not gray
    case ImageFormat::Pcx:
        return bits == 1 ? 4 : bits == 24 ? 0 : bits; // the pattern's 1-bit palette is not black and white
    case ImageFormat::Targa:
        return bits <= 8 ? 8 : 24;
    default:
        return bits;
    }
}

// Decodes through the codec as jvimage32 does: information, allocation, pixels.
int DecodeWith(
    const ImageCodec& codec, std::span<const std::byte> file, KitImage& image, ImageInformation& info)
{
    if (const int code = codec.ReadInformation(file, info))
        return code;
    if (const int code = AllocateImage(&*image, info.width, info.height, info.bitsPerPixel))
        return code;
    return codec.Decode(file, *image);
}

// JPEG at quality 100 of the pattern, whose right half changes colour at every pixel (its
// chroma is subsampled); flat colours are checked closely below.
constexpr double kJpegMeanError = 32;

TEST(KitCodecs, EveryCodecWritesEveryDepthAndReadsItBackToTheSameColours)
{
    for (const ImageCodec* codec : ImageCodecs()) {
        for (int bits : { 1, 4, 8, 24 }) {
            for (int options : OptionsOf(*codec)) {
                SCOPED_TRACE(
                    testing::Message() << codec->Name() << ' ' << bits << " bits, options " << options);
                KitImage source(kittest::Pattern(37, 13, bits));
                const std::vector<std::byte> before(reinterpret_cast<std::byte*>(source->header),
                    reinterpret_cast<std::byte*>(source->pixels) + RowBytes(37, bits) * 13);
                std::vector<std::byte> file;
                if (!DepthReadBack(*codec, bits)) {
                    EXPECT_EQ(codec->Encode(*source, options, 0, file), kBitsNotSupported);
                    continue;
                }
                const bool lossy = !codec->Lossless();
                ASSERT_EQ(codec->Encode(*source, options, lossy ? 100 : 3, file), kOk);
                EXPECT_EQ(std::vector<std::byte>(reinterpret_cast<std::byte*>(source->header),
                              reinterpret_cast<std::byte*>(source->pixels) + RowBytes(37, bits) * 13),
                    before); // the source is only read
                EXPECT_EQ(SniffCodec(file), codec);
                KitImage decoded;
                ImageInformation info;
                ASSERT_EQ(DecodeWith(*codec, file, decoded, info), kOk);
                EXPECT_EQ(info.width, 37);
                EXPECT_EQ(info.height, 13);
                EXPECT_EQ(info.bitsPerPixel, DepthReadBack(*codec, bits));
                if (lossy)
                    EXPECT_LT(kittest::MeanError(kittest::Colors(*decoded), kittest::Colors(*source)),
                        kJpegMeanError);
                else
                    EXPECT_EQ(kittest::Colors(*decoded), kittest::Colors(*source));
            }
        }
    }
}

// A kit image of 37 x 9 pixels at `bits` whose pixels run through `values` over and over: table
// indices, or 0x00RRGGBB colours at 24 bits. `table` fills the palette from its first entry, as
// far as the depth's table goes.
ImageDescriptor Painted(int bits, const std::vector<uint32_t>& table, const std::vector<uint32_t>& values)
{
    ImageDescriptor image;
    if (AllocateImage(&image, 37, 9, bits) != kOk)
        return image;
    for (size_t i = 0; i < std::min(table.size(), size_t { 1 } << std::min(bits, 8)); ++i)
        image.palette[i] = RGBQUAD { static_cast<BYTE>(table[i]), static_cast<BYTE>(table[i] >> 8),
            static_cast<BYTE>(table[i] >> 16), 0 };
    const size_t stride = RowBytes(37, bits);
    for (LONG y = 0; y < 9; ++y) {
        BYTE* row = image.pixels + stride * static_cast<size_t>(8 - y);
        for (LONG x = 0; x < 37; ++x) {
            const uint32_t value = values[static_cast<size_t>(y * 37 + x) % values.size()];
            if (bits == 24) {
                kittest::PutColor(image, x, y, value);
                continue;
            }
            const int perByte = 8 / bits;
            const int shift = 8 - bits * (x % perByte + 1);
            row[x / perByte] = static_cast<BYTE>(row[x / perByte] | value << shift);
        }
    }
    return image;
}

// The colour type, bit depth and palette entries of a PNG file's header and PLTE chunk.
struct PngForm {
    int colorType, bitDepth, entries;
    bool operator==(const PngForm&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PngForm& form)
{
    return out << "type " << form.colorType << ", " << form.bitDepth << " bits, " << form.entries
               << " entries";
}

PngForm FormOf(const std::vector<std::byte>& file)
{
    PngForm form { static_cast<int>(file.at(25)), static_cast<int>(file.at(24)), 0 };
    for (size_t at = 8; at + 8 <= file.size();) {
        const uint32_t length = static_cast<uint32_t>(file[at]) << 24
            | static_cast<uint32_t>(file[at + 1]) << 16 | static_cast<uint32_t>(file[at + 2]) << 8
            | static_cast<uint32_t>(file[at + 3]);
        if (std::memcmp(&file[at + 4], "PLTE", 4) == 0)
            form.entries = static_cast<int>(length / 3);
        at += 12 + length;
    }
    return form;
}

std::vector<uint32_t> GrayRamp()
{
    std::vector<uint32_t> ramp;
    for (uint32_t level = 0; level < 256; ++level)
        ramp.push_back(level * 0x010101);
    return ramp;
}

std::vector<uint32_t> Upto(uint32_t count, uint32_t step = 1)
{
    std::vector<uint32_t> values;
    for (uint32_t i = 0; i < count; ++i)
        values.push_back(i * step);
    return values;
}

// PNG holds a picture in the smallest form that keeps every pixel's colour, whatever depth and
// table the picture came with: gray (type 0) where the colours are grays of a ramp its bits hold
// and that is no deeper than a palette, a palette (3) of the colours used, RGB (2) past 256.
TEST(KitCodecs, PngWritesThePixelsColoursInTheirSmallestForm)
{
    std::vector<uint32_t> distinct; // 256 colours, none gray
    for (uint32_t i = 0; i < 256; ++i)
        distinct.push_back((i * 37 & 0xFF) << 16 | (255 - i) << 8 | (i * 11 & 0xFF));
    std::vector<uint32_t> blackOrWhite; // a two-level threshold leaves such a table
    for (uint32_t i = 0; i < 256; ++i)
        blackOrWhite.push_back(i < 128 ? 0 : 0xFFFFFF);
    std::vector<uint32_t> sharedRed = distinct;
    sharedRed[3] = sharedRed[7] = 0xFF0000;
    std::vector<uint32_t> manyColours; // 300 colours
    for (uint32_t i = 0; i < 300; ++i)
        manyColours.push_back(0x100000 + i * 0x0103);
    struct Case {
        const char* what;
        int bits;
        std::vector<uint32_t> table, values;
        PngForm form;
    };
    const Case kCases[] = {
        { "black and white of a gray ramp", 8, GrayRamp(), { 0, 255, 255 }, { 0, 1, 0 } },
        { "a table of only black and white", 8, blackOrWhite, { 3, 200, 17, 130, 255 }, { 0, 1, 0 } },
        { "white and black at 1 bit", 1, { 0xFFFFFF, 0 }, { 0, 1, 1 }, { 0, 1, 0 } },
        { "grays of the 2-bit ramp", 8, GrayRamp(), { 0, 85, 170, 255, 85 }, { 0, 2, 0 } },
        { "grays of the 4-bit ramp", 8, GrayRamp(), { 0, 17, 34, 51, 68 }, { 0, 4, 0 } },
        { "every gray", 8, GrayRamp(), Upto(256), { 0, 8, 0 } },
        { "three grays off every short ramp", 8, GrayRamp(), { 10, 20, 30 }, { 3, 2, 3 } },
        { "two colours of a long table", 8, distinct, { 5, 190 }, { 3, 1, 2 } },
        { "one colour at two indices", 8, sharedRed, { 3, 7, 9 }, { 3, 1, 2 } },
        { "three colours at 4 bits", 4, distinct, { 1, 2, 14 }, { 3, 2, 3 } },
        { "every colour of the table", 8, distinct, Upto(256), { 3, 8, 256 } },
        { "black and white at 24 bits", 24, {}, { 0, 0xFFFFFF }, { 0, 1, 0 } },
        { "forty grays at 24 bits", 24, {}, Upto(40, 0x010101), { 0, 8, 0 } },
        { "five colours at 24 bits", 24, {}, { 1, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456 }, { 3, 4, 5 } },
        { "300 colours at 24 bits", 24, {}, manyColours, { 2, 8, 0 } },
    };
    const ImageCodec& png = CodecFor(ImageFormat::Png);
    for (const Case& c : kCases) {
        KitImage source(Painted(c.bits, c.table, c.values));
        ASSERT_TRUE(source->header);
        for (int options : { 6, 10 }) {
            SCOPED_TRACE(testing::Message() << c.what << ", options " << options);
            std::vector<std::byte> file;
            ASSERT_EQ(png.Encode(*source, options, 0, file), kOk);
            EXPECT_EQ(FormOf(file), c.form);
            KitImage decoded;
            ImageInformation info;
            ASSERT_EQ(DecodeWith(png, file, decoded, info), kOk);
            EXPECT_EQ(kittest::Colors(*decoded), kittest::Colors(*source));
        }
    }
    // A view's table may end before an index its pixels use: that pixel is black, as the kit
    // shows it, and nothing past the table is read.
    const kernel::GlobalMemory dib = kittest::Block(kittest::PackedDib(
        2, 1, 8, BI_RGB, { 0xFF0000 }, { std::byte(0), std::byte(9), std::byte(0), std::byte(0) }, 1));
    const kernel::GlobalLockGuard lock(dib.Get());
    ImageDescriptor view;
    ASSERT_EQ(ViewDibImage(lock.Get(), &view), kOk);
    std::vector<std::byte> file;
    ASSERT_EQ(png.Encode(view, 6, 0, file), kOk);
    KitImage decoded;
    ImageInformation info;
    ASSERT_EQ(DecodeWith(png, file, decoded, info), kOk);
    EXPECT_EQ(kittest::Colors(*decoded), (std::vector<uint32_t> { 0xFF0000, 0 }));
}

TEST(KitCodecs, BitmapRunLengthsAreWrittenAtFourAndEightBitsOnly)
{
    const ImageCodec& bmp = CodecFor(ImageFormat::Bmp);
    for (const auto& [bits, compression] : { std::pair { 4, "RLE4" }, std::pair { 8, "RLE8" },
             std::pair { 1, "none" }, std::pair { 24, "none" } }) {
        SCOPED_TRACE(bits);
        KitImage source(kittest::Pattern(40, 6, bits));
        std::vector<std::byte> runs;
        std::vector<std::byte> plain;
        ASSERT_EQ(bmp.Encode(*source, 1, 0, runs), kOk);
        ASSERT_EQ(bmp.Encode(*source, 0, 0, plain), kOk);
        ImageInformation info;
        ASSERT_EQ(bmp.ReadInformation(runs, info), kOk);
        EXPECT_EQ(info.compression, compression);
        if (bits == 4 || bits == 8) {
            EXPECT_LT(runs.size(), plain.size()); // the left half's runs pay
        }
    }
}

TEST(KitCodecs, JpegKeepsFlatColoursAndWritesGrayPalettesGray)
{
    const ImageCodec& jpeg = CodecFor(ImageFormat::Jpeg);
    struct Case {
        int bits;
        RGBQUAD color;
        int depthReadBack;
    };
    const Case kCases[] = {
        { 24, { 0x20, 0x80, 0xE0, 0 }, 24 }, // blue, green, red as stored
        { 8, { 0x40, 0x90, 0xF0, 0 }, 24 }, // a colour palette goes out as RGB
        { 8, { 0x70, 0x70, 0x70, 0 }, 8 }, // a gray one as gray
        { 1, { 0x70, 0x70, 0x70, 0 }, 8 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bits);
        KitImage source;
        ASSERT_EQ(AllocateImage(&*source, 16, 16, c.bits), kOk);
        if (c.bits == 24) {
            for (size_t i = 0; i < 16 * 16; ++i)
                std::memcpy(source->pixels + 3 * i, &c.color, 3);
        } else {
            for (int i = 0; i < (1 << c.bits); ++i)
                source->palette[i] = c.color;
        }
        for (int quality : { 100, 250 }) {
            std::vector<std::byte> file;
            ASSERT_EQ(jpeg.Encode(*source, 0, quality, file), kOk);
            KitImage decoded;
            ImageInformation info;
            ASSERT_EQ(DecodeWith(jpeg, file, decoded, info), kOk);
            EXPECT_EQ(info.bitsPerPixel, c.depthReadBack);
            EXPECT_LE(kittest::MeanError(kittest::Colors(*decoded), kittest::Colors(*source)), 1.0);
        }
    }
}

TEST(KitCodecs, GifTransparencyIsWrittenOnlyWhenTheOptionsSaySo)
{
    struct Case {
        int options, value, want;
    };
    constexpr Case kCases[] = {
        { 10, 255, 255 }, { 2, 7, 7 }, // the value is the index
        { 8, 255, -1 }, { 0, 3, -1 }, { 16, 3, -1 }, // the value is ignored
        { 2, 256, -1 }, { 2, -1, -1 }, // no such index
    };
    KitImage source(kittest::Pattern(6, 4, 8));
    const ImageCodec& gif = CodecFor(ImageFormat::Gif);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << ", value " << c.value);
        std::vector<std::byte> file;
        ASSERT_EQ(gif.Encode(*source, c.options, c.value, file), kOk);
        ImageInformation info;
        ASSERT_EQ(gif.ReadInformation(file, info), kOk);
        EXPECT_EQ(info.transparentIndex, c.want);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 6),
            c.want >= 0 || (c.options & 8) ? "GIF89a" : "GIF87a");
    }
}

TEST(KitCodecs, TiffCompressionCodesMapToValidCompressionsByDepth)
{
    struct Case {
        int bits;
        bool blackAndWhite;
        int options;
        const char* want;
    };
    constexpr Case kCases[] = {
        { 1, true, 0, "none" },
        { 1, true, 1, "none" },
        { 1, true, 9, "none" }, // 1 and unknown codes: none
        { 1, true, 2, "CCITT modified Huffman" },
        { 1, true, 3, "CCITT Group 3" },
        { 1, true, 4, "CCITT Group 4" },
        { 1, false, 2, "PackBits" },
        { 1, false, 4, "Deflate" }, // two colours that are not black and white
        { 4, false, 2, "PackBits" },
        { 8, false, 2, "PackBits" },
        { 8, false, 3, "LZW" },
        { 8, false, 4, "Deflate" },
        { 24, false, 1, "none" },
        { 24, false, 3, "LZW" },
    };
    const ImageCodec& tiff = CodecFor(ImageFormat::Tiff);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, options " << c.options);
        KitImage source(kittest::Pattern(33, 17, c.bits));
        if (c.blackAndWhite) {
            source->palette[0] = RGBQUAD { 255, 255, 255, 0 };
            source->palette[1] = RGBQUAD { 0, 0, 0, 0 };
        }
        std::vector<std::byte> file;
        ASSERT_EQ(tiff.Encode(*source, c.options, 0, file), kOk);
        KitImage decoded;
        ImageInformation info;
        ASSERT_EQ(DecodeWith(tiff, file, decoded, info), kOk);
        EXPECT_EQ(info.compression, c.want);
        EXPECT_EQ(kittest::Colors(*decoded), kittest::Colors(*source));
    }
}

TEST(KitCodecs, AFileCutAnywhereGivesTheFormatsCodeAndNoImage)
{
    for (const ImageCodec* codec : ImageCodecs()) {
        KitImage source(kittest::Pattern(20, 9, 8));
        std::vector<std::byte> file;
        ASSERT_EQ(codec->Encode(*source, 0, 0, file), kOk);
        for (size_t length :
            { size_t { 0 }, size_t { 1 }, size_t { 12 }, size_t { 30 }, file.size() / 2, file.size() - 13 }) {
            SCOPED_TRACE(testing::Message() << codec->Name() << " cut at " << length);
            const std::span<const std::byte> cut(file.data(), length);
            KitImage image;
            ImageInformation info;
            const int code = DecodeWith(*codec, cut, image, info);
            EXPECT_EQ(code, codec->UnreadableCode());
        }
    }
}

// TARGA run-length packets may run on from one row into the next, in either origin and
// direction.
TEST(KitCodecs, TargaPacketsRunOnIntoTheNextRow)
{
    auto targa = [](uint8_t type, uint8_t bits, uint8_t descriptor, std::vector<uint8_t> packets) {
        std::vector<uint8_t> bytes { 0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3, 0, bits, descriptor };
        bytes.insert(bytes.end(), packets.begin(), packets.end());
        std::vector<std::byte> file;
        for (uint8_t b : bytes)
            file.push_back(std::byte(b));
        return file;
    };
    constexpr uint32_t A = 0x1E140A, C = 0x3264C8;
    const struct {
        const char* name;
        std::vector<std::byte> file;
        std::vector<uint32_t> colors; // top row first
    } kCases[] = {
        { "24-bit, bottom origin",
            targa(10, 24, 0,
                { 0x86, 10, 20, 30, 4, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0x82, 200, 100,
                    50 }),
            { 0x0B0A09, 0x0E0D0C, C, C, C, A, A, 0x020100, 0x050403, 0x080706, A, A, A, A, A } },
        { "gray, top origin, right to left", targa(11, 8, 0x30, { 0x86, 9, 4, 1, 2, 3, 4, 5, 0x82, 77 }),
            { 0x090909, 0x090909, 0x090909, 0x090909, 0x090909, 0x030303, 0x020202, 0x010101, 0x090909,
                0x090909, 0x4D4D4D, 0x4D4D4D, 0x4D4D4D, 0x050505, 0x040404 } },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        KitImage image;
        ImageInformation info;
        ASSERT_EQ(DecodeWith(CodecFor(ImageFormat::Targa), c.file, image, info), kOk);
        EXPECT_EQ(kittest::Colors(*image), c.colors);
    }
}

TEST(KitCodecs, HugeCanvasesAreRefusedBeforeAnythingIsAllocated)
{
    // A 200-byte file declaring 65535 x 65535 pixels, in the bitmap and PNG headers.
    auto bmp = [](uint32_t width, uint32_t height) {
        std::vector<std::byte> file(200);
        testkit::PatchLE<uint16_t>(file, 0, 0x4D42);
        testkit::PatchLE<uint32_t>(file, 2, 200);
        testkit::PatchLE<uint32_t>(file, 10, 54);
        testkit::PatchLE<uint32_t>(file, 14, 40);
        testkit::PatchLE<uint32_t>(file, 18, width);
        testkit::PatchLE<uint32_t>(file, 22, height);
        testkit::PatchLE<uint16_t>(file, 26, 1);
        testkit::PatchLE<uint16_t>(file, 28, 24);
        return file;
    };
    auto png = [](uint32_t width, uint32_t height) {
        std::vector<std::byte> file(200);
        const uint8_t head[]
            = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
        for (size_t i = 0; i < sizeof head; ++i)
            file[i] = std::byte(head[i]);
        for (int i = 0; i < 4; ++i) {
            file[16 + static_cast<size_t>(i)] = std::byte(width >> (24 - 8 * i));
            file[20 + static_cast<size_t>(i)] = std::byte(height >> (24 - 8 * i));
        }
        file[24] = std::byte(8);
        file[25] = std::byte(2);
        return file;
    };
    // A fixture of the format with its sides changed to 30000 x 30000: each side within, the
    // pixels past the budget.
    auto fixture = [](const char* name, auto patch) {
        auto file
            = testkit::ReadWhole<std::vector<std::byte>>(std::string(PRAVANE_KIT_FIXTURES) + "/" + name);
        patch(file);
        return file;
    };
    auto sidesAt = [](std::vector<std::byte>& file, size_t width, size_t height) {
        testkit::PatchLE<uint16_t>(file, width, 30000);
        testkit::PatchLE<uint16_t>(file, height, 30000);
    };
    const auto gif = fixture("opaque.gif", [&](auto& file) { sidesAt(file, 6, 8); });
    const auto targa = fixture("gray.tga", [&](auto& file) { sidesAt(file, 12, 14); });
    const auto pcx = fixture("bilevel.pcx", [](auto& file) {
        testkit::PatchLE<uint16_t>(file, 4, 0); // the first pixel and the last
        testkit::PatchLE<uint16_t>(file, 6, 0);
        testkit::PatchLE<uint16_t>(file, 8, 29999);
        testkit::PatchLE<uint16_t>(file, 10, 29999);
        testkit::PatchLE<uint16_t>(file, 66, 3750); // bytes a line holds
    });
    const auto jpeg = fixture("baseline.jpg", [](auto& file) {
        for (size_t at = 2; at + 9 < file.size(); ++at) {
            if (file[at] == std::byte(0xFF) && file[at + 1] == std::byte(0xC0)) {
                for (size_t side : { at + 5, at + 7 }) { // big-endian height, then width
                    file[side] = std::byte(30000 >> 8);
                    file[side + 1] = std::byte(30000 & 0xFF);
                }
                break;
            }
        }
    });
    struct Case {
        ImageFormat format;
        std::vector<std::byte> file;
        LONG width, height;
    };
    const Case kCases[] = {
        { ImageFormat::Bmp, bmp(65535, 65535), 65535, 65535 },
        { ImageFormat::Bmp, bmp(0x10000, 0x10001), 0x10000, 0x10001 }, // a product past 32 bits
        { ImageFormat::Png, png(65535, 65535), 65535, 65535 },
        { ImageFormat::Png, png(20000, 20000), 20000, 20000 }, // sides within, pixels past the budget
        { ImageFormat::Png, png(0xFFFFFFFF, 3), 0x7FFFFFFF, 3 }, // past what the information holds
        { ImageFormat::Gif, gif, 30000, 30000 },
        { ImageFormat::Jpeg, jpeg, 30000, 30000 },
        { ImageFormat::Pcx, pcx, 30000, 30000 },
        { ImageFormat::Targa, targa, 30000, 30000 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << CodecFor(c.format).Name() << ' ' << c.width << " x " << c.height);
        // The refusal keeps the sides, so that it can be told with them.
        ImageInformation info;
        EXPECT_EQ(CodecFor(c.format).ReadInformation(c.file, info), kNoMemory);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
    }
}

TEST(KitCodecs, DecodedPicturesBecomePackedDibsTheCallerOwns)
{
    KitImage source(kittest::Pattern(9, 5, 24));
    std::vector<std::byte> file;
    ASSERT_EQ(CodecFor(ImageFormat::Png).Encode(*source, 0, 0, file), kOk);
    HGLOBAL dib = nullptr;
    ASSERT_EQ(DecodePicture(file, &dib), kOk);
    const kernel::GlobalMemory owned(dib);
    const kernel::GlobalLockGuard lock(dib);
    KitImage copy;
    ASSERT_EQ(CopyDibImage(lock.Get(), &*copy), kOk);
    EXPECT_EQ(kittest::Colors(*copy), kittest::Colors(*source));

    const std::byte noise[] = { std::byte(1), std::byte(2), std::byte(3) };
    EXPECT_EQ(DecodePicture(noise, &dib), kInvalidFiletype);
    EXPECT_EQ(dib, nullptr);
}

} // namespace
