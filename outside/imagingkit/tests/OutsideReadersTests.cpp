// The kit against an outside reader: pictures that Pillow and ImageMagick wrote decode to the
// colours Pillow reads, and every file the kit writes reads in Pillow to the colours the kit
// reads (the colours written, checked apart, for the lossless formats).
// giftext and tiffinfo show the transparency and compression written. Fails, rather than skips,
// when the system's Python has no Pillow or a tool is missing.
#include "KitTestImages.h"
#include "OutsideTools.h"

#include <imagingkit/ImageCodec.h>
#include <imagingkit/ImageFiles.h>
#include <imagingkit/ImageRoles.h>

#include <testkit/CommandOutput.h>
#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace imagingkit;
using kittest::KitImage;
using testkit::CommandOutput;

struct Picture {
    LONG width = 0;
    LONG height = 0;
    std::vector<uint32_t> colors;
};

// The pictures as the system's Pillow reads them, in the order named: one Python for them all,
// since starting it costs more than reading a small picture. A picture Pillow cannot read comes
// back 0 wide.
std::vector<Picture> PillowRead(const std::vector<std::string>& paths)
{
    std::string command = "/usr/bin/python3 " PRAVANE_KIT_TEST_DIR "/pillow_pixels.py";
    for (const std::string& path : paths)
        command += " '" + path + "'";
    std::istringstream in(CommandOutput(command));
    std::vector<Picture> pictures(paths.size());
    for (Picture& picture : pictures) {
        in >> picture.width >> picture.height;
        const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
        std::string hex;
        while (picture.colors.size() < pixels && in >> hex)
            picture.colors.push_back(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
    }
    return pictures;
}

// Whether every channel of every pixel is within `tolerance` levels.
bool Near(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift : { 0, 8, 16 }) {
            if (std::abs(static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF))
                > tolerance)
                return false;
        }
    }
    return true;
}

// The colours a file image decodes to; empty when it does not decode.
std::vector<uint32_t> DecodedColors(const std::vector<std::byte>& file)
{
    HGLOBAL dib = nullptr;
    if (DecodePicture(file, &dib) != kOk)
        return {};
    const kernel::GlobalMemory owned(dib);
    const kernel::GlobalLockGuard lock(dib);
    KitImage image;
    if (CopyDibImage(lock.Get(), &*image) != kOk)
        return {};
    return kittest::Colors(*image);
}

std::vector<uint32_t> DecodedColors(const std::string& path)
{
    return DecodedColors(testkit::ReadWhole<std::vector<std::byte>>(path));
}

TEST(KitOutsideReaders, PicturesWrittenByOthersDecodeToPillowsColours)
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(PRAVANE_KIT_FIXTURES))
        paths.push_back(entry.path().string());
    const std::vector<Picture> pillow = PillowRead(paths);
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        const std::vector<uint32_t> ours = DecodedColors(paths[i]);
        ASSERT_FALSE(ours.empty());
        ASSERT_NE(pillow[i].width, 0) << "Pillow could not read it";
        // Alpha is composited with one rounding here and another in Pillow.
        EXPECT_TRUE(Near(ours, pillow[i].colors, 1));
    }
    EXPECT_GE(paths.size(), 10u);
}

class KitWrittenFiles : public testkit::TempFolderTest { };

TEST_F(KitWrittenFiles, PillowReadsEveryFileTheKitWritesToTheColoursWritten)
{
    struct Written {
        std::string what;
        std::string path;
        std::vector<std::byte> file;
        bool lossless;
    };
    std::vector<Written> written;
    for (const ImageCodec* codec : ImageCodecs()) {
        for (int bits : { 1, 4, 8, 24 }) {
            for (int options : { 0, 1, 10 }) {
                const std::string what = std::string(codec->Name()) + ' ' + std::to_string(bits)
                    + " bits, options " + std::to_string(options);
                // 31 wide: Pillow reads four-plane PCX lines at their unpadded width, which is
                // even here (planes are padded to an even length, as ImageMagick reads them).
                KitImage source(kittest::Pattern(31, 11, bits));
                std::vector<std::byte> file;
                const int code = codec->Encode(*source, options, 90, file);
                if (code == kBitsNotSupported)
                    continue;
                ASSERT_EQ(code, kOk) << what;
                const std::string path = Posix(
                    "written" + std::to_string(written.size()) + "." + std::string(codec->Extensions()[0]));
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(file.data()),
                        static_cast<std::streamsize>(file.size()));
                written.push_back({ what, path, std::move(file), codec->Lossless() });
            }
        }
    }
    std::vector<std::string> paths;
    for (const Written& w : written)
        paths.push_back(w.path);
    const std::vector<Picture> pillow = PillowRead(paths);
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(written[i].what);
        // JPEG: Pillow's decoder against the kit's, on the same lossy file.
        const std::vector<uint32_t> decoded = DecodedColors(written[i].file);
        ASSERT_FALSE(decoded.empty());
        EXPECT_TRUE(Near(pillow[i].colors, decoded, written[i].lossless ? 0 : 1));
    }
}

// Tiled TIFFs in every layout the codec reads in strips, at sizes no tile divides, in tiles of
// 16 to 64 pixels, uncompressed (also in reversed bit order), LZW and Deflate, and ImageMagick's
// tiled 16-bit gray: each decodes as the same page in strips does and to Pillow's colours, within a
// level (libtiff's RGBA reader takes 16-bit gray in strips by its high byte, the tiles are rounded).
// 16-bit RGB with alpha is taken to 8 bits before its alpha, as that reader takes it in strips,
// where Pillow takes the high byte: two levels. Pillow reads no 16-bit gray with alpha, and only
// some forms in reversed bit order.
TEST_F(KitWrittenFiles, TiledPagesOfEveryLayoutDecodeAsStripsAndToPillowsColours)
{
    std::istringstream listing(
        CommandOutput("/usr/bin/python3 " PRAVANE_KIT_TEST_DIR "/tiff_layouts.py '" + Posix(".") + "'"));
    std::vector<std::string> tiled;
    std::vector<std::string> strips;
    for (std::string tile, source; listing >> tile >> source;) {
        tiled.push_back(tile);
        strips.push_back(source);
    }
    ASSERT_GE(tiled.size(), 180u);
    const std::vector<Picture> pillow = PillowRead(tiled);
    for (size_t i = 0; i < tiled.size(); ++i) {
        SCOPED_TRACE(tiled[i]);
        const std::vector<uint32_t> ours = DecodedColors(tiled[i]);
        ASSERT_FALSE(ours.empty());
        EXPECT_TRUE(Near(ours, DecodedColors(strips[i]), 1));
        if (tiled[i].find("/graya16-") != std::string::npos) {
            EXPECT_EQ(pillow[i].width, 0) << "Pillow reads 16-bit gray with alpha now: compare with it";
            continue;
        }
        if (tiled[i].ends_with("-reversed.tif"))
            continue;
        ASSERT_NE(pillow[i].width, 0) << "Pillow could not read it";
        EXPECT_TRUE(Near(ours, pillow[i].colors, tiled[i].find("/rgba16-") != std::string::npos ? 2 : 1));
    }
}

TEST_F(KitWrittenFiles, TheFormatsToolsSeeTheTransparencyAndCompressionWritten)
{
    struct Case {
        ImageFormat format;
        int bits;
        int options;
        int value;
        const char* tool;
        const char* wanted; // a line the tool prints
        const char* unwanted; // one it must not print
    };
    const Case kCases[] = {
        { ImageFormat::Gif, 8, 10, 255, "giftext", "Transparency on: yes", nullptr },
        { ImageFormat::Gif, 8, 10, 255, "giftext", "Transparent Index: 255", nullptr },
        { ImageFormat::Gif, 8, 8, 255, "giftext", "Image #1", "Transparency on: yes" },
        { ImageFormat::Tiff, 8, 2, 0, "tiffinfo", "Compression Scheme: PackBits", nullptr },
        { ImageFormat::Tiff, 1, 2, 0, "tiffinfo", "Compression Scheme: CCITT RLE", nullptr },
        { ImageFormat::Tiff, 24, 1, 0, "tiffinfo", "Compression Scheme: None", nullptr },
    };
    for (const Case& c : kCases) {
        const ImageCodec& codec = CodecFor(c.format);
        SCOPED_TRACE(testing::Message() << codec.Name() << ' ' << c.bits << " bits, options " << c.options);
        KitImage source(kittest::Pattern(23, 11, c.bits));
        if (c.bits == 1) {
            source->palette[0] = RGBQUAD { 0, 0, 0, 0 };
            source->palette[1] = RGBQUAD { 255, 255, 255, 0 };
        }
        std::vector<std::byte> file;
        ASSERT_EQ(codec.Encode(*source, c.options, c.value, file), kOk);
        const std::string path = Posix("tool." + std::string(codec.Extensions()[0]));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        const std::string printed = CommandOutput(std::string("/usr/bin/") + c.tool + " '" + path + "' 2>&1");
        EXPECT_NE(printed.find(c.wanted), std::string::npos) << printed;
        if (c.unwanted) {
            EXPECT_EQ(printed.find(c.unwanted), std::string::npos) << printed;
        }
    }
}

TEST_F(KitWrittenFiles, TheQuantisersErrorIsWithinATenthOfImageMagicks)
{
    // The one check here that skips: the quantiser's only outside measure. ImageMagick takes about
    // half a second to start, hence two colour counts only.
    if (!std::filesystem::exists("/usr/bin/convert-im6.q16"))
        GTEST_SKIP() << "convert-im6.q16 is not installed";
    KitImage photo(kittest::Photo(128, 96));
    const std::vector<uint32_t> original = kittest::Colors(*photo);
    const std::string photoPath = Posix("photo.bmp");
    ASSERT_EQ(SaveImage(ImageFormat::Bmp, ImageTarget::File(photoPath.c_str()), &*photo, 0, 0), kOk);
    for (const int colors : { 16, 256 }) {
        SCOPED_TRACE(testing::Message() << colors << " colours");
        KitImage ours;
        ASSERT_EQ(AllocateImage(&*ours, 128, 96, 8), kOk);
        ASSERT_EQ(ReduceAndDither(colors, &*photo, &*ours, 2), kOk);
        const std::string theirs = Posix("theirs.bmp");
        ASSERT_FALSE(CommandOutput("OMP_NUM_THREADS=1 /usr/bin/convert-im6.q16 '" + Posix("photo.bmp")
            + "' -dither FloydSteinberg -colors " + std::to_string(colors)
            + " -type TrueColor 'BMP3:" + theirs + "' && echo done")
                         .empty());
        const std::vector<uint32_t> decoded = DecodedColors(theirs);
        ASSERT_FALSE(decoded.empty());
        const double ourError = kittest::MeanError(kittest::Colors(*ours), original);
        const double theirError = kittest::MeanError(decoded, original);
        EXPECT_LE(ourError, theirError * 1.1) << "theirs " << theirError;
    }
}

} // namespace
