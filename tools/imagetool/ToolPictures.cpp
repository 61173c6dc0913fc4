// Pictures in and out of imagetool through jvimage32's readers and writers.
#include "ToolPictures.h"

#include <imagingkit/ImageCodec.h>
#include <imagingkit/KitCodes.h>
#include <jvimage32/ErrorText.h>
#include <jvimage32/ImageFiles.h>
#include <jvimage32/ImageOps.h>
#include <pravane/gdi/PackedDib.h>
#include <tools/FileReasons.h>
#include <tools/PictureInput.h>

#include <win32/WinError.h>

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <span>

namespace imagetool {

namespace {

using imagingkit::ImageFormat;

// Enough of a file for every codec's sniff: a TARGA header with its identification field.
constexpr size_t kHeadBytes = 4096;

using Reader = HGLOBAL (*)(LPCSTR, int*, int);
using Writer = int (*)(HGLOBAL, LPVOID, int, int, int);

struct FormatCalls {
    Reader read;
    Writer write;
};

FormatCalls CallsFor(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Bmp:
        return { ReadBMP, WriteBMP };
    case ImageFormat::Gif:
        return { nullptr, WriteGIF }; // read by ReadPicture itself, for its transparent colour
    case ImageFormat::Png:
        return { ReadPNG, WritePNG };
    case ImageFormat::Jpeg:
        return { ReadJPEG, WriteJPEG };
    case ImageFormat::Pcx:
        return { ReadPCX, WritePCX };
    case ImageFormat::Targa:
        return { ReadTARGA, WriteTARGA };
    case ImageFormat::Tiff:
        return { ReadTIFF, WriteTIFF };
    }
    return {};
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
    const imagingkit::ImageInformation written = Describe(path);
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

imagingkit::ImageInformation Describe(const std::string& path)
{
    imagingkit::ImageInformation info;
    std::string problem;
    const std::optional<std::string> bytes = tools::ReadPictureInput(path, problem);
    if (!bytes)
        return info;
    const std::span<const std::byte> file { reinterpret_cast<const std::byte*>(bytes->data()),
        bytes->size() };
    if (const imagingkit::ImageCodec* codec = imagingkit::SniffCodec(file))
        codec->ReadInformation(file, info);
    return info;
}

void PicturesLeftOut::Note(
    const std::string& path, ImageFormat format, const imagingkit::ImageInformation& info)
{
    if (info.frames > 1) {
        const std::string word = format == ImageFormat::Tiff ? "page" : "frame";
        m_lines.push_back({ path, Kind::Pictures,
            info.frames == 2 ? word + " 2 is left out"
                             : word + "s 2 to " + std::to_string(info.frames) + " are left out" });
    }
    if (format == ImageFormat::Gif && info.transparentIndex >= 0)
        m_lines.push_back(
            { path, Kind::TransparentColour, "index " + std::to_string(info.transparentIndex) });
    else if (!info.flattenedTransparency.empty())
        m_lines.push_back({ path, Kind::Transparency, info.flattenedTransparency });
}

void PicturesLeftOut::KeepTransparentColours()
{
    std::erase_if(m_lines, [](const Line& line) { return line.kind == Kind::TransparentColour; });
}

int PicturesLeftOut::Said(tools::CommandLine& cli, int status, Outcome outcome) const
{
    if (status != 0)
        return status;
    const bool written = outcome == Outcome::Written;
    bool said = false;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Pictures && !written)
            continue;
        switch (line.kind) {
        case Kind::Pictures:
            cli.Fail(line.path + ": only the first picture is " + (written ? "written" : "counted") + "; "
                + line.what);
            break;
        case Kind::TransparentColour:
            cli.Fail(line.path + ": its transparent colour (" + line.what
                + ") is not kept: those pixels show the colour of their index");
            break;
        case Kind::Transparency:
            cli.Fail(
                line.path + ": its transparency (" + line.what + ") is not kept: it is flattened on white");
            break;
        }
        said = true;
    }
    return said ? kSomethingLeftOut : status;
}

std::string CodeText(int code)
{
    const std::string text = jvimage32::ErrorText(code);
    return (text.empty() ? std::string("error") : text) + " (" + std::to_string(code) + ")";
}

std::string ReadingFailure(int code, const imagingkit::ImageInformation& stated)
{
    // A reader's only value out of range is the header's sides: one of them is naught.
    if (code == imagingkit::kOutOfRange)
        return "the picture has no width or height (" + std::to_string(code) + ")";
    // The kit refuses a picture past the limits as it refuses memory it cannot have.
    const uint64_t pixels = static_cast<uint64_t>(stated.width) * static_cast<uint64_t>(stated.height);
    if (code == imagingkit::kNoMemory && stated.width > 0 && stated.height > 0
        && (stated.width > gdi::kMaxDibSide || stated.height > gdi::kMaxDibSide
            || pixels > gdi::kMaxDibPixels))
        return "the picture is " + std::to_string(stated.width) + " x " + std::to_string(stated.height) + " ("
            + std::to_string(pixels) + " pixels), past the size limit of " + std::to_string(gdi::kMaxDibSide)
            + " pixels a side and " + std::to_string(gdi::kMaxDibPixels) + " pixels in all";
    return CodeText(code);
}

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
kernel::GlobalMemory ReadPicture(
    tools::CommandLine& cli, const std::string& path, int& status, PicturesLeftOut& leftOut, int* transparent)
{
    // Only the head is read here, to choose the reader: the kit reads the file itself, whole, so
    // it is first held to what the picture its header states can need.
    if (const std::string problem = tools::WhyNotAPictureInput(path); !problem.empty()) {
        status = cli.Fail("cannot read " + path + ": " + problem);
        return {};
    }
    std::array<char, kHeadBytes> head {};
    std::ifstream file(path, std::ios::binary);
    file.read(head.data(), head.size());
    const imagingkit::ImageCodec* codec = imagingkit::SniffCodec(
        { reinterpret_cast<const std::byte*>(head.data()), static_cast<size_t>(file.gcount()) });
    if (!codec) {
        status
            = cli.Fail(path + " is no picture file this tool reads (BMP, GIF, PNG, JPEG, PCX, TARGA, TIFF)");
        return {};
    }
    int error = 0;
    int gifTransparent = -1; // 0x01000000 | index, or -1
    kernel::GlobalMemory dib(codec->Format() == ImageFormat::Gif
            ? ReadGIF(path.c_str(), &error, &gifTransparent, 0)
            : CallsFor(codec->Format()).read(path.c_str(), &error, 0));
    if (transparent)
        *transparent = dib && gifTransparent >= 0 ? gifTransparent & 0xFF : -1;
    if (!dib) {
        status = cli.Fail("cannot read " + path + ": "
            + ReadingFailure(
                error, error == imagingkit::kNoMemory ? Describe(path) : imagingkit::ImageInformation {}));
    }
    // Only GIF and TIFF files hold more than one picture, and they, PNG and TARGA transparency.
    const ImageFormat format = codec->Format();
    if (dib
        && (format == ImageFormat::Gif || format == ImageFormat::Tiff || format == ImageFormat::Png
            || format == ImageFormat::Targa))
        leftOut.Note(path, format, Describe(path));
    return dib;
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
            return cli.Fail("cannot write " + path + ": " + CodeText(widening));
        dib = widened.Get();
    }
    SetLastError(ERROR_SUCCESS);
    const int code = CallsFor(codec->Format())
                         .write(dib, const_cast<char*>(path.c_str()), options.value_or(defaults.options),
                             value.value_or(defaults.value), 0);
    if (code != 0) {
        // The kit's code says only that the file was not made; the system's error says why.
        const DWORD error = GetLastError();
        return cli.Fail("cannot write " + path + ": "
            + (error != ERROR_SUCCESS ? tools::FileErrorReason(path, error) : CodeText(code)));
    }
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
