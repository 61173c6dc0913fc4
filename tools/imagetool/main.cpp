// imagetool: picture files through jvimage32 and the imaging kit, for people and tests.
//   imagetool info FILE                               what the file's header says
//   imagetool convert IN OUT [--options N] [--value N] a picture written in OUT's format
//   imagetool filter NAME [PARAM...] IN OUT            one of the nineteen filters
//   imagetool sheet OUT.png                            every filter on the sample picture
#include "FilterGallery.h"

#include <imagingkit/ImageCodec.h>
#include <jvimage32/ImageFiles.h>
#include <pravane/kernel/Guards.h>
#include <tools/CommandLine.h>
#include <tools/InputFile.h>
#include <tools/PictureCanvas.h>

#include <win32/Modules.h>
#include <win32/Resources.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using imagingkit::ImageFormat;

constexpr const char* kUsage
    = "usage: imagetool info FILE | imagetool convert IN OUT [--options N] [--value N]\n"
      "       imagetool filter NAME [PARAM...] IN OUT | imagetool sheet OUT.png\n"
      "info: the format, size, depth, colours, transparent index and compression of a picture.\n"
      "convert: reads IN (BMP, GIF, PNG, JPEG, PCX, TARGA or TIFF, by its contents) and writes OUT in\n"
      "  the format of its extension with the writer's options and value (see jvimage32).\n"
      "filter: applies a filter by its export name; its numbers come first, and the cover filters\n"
      "  take a second picture after them. The filters and their parameters:\n";

using Reader = HGLOBAL (*)(LPCSTR, int*, int);
using Writer = int (*)(HGLOBAL, LPVOID, int, int, int);

HGLOBAL ReadGif(LPCSTR source, int* error, int fromMemory)
{
    return ReadGIF(source, error, nullptr, fromMemory);
}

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
        return { ReadGif, WriteGIF };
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

// "TEXT (CODE)" from jvimage32's own table of error texts.
std::string CodeText(int code)
{
    char text[256] = {};
    const int length
        = LoadStringA(GetModuleHandleA("jvimage32"), static_cast<UINT>(code) & 0xFFFF, text, sizeof text);
    return (length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string("error")) + " ("
        + std::to_string(code) + ")";
}

std::string UsageWithFilters()
{
    std::string usage = kUsage;
    for (const imagegallery::FilterEntry& entry : imagegallery::Filters()) {
        usage += "  " + std::string(entry.name);
        if (!entry.parameters.empty())
            usage += " " + std::string(entry.parameters);
        usage += "\n";
    }
    usage += "sheet: every filter on a sample picture, labelled, as a PNG file.\n";
    return usage;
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
kernel::GlobalMemory ReadPicture(tools::CommandLine& cli, const std::string& path, int& status)
{
    std::string problem;
    const std::optional<std::string> bytes = tools::ReadInputFile(path, problem);
    if (!bytes) {
        status = cli.Fail(problem);
        return {};
    }
    const imagingkit::ImageCodec* codec
        = imagingkit::SniffCodec({ reinterpret_cast<const std::byte*>(bytes->data()), bytes->size() });
    if (!codec) {
        status
            = cli.Fail(path + " is no picture file this tool reads (BMP, GIF, PNG, JPEG, PCX, TARGA, TIFF)");
        return {};
    }
    int error = 0;
    kernel::GlobalMemory dib(CallsFor(codec->Format()).read(path.c_str(), &error, 0));
    if (!dib)
        status = cli.Fail("cannot read " + path + ": " + CodeText(error));
    return dib;
}

int WritePicture(tools::CommandLine& cli, HGLOBAL dib, const std::string& path, int options, int value)
{
    const imagingkit::ImageCodec* codec = imagingkit::CodecForExtension(path);
    if (!codec)
        return cli.Fail(path + " has no extension of a format this tool writes");
    const int code = CallsFor(codec->Format()).write(dib, const_cast<char*>(path.c_str()), options, value, 0);
    if (code != 0)
        return cli.Fail("cannot write " + path + ": " + CodeText(code));
    return cli.Finish(0);
}

int Info(tools::CommandLine& cli, const std::string& path)
{
    std::string problem;
    const std::optional<std::string> bytes = tools::ReadInputFile(path, problem);
    if (!bytes)
        return cli.Fail(problem);
    const std::span<const std::byte> file { reinterpret_cast<const std::byte*>(bytes->data()),
        bytes->size() };
    const imagingkit::ImageCodec* codec = imagingkit::SniffCodec(file);
    if (!codec)
        return cli.Fail(path + " is no picture file this tool reads (BMP, GIF, PNG, JPEG, PCX, TARGA, TIFF)");
    imagingkit::ImageInformation info;
    if (const int code = codec->ReadInformation(file, info))
        return cli.Fail("cannot read " + path + ": " + CodeText(code));
    cli.Print("format: %.*s\n", static_cast<int>(codec->Name().size()), codec->Name().data());
    cli.Print("size: %ld x %ld\n", static_cast<long>(info.width), static_cast<long>(info.height));
    cli.Print("depth: %d\n", info.bitsPerPixel);
    cli.Print("colors: %d\n", info.colors);
    if (info.transparentIndex >= 0)
        cli.Print("transparent index: %d\n", info.transparentIndex);
    else
        cli.Print("transparent index: none\n");
    cli.Print("compression: %s\n", info.compression.c_str());
    return cli.Finish(0);
}

int Convert(tools::CommandLine& cli, int argc, char** argv)
{
    std::vector<std::string> files;
    int options = 0;
    int value = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--options" || argument == "--value") {
            const std::optional<int> number = i + 1 < argc ? Integer(argv[i + 1]) : std::nullopt;
            if (!number)
                return cli.WrongUsage(argument + " needs a whole number");
            (argument == "--options" ? options : value) = *number;
            ++i;
        } else if (argument.starts_with("--")) {
            return cli.WrongUsage("unknown option " + argument);
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2)
        return cli.WrongUsage("convert takes IN and OUT");
    int status = 0;
    const kernel::GlobalMemory dib = ReadPicture(cli, files[0], status);
    if (!dib)
        return status;
    return WritePicture(cli, dib.Get(), files[1], options, value);
}

int Filter(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc < 5)
        return cli.WrongUsage("filter takes NAME, its parameters, IN and OUT");
    const imagegallery::FilterEntry* entry = imagegallery::FindFilter(argv[2]);
    if (!entry)
        return cli.WrongUsage(std::string("no filter is called ") + argv[2]);
    const int operands = entry->parameterCount + (entry->takesCover ? 1 : 0) + 2;
    if (argc - 3 != operands)
        return cli.WrongUsage(std::string(entry->name) + " takes " + std::string(entry->parameters)
            + (entry->parameters.empty() ? "" : " ") + "IN OUT");
    double arguments[3] = {};
    for (int i = 0; i < entry->parameterCount; ++i) {
        const std::optional<double> number = Number(argv[3 + i]);
        if (!number)
            return cli.WrongUsage(std::string(argv[3 + i]) + " is not a number");
        arguments[i] = *number;
    }
    int status = 0;
    kernel::GlobalMemory cover;
    if (entry->takesCover && !(cover = ReadPicture(cli, argv[3 + entry->parameterCount], status)))
        return status;
    const kernel::GlobalMemory dib = ReadPicture(cli, argv[argc - 2], status);
    if (!dib)
        return status;
    int error = 0;
    const kernel::GlobalMemory result(entry->run(arguments, dib.Get(), cover.Get(), &error));
    if (!result)
        return cli.Fail(std::string(entry->name) + " failed: " + CodeText(error));
    return WritePicture(cli, result.Get(), argv[argc - 1], 0, 90);
}

int Sheet(tools::CommandLine& cli, const std::string& out)
{
    constexpr int kColumns = 5;
    constexpr int kCellWidth = 200;
    constexpr int kCellHeight = 150;
    int error = 0;
    const kernel::GlobalMemory sample(imagegallery::ReadSamplePicture(error));
    if (!sample)
        return cli.Fail("cannot read the sample picture: " + CodeText(error));
    const imagegallery::Gallery gallery(sample.Get());
    if (const std::string failures = gallery.Failures(); !failures.empty())
        return cli.Fail("filters failed on the sample:\n" + failures);
    const SIZE size
        = imagegallery::Gallery::DrawnSize(kColumns, kCellWidth, kCellHeight, gallery.Cells().size());
    const tools::PictureCanvas canvas(size.cx, size.cy);
    if (!canvas.Dc())
        return cli.Fail("not enough memory for the sheet");
    gallery.Draw(canvas.Dc(), kColumns, kCellWidth, kCellHeight);
    if (const std::string problem = canvas.WritePng(out, "imagetool"); !problem.empty())
        return cli.Fail(problem);
    return cli.Finish(0);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("imagetool", UsageWithFilters());
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    if (command == "info" && argc == 3)
        return Info(cli, argv[2]);
    if (command == "convert")
        return Convert(cli, argc, argv);
    if (command == "filter")
        return Filter(cli, argc, argv);
    if (command == "sheet" && argc == 3)
        return Sheet(cli, argv[2]);
    return cli.WrongUsage("unknown command or wrong operands: " + command);
}
