// ImageMagick against the files the kit writes: every codec's file at every depth and option
// reads to the colours written (the lossless formats exactly, JPEG within a level of the kit's
// own decoding), and `identify` sees the JPEG quality and the interlacing the options ask for.
// Fails, rather than skips, when ImageMagick is missing: the setup script installs it.
#include "KitTestImages.h"
#include "OutsideTools.h"

#include <imagingkit/ImageCodec.h>
#include <imagingkit/ImageFiles.h>

#include <testkit/CommandOutput.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace imagingkit;
using kittest::KitImage;
using testkit::CommandOutput;

constexpr const char* kMagickConvert = "/usr/bin/convert-im6.q16";
constexpr const char* kMagickIdentify = "/usr/bin/identify-im6.q16";

// Pixels of a differing channel by more than `tolerance` levels; -1 for pictures of other sizes.
int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift : { 0, 8, 16 }) {
            if (std::abs(static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF))
                > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

// The colours the kit decodes from a file it wrote.
std::vector<uint32_t> KitColors(const ImageCodec& codec, std::span<const std::byte> file)
{
    ImageInformation info;
    KitImage image;
    if (codec.ReadInformation(file, info) != kOk
        || AllocateImage(&*image, info.width, info.height, info.bitsPerPixel) != kOk
        || codec.Decode(file, *image) != kOk)
        return {};
    return kittest::Colors(*image);
}

class KitFilesInImageMagick : public testkit::TempFolderTest {
protected:
    // The file written (empty when the codec refuses the picture), and its path.
    std::vector<std::byte> Write(const ImageCodec& codec, const ImageDescriptor& image, int options,
        int value, const std::string& stem, std::string& path)
    {
        std::vector<std::byte> file;
        if (codec.Encode(image, options, value, file) != kOk)
            return {};
        path = Posix(stem + "." + std::string(codec.Extensions()[0]));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        return file;
    }
};

TEST_F(KitFilesInImageMagick, EveryFileReadsToTheColoursWritten)
{
    ASSERT_TRUE(std::filesystem::exists(kMagickConvert)) << kMagickConvert << " is not installed";
    struct Written {
        std::string path;
        std::string what;
        std::vector<uint32_t> colors; // written, or for JPEG what the kit decodes
        int tolerance;
    };
    std::vector<Written> written;
    for (const ImageCodec* codec : ImageCodecs()) {
        for (int bits : { 1, 4, 8, 24 }) {
            for (int options : { 0, 1, 10 }) {
                // 31 wide, as Pillow's check: planes of an odd length show any padding fault.
                KitImage source(kittest::Pattern(31, 11, bits));
                std::string path;
                const std::vector<std::byte> file
                    = Write(*codec, *source, options, 90, "w" + std::to_string(written.size()), path);
                if (file.empty())
                    continue; // a depth the format does not hold
                // JPEG: ImageMagick's decoder against the kit's, on the same lossy file.
                written.push_back({ path,
                    std::string(codec->Name()) + " " + std::to_string(bits) + " bits, options "
                        + std::to_string(options),
                    codec->Lossless() ? kittest::Colors(*source) : KitColors(*codec, file),
                    codec->Lossless() ? 0 : 1 });
            }
        }
    }
    ASSERT_GE(written.size(), 60u);
    // One run of ImageMagick converts every file to an 8-bit PPM. It keeps a bottom-up TARGA
    // file's rows as stored and records the orientation, which -auto-orient applies.
    std::string command = std::string("MAGICK_THREAD_LIMIT=1 ") + kMagickConvert;
    for (size_t i = 0; i < written.size(); ++i)
        command += " '(' '" + written[i].path + "[0]' -auto-orient -depth 8 -write 'ppm:"
            + Posix("r" + std::to_string(i) + ".ppm") + "' +delete ')'";
    command += " -size 1x1 xc:black null: 2>&1; echo done"; // one picture left for null: to take
    ASSERT_EQ(CommandOutput(command), "done\n");
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(written[i].what);
        const std::vector<uint32_t> theirs = kittest::ReadPnm(Posix("r" + std::to_string(i) + ".ppm"));
        EXPECT_EQ(DifferingPixels(theirs, written[i].colors, written[i].tolerance), 0);
    }
}

TEST_F(KitFilesInImageMagick, IdentifySeesTheQualityAndInterlacingAsked)
{
    ASSERT_TRUE(std::filesystem::exists(kMagickIdentify)) << kMagickIdentify << " is not installed";
    struct Case {
        ImageFormat format;
        int options;
        int value;
        const char* seen; // identify's estimated quality (JPEG) and interlacing
    };
    const Case cases[] = {
        // Qualities out of range are held to 1..100.
        { ImageFormat::Jpeg, 0, 250, "100 None" },
        { ImageFormat::Jpeg, 0, 0, "1 None" },
        { ImageFormat::Jpeg, 0, 75, "75 None" },
        { ImageFormat::Jpeg, 1, 90, "90 JPEG" },
        { ImageFormat::Png, 10, 0, "PNG" },
        { ImageFormat::Png, 6, 0, "None" },
    };
    KitImage source(kittest::Pattern(24, 16, 24));
    std::string command = std::string(kMagickIdentify) + " -format '%m %Q %[interlace]\\n'";
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string path;
        ASSERT_FALSE(Write(CodecFor(cases[i].format), *source, cases[i].options, cases[i].value,
            "identified" + std::to_string(i), path)
                         .empty());
        command += " '" + path + "'";
    }
    std::istringstream lines(CommandOutput(command));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << CodecFor(c.format).Name() << " options " << c.options << " value " << c.value);
        std::string format, quality, interlace;
        ASSERT_TRUE(lines >> format >> quality >> interlace);
        EXPECT_EQ(format == "PNG" ? interlace : quality + " " + interlace, c.seen);
    }
}

} // namespace
