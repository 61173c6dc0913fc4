// Pictures in and out of imagetool through jvimage32's readers and writers.
#include "ToolPictures.h"

#include <imagingkit/ImageCodec.h>
#include <jvimage32/ImageFiles.h>
#include <jvimage32/ImageOps.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/PictureInput.h>
#include <tools/PictureReading.h>

#include <win32/WinError.h>

#include <charconv>
#include <cmath>

namespace imagetool {

namespace {

using imagingkit::ImageFormat;

using Writer = int (*)(HGLOBAL, LPVOID, int, int, int);

Writer WriterFor(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Bmp:
        return WriteBMP;
    case ImageFormat::Gif:
        return WriteGIF;
    case ImageFormat::Png:
        return WritePNG;
    case ImageFormat::Jpeg:
        return WriteJPEG;
    case ImageFormat::Pcx:
        return WritePCX;
    case ImageFormat::Targa:
        return WriteTARGA;
    case ImageFormat::Tiff:
        return WriteTIFF;
    }
    return nullptr;
}

struct WriterSettings {
    int options = 0;
    int value = 0;
};

WriterSettings DefaultWriterSettings(ImageFormat format)
{
    constexpr int kJpegQuality = 75;
    constexpr int kPngDeflateLevel = 6;
    switch (format) {
    case ImageFormat::Jpeg:
        return { 0, kJpegQuality };
    case ImageFormat::Png:
        return { kPngDeflateLevel, 0 };
    default:
        return {};
    }
}

// The TIFF writer's compression code as the options ask it: 1 and codes out of range are 0.
int AskedTiffCode(int options)
{
    return options == 2 || options == 3 || options == 4 ? options : 0;
}

// A picture of 8 bits or fewer is written with code 2 whatever the options ask: when they ask
// another, says so with the compression the written file has.
void NoteTiffRule(tools::CommandLine& cli, const std::string& path, int options)
{
    constexpr int kRuleCode = 2;
    const int asked = AskedTiffCode(options);
    if (asked == kRuleCode)
        return;
    const imagingkit::ImageInformation written = tools::DescribePicture(path);
    if (written.bitsPerPixel == 0 || written.bitsPerPixel > 8)
        return;
    const char* askedName = asked == 3 ? "LZW" : asked == 4 ? "Deflate" : "none";
    cli.Fail(path + ": a TIFF picture of 8 bits or fewer is written with compression 2 whatever the options"
        + " ask: it has " + written.compression + " where they ask for " + askedName + " ("
        + std::to_string(options) + ")");
}

// The DIB's depth; 0 when it cannot be locked.
int BitsOf(HGLOBAL dib)
{
    const kernel::GlobalLockGuard lock(dib);
    return lock ? lock.As<BITMAPINFOHEADER>()->biBitCount : 0;
}

// The TARGA writer widens a 4-bit picture and sharpens it, its rule for every caller: a picture of
// fewer than 8 bits is handed to it widened to 8 bits with all its colours, so that the file holds
// the picture's own pixels.
bool WidensForTarga(ImageFormat format, int bits)
{
    return format == ImageFormat::Targa && bits > 0 && bits < 8;
}

} // namespace

std::optional<double> Number(std::string_view text)
{
    double value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc {} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> Integer(std::string_view text)
{
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The picture in the file as a packed DIB, through the reader of the format its bytes show.
kernel::GlobalMemory ReadPicture(tools::CommandLine& cli, const std::string& path, int& status,
    tools::PicturesLeftOut& leftOut, int* transparent)
{
    // Only the head is read here, to choose the reader: the kit reads the file itself, whole, so
    // it is first held to what the picture its header states can need.
    if (const std::string problem = tools::WhyNotAPictureInput(path); !problem.empty()) {
        status = cli.Fail("cannot read " + path + ": " + problem);
        return {};
    }
    const imagingkit::ImageCodec* codec = tools::SniffPictureFile(path);
    if (!codec) {
        status
            = cli.Fail(path + " is no picture file this tool reads (BMP, GIF, PNG, JPEG, PCX, TARGA, TIFF)");
        return {};
    }
    std::string why;
    kernel::GlobalMemory dib = tools::ReadPictureAs(path, codec->Format(), why, transparent);
    if (!dib)
        status = cli.Fail("cannot read " + path + ": " + why);
    else
        leftOut.Note(path, codec->Format());
    return dib;
}

const tools::OutputForm& WrittenPicture()
{
    static const tools::OutputForm form = [] {
        tools::OutputForm written { "a picture in the format its extension names", {}, true };
        for (const ImageFormat format : { ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::Jpeg,
                 ImageFormat::Pcx, ImageFormat::Png, ImageFormat::Targa, ImageFormat::Tiff })
            for (const std::string_view extension : imagingkit::CodecFor(format).Extensions())
                written.extensions.push_back(extension);
        return written;
    }();
    return form;
}

int WritePicture(tools::CommandLine& cli, HGLOBAL dib, const std::string& path, std::optional<int> options,
    std::optional<int> value)
{
    const imagingkit::ImageCodec* codec = imagingkit::CodecForExtension(path);
    if (!codec)
        return cli.Fail(path + " has no extension of a format this tool writes");
    const WriterSettings defaults = DefaultWriterSettings(codec->Format());
    const int bits = BitsOf(dib);
    kernel::GlobalMemory widened;
    if (WidensForTarga(codec->Format(), bits)) {
        constexpr int kAllColours = 256;
        int widening = 0;
        widened = kernel::GlobalMemory(Makea8BitImage(dib, kAllColours, &widening));
        if (!widened)
            return cli.Fail("cannot write " + path + ": " + tools::PictureCodeText(widening));
        dib = widened.Get();
    }
    // The kit writes into the replacement's temporary, so that the file is made under the name as
    // given: the kit would read a name that is not UTF-8 in the code page.
    tools::FileReplacement output(path, "imagetool");
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail("cannot write " + path + ": " + output.Problem());
    SetLastError(ERROR_SUCCESS);
    const int code = WriterFor(codec->Format())(dib, const_cast<char*>(output.TemporaryPath().c_str()),
        options.value_or(defaults.options), value.value_or(defaults.value), 0);
    if (code != 0) {
        // The kit's code says only that the file was not made; the system's error says why.
        const DWORD error = GetLastError();
        return cli.Fail("cannot write " + path + ": "
            + (error != ERROR_SUCCESS ? tools::FileErrorReason(path, error) : tools::PictureCodeText(code)));
    }
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    if (options && codec->Format() == ImageFormat::Tiff)
        NoteTiffRule(cli, path, *options);
    // As for GIF, the writer's documented rule; said as it happens, since PCX files can hold 24 bits.
    if (codec->Format() == ImageFormat::Pcx && bits == 24)
        cli.Fail(path
            + ": the PCX writer takes 8 bits at most: the 24-bit picture is reduced to 256 colours "
              "(dithered) where it has more");
    return cli.Finish(0);
}

} // namespace imagetool
