// imagetool: picture files through jvimage32 and the imaging kit, for people and tests.
//   imagetool info FILE                               what the file's header says
//   imagetool convert IN OUT [--options N] [--value N] a picture written in OUT's format
//   imagetool filter NAME [PARAM...] IN OUT            one of the nineteen filters
//   imagetool op NAME [ARG...] IN [OUT]                 one of jvimage32's DIB operations
//   imagetool sheet OUT.png                            every filter on the sample picture
//   imagetool sources                                  the scanner sources the manager lists
//   imagetool scan [--source NAME] [--pixel-type bw|gray|rgb] [--resolution DPI] [--all] OUT.bmp
#include "FilterGallery.h"
#include "Operations.h"
#include "Scanning.h"
#include "ToolPictures.h"

#include <imagingkit/ImageCodec.h>
#include <tools/PictureInput.h>
#include <tools/PictureCanvas.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using imagetool::Integer;
using imagetool::Number;
using imagetool::ReadPicture;
using imagetool::WritePicture;

// Ends with the heading of the filter list, because UsageWithFilters appends the table right after
// it. The defaults named here, quality 75 and deflate level 6, repeat those in
// DefaultWriterSettings and have to change with them.
constexpr const char* kUsage
    = "usage: imagetool info FILE | imagetool convert IN OUT [--options N] [--value N]\n"
      "       imagetool filter NAME [PARAM...] IN OUT | imagetool op NAME [ARG...] IN [OUT]\n"
      "       imagetool sheet OUT.png | imagetool sources\n"
      "       imagetool scan [--source NAME] [--pixel-type bw|gray|rgb] [--resolution DPI] [--all] OUT.bmp\n"
      "info: the format, size, depth, colours, transparent index, compression and frames (a GIF's\n"
      "  images, a TIFF's pages) of a picture; one whose pixels do not read is refused, as convert\n"
      "  refuses it.\n"
      "convert: reads IN (BMP, GIF, PNG, JPEG, PCX, TARGA or TIFF, by its contents) and writes OUT in\n"
      "  the format of its extension with the writer's options and value (below); by default\n"
      "  JPEG at quality 75 (--value), PNG at deflate level 6 (--options), TIFF by its rule below\n"
      "  and the others plain, but a GIF written from a GIF keeps its transparent colour (options\n"
      "  2, the value its index).\n"
      "  filter and op write their pictures the same way, at the depth of the result.\n"
      "  Of a GIF of several frames or a TIFF of several pages, convert, filter and op read only the\n"
      "  first: the others are named on standard error, with status 3.\n"
      "  Transparency is kept only by convert from a GIF into a GIF (its transparent colour): a\n"
      "  PNG's, TIFF's or TARGA's alpha or transparent colours are flattened on white, a GIF's\n"
      "  transparent colour elsewhere shows its index's colour; either is named on standard\n"
      "  error, with status 3.\n"
      "The writers' options (--options) and value (--value), by OUT's format; options out of range\n"
      "  count as 0:\n"
      "  BMP    0 plain, 1 run lengths (RLE8 at 8 bits, RLE4 at 4 bits, plain at other depths)\n"
      "  GIF    the sum of 1 interlaced, 2 the value is the transparent colour's index, 8 a GIF89a\n"
      "         header; deeper pictures are reduced to 256 colours\n"
      "  PNG    0 to 9 the deflate level, 10 interlaced at level 6; the picture goes in the smallest\n"
      "         form that keeps its colours: 1-bit or gray when they are grays, else a palette of\n"
      "         the colours used, else 24-bit\n"
      "  JPEG   0 baseline, 1 progressive, 2 optimised Huffman tables; the value is the quality,\n"
      "         1 to 100 (others are held to it)\n"
      "  TIFF   pictures deeper than 8 bits: 0 none (also 1), 2 PackBits, 3 LZW, 4 Deflate; pictures\n"
      "         of 8 bits or fewer always take 2, whatever the options: CCITT modified Huffman when\n"
      "         black and white, else PackBits. When the options ask otherwise, standard error says\n"
      "         which compression the file has\n"
      "  TARGA  0 plain, 1 run lengths; palette pictures of fewer than 8 bits go colour-mapped at 8\n"
      "         bits with their own colours\n"
      "  PCX    none: run lengths always; 24-bit pictures are reduced to 256 colours (dithered) where\n"
      "         they have more, which standard error says\n"
      "An output that is one of the inputs, or whose extension names another form than the one\n"
      "  written, is refused with status 2 and nothing is written: convert, filter and op write the\n"
      "  format their output's extension names (above), sheet a PNG and scan BMP files.\n"
      "filter: applies a filter by its export name; its numbers come first, and the cover filters\n"
      "  take a second picture after them. The filters and their parameters:\n";

// Puts the help together from the fixed text, the filter table and the operations' own usage, so a
// filter added to the table shows up without an edit here. The order matters: each list must
// follow its heading.
std::string UsageWithFilters()
{
    std::string usage = kUsage;
    for (const imagegallery::FilterEntry& entry : imagegallery::Filters()) {
        usage += "  " + std::string(entry.name);
        // The separating space is added with the parameters, so a filter without any leaves no
        // trailing blank on its line.
        if (!entry.parameters.empty())
            usage += " " + std::string(entry.parameters);
        usage += "\n";
    }
    usage += "op: one of jvimage32's operations on IN by its name; its numbers come first:\n";
    usage += imagetool::OperationsUsage();
    usage += "sheet: every filter on a sample picture, labelled, as a PNG file.\n";
    usage += "sources: the scanner sources of the Windows folder's source manager, one a line. The\n"
             "  Windows folder is PRAVANE_WINDIR, else $XDG_DATA_HOME/pravane/windows (~/.local/share/...);\n"
             "  when PRAVANE_WINDIR is not set and that folder has no source manager, the build's windows\n"
             "  folder beside bin/ is used (the source manager and the SANE source). SANE's devices are\n"
             "  those its configuration enables (/etc/sane.d/dll.conf, or SANE_CONFIG_DIR); a line \"test\"\n"
             "  there enables its test device. Options of a device go in sane.ini's [DEVICE] section in\n"
             "  the twain_32 folder of the Windows folder. With no source it says so, with status 1.\n";
    usage += "scan: one page from the source (the default one unless named) as a BMP file, with no\n"
             "  dialogs; --all takes every page the source has, OUT then holding %d for the page number.\n"
             "  With no scanner it fails with the reason and writes nothing.\n";
    return usage;
}

// Reads the header from the bytes in memory, then has the picture decoded from the path as a test.
// Printing starts after the last check, so a refused file gives no partial listing.
int Info(tools::CommandLine& cli, const std::string& path)
{
    std::string problem;
    const std::optional<std::string> bytes = tools::ReadPictureInput(path, problem);
    if (!bytes)
        return cli.Fail(problem);
    // A view into the string held by `bytes`, which therefore has to stay alive while the codec
    // works on it.
    const std::span<const std::byte> file { reinterpret_cast<const std::byte*>(bytes->data()),
        bytes->size() };
    const imagingkit::ImageCodec* codec = imagingkit::SniffCodec(file);
    if (!codec)
        return cli.Fail(path + " is no picture file this tool reads (BMP, GIF, PNG, JPEG, PCX, TARGA, TIFF)");
    imagingkit::ImageInformation info;
    // Any code but 0 is a failure. `info` goes into the message as well, so it is declared outside
    // the condition.
    if (const int code = codec->ReadInformation(file, info))
        return cli.Fail("cannot read " + path + ": " + tools::PictureReadingFailure(code, info));
    // What the header says is given only of a picture that reads whole, as convert reads it.
    std::string why;
    // The decoded picture is a temporary that is dropped once it has been tested; just the success
    // or the reason counts here.
    if (!tools::ReadPictureAs(path, codec->Format(), why))
        return cli.Fail("cannot read " + path + ": " + why);
    // The name is printed with an explicit length, since a string view need not end in a zero
    // byte.
    cli.Print("format: %.*s\n", static_cast<int>(codec->Name().size()), codec->Name().data());
    cli.Print("size: %ld x %ld\n", static_cast<long>(info.width), static_cast<long>(info.height));
    cli.Print("depth: %d\n", info.bitsPerPixel);
    cli.Print("colors: %d\n", info.colors);
    // Index 0 is a valid palette entry, so the test is for a negative number, not for zero.
    if (info.transparentIndex >= 0)
        cli.Print("transparent index: %d\n", info.transparentIndex);
    else
        cli.Print("transparent index: none\n");
    cli.Print("compression: %s\n", info.compression.c_str());
    cli.Print("frames: %d\n", info.frames);
    return cli.Finish(0);
}

// Works in three stages: the arguments are sorted into files and options, the output is checked
// before the input is opened, and then the picture is read and written. Options may stand before,
// between or after the two files.
int Convert(tools::CommandLine& cli, int argc, char** argv)
{
    // The options stay empty unless given, which is not the same as 0: WritePicture puts in the
    // format's defaults for an empty one, while an explicit --options 0 for a PNG asks for level
    // 0.
    std::vector<std::string> files;
    std::optional<int> options;
    std::optional<int> value;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--options" || argument == "--value") {
            // An option at the end of the line counts as having no number. Integer also refuses
            // trailing text, so "--value 7x" is an error, while "--value -5" is taken as a number
            // and not as another option.
            const std::optional<int> number = i + 1 < argc ? Integer(argv[i + 1]) : std::nullopt;
            if (!number)
                return cli.WrongUsage(argument + " needs a whole number");
            (argument == "--options" ? options : value) = *number;
            // Steps over the number, which would otherwise be taken for a file name on the next
            // pass.
            ++i;
        } else if (argument.starts_with("--")) {
            // A file name that begins with two dashes therefore cannot be given as it is; one with
            // a path before it, such as ./--x.bmp, can.
            return cli.WrongUsage("unknown option " + argument);
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2)
        return cli.WrongUsage("convert takes IN and OUT");
    // Done before the input is read, so that an output that names an input or has the wrong
    // extension is refused with nothing touched.
    if (const std::string why = tools::WhyNotAnOutput(files[1], { files[0] }, imagetool::WrittenPicture());
        !why.empty())
        return cli.WrongUsage(why);
    int status = 0;
    int transparent = -1;
    tools::PicturesLeftOut leftOut;
    // On failure ReadPicture has already reported the reason and put the exit status in `status`,
    // so there is nothing more to say here.
    const kernel::GlobalMemory dib = ReadPicture(cli, files[0], status, leftOut, &transparent);
    if (!dib)
        return status;
    // A GIF's transparent colour goes on into a GIF unless the options say otherwise.
    constexpr int kTransparentIndex = 2;
    const imagingkit::ImageCodec* out = imagingkit::CodecForExtension(files[1]);
    const bool toGif = out && out->Format() == imagingkit::ImageFormat::Gif;
    // With transparent index 5 and no options given, the writer gets options 2 and value 5. An
    // explicit --value 7 stays 7. With --options 1 nothing is filled in, and the transparent
    // colour is not carried over.
    if (transparent >= 0 && !options && toGif) {
        options = kTransparentIndex;
        value = value.value_or(transparent);
    }
    // A bit test, as the GIF options are a sum: 3, interlaced and transparent, counts too. It has
    // to follow the block above, which may just have set the bit.
    if (toGif && options && (*options & kTransparentIndex))
        leftOut.KeepTransparentColours();
    // The picture is written first, as WritePicture is evaluated to make the argument; Said then
    // gets its exit status together with what was left out.
    return leftOut.Said(cli, WritePicture(cli, dib.Get(), files[1], options, value));
}

// The operands are found by position: the numbers follow NAME, then comes the cover if the filter
// takes one, and IN and OUT are the last two.
int Filter(tools::CommandLine& cli, int argc, char** argv)
{
    // The shortest valid line is "imagetool filter NAME IN OUT", five arguments with the program
    // name. This also makes argv[2] available for the lookup.
    if (argc < 5)
        return cli.WrongUsage("filter takes NAME, its parameters, IN and OUT");
    const imagegallery::FilterEntry* entry = imagegallery::FindFilter(argv[2]);
    if (!entry)
        return cli.WrongUsage(std::string("no filter is called ") + argv[2]);
    // CoverImage has one number and a cover, so 1 + 1 + 2 = 4 operands and argc must be 7. The
    // exact match is what keeps the argv indexes below in range.
    const int operands = entry->parameterCount + (entry->takesCover ? 1 : 0) + 2;
    if (argc - 3 != operands)
        return cli.WrongUsage(std::string(entry->name) + " takes " + std::string(entry->parameters)
            + (entry->parameters.empty() ? "" : " ") + "IN OUT");
    // Three is the largest parameterCount in the table, that of ExchangeImageLevel, and the size
    // of FilterEntry::sample. A filter with more parameters would need both arrays to grow.
    double arguments[3] = {};
    for (int i = 0; i < entry->parameterCount; ++i) {
        // Parsed as a double for all filters, since the entry does not say which parameters are
        // whole; the table's lambdas cut the fraction where the filter takes an int.
        const std::optional<double> number = Number(argv[3 + i]);
        if (!number)
            return cli.WrongUsage(std::string(argv[3 + i]) + " is not a number");
        arguments[i] = *number;
    }
    // The input files alone, without the numbers and OUT: for "CoverImage 50 COVER IN OUT" the
    // range runs from argv[4] up to but not including argv[6], so OUT is checked against both
    // pictures.
    const std::vector<std::string> inputs(argv + 3 + entry->parameterCount, argv + argc - 1);
    if (const std::string why = tools::WhyNotAnOutput(argv[argc - 1], inputs, imagetool::WrittenPicture());
        !why.empty())
        return cli.WrongUsage(why);
    int status = 0;
    tools::PicturesLeftOut leftOut;
    kernel::GlobalMemory cover;
    // For a filter without a cover the test stops before the assignment, and `cover` stays empty
    // and is passed on as null. Both reads note into the same `leftOut`, so frames dropped from
    // either picture are reported.
    if (entry->takesCover && !(cover = ReadPicture(cli, argv[3 + entry->parameterCount], status, leftOut)))
        return status;
    const kernel::GlobalMemory dib = ReadPicture(cli, argv[argc - 2], status, leftOut);
    if (!dib)
        return status;
    int error = 0;
    const kernel::GlobalMemory result(entry->run(arguments, dib.Get(), cover.Get(), &error));
    if (!result)
        return cli.Fail(std::string(entry->name) + " failed: " + tools::PictureCodeText(error));
    // No options are passed, so the output format's defaults apply to the result.
    return leftOut.Said(cli, WritePicture(cli, result.Get(), argv[argc - 1]));
}

// Draws the whole gallery into a picture in memory and saves it as a PNG. The output name is
// checked first, before the filters are run.
int Sheet(tools::CommandLine& cli, const std::string& out)
{
    // The list of inputs is empty because the sample comes from the program's resources, so no
    // file could be overwritten by its own output.
    if (const std::string why = tools::WhyNotAnOutput(out, {}, tools::kPngPicture); !why.empty())
        return cli.WrongUsage(why);
    constexpr int kColumns = 5;
    constexpr int kCellWidth = 200;
    constexpr int kCellHeight = 150;
    int error = 0;
    // Declared before the gallery and so destroyed after it: the gallery keeps the handle as its
    // first cell without owning it.
    const kernel::GlobalMemory sample(imagegallery::ReadSamplePicture(error));
    if (!sample)
        return cli.Fail("cannot read the sample picture: " + tools::PictureCodeText(error));
    const imagegallery::Gallery gallery(sample.Get());
    // Draw could show a failed filter as a cell with its code, but here one failure ends the
    // command with the list of failures and no sheet is written.
    if (const std::string failures = gallery.Failures(); !failures.empty())
        return cli.Fail("filters failed on the sample:\n" + failures);
    // The sample and the nineteen filters make 20 cells, so five columns give four full rows and a
    // sheet of 1000 x 672 pixels.
    const SIZE size
        = imagegallery::Gallery::DrawnSize(kColumns, kCellWidth, kCellHeight, gallery.Cells().size());
    const tools::PictureCanvas canvas(size.cx, size.cy);
    if (!canvas.Dc())
        return cli.Fail("not enough memory for the sheet");
    gallery.Draw(canvas.Dc(), kColumns, kCellWidth, kCellHeight);
    // An empty string means the file was written; otherwise it is the whole message for the user.
    if (const std::string problem = canvas.WritePng(out, "imagetool"); !problem.empty())
        return cli.Fail(problem);
    return cli.Finish(0);
}

} // namespace

int main(int argc, char** argv)
{
    // Built first, as both the help and the wrong-usage answers below depend on it.
    tools::CommandLine cli("imagetool", UsageWithFilters());
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    // Has to come before argv[1] is read as the command.
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    // The commands with a fixed number of operands are matched together with their argc, so "info"
    // without a file falls through to the last line. The others get the whole command line and
    // check it themselves.
    if (command == "info" && argc == 3)
        return Info(cli, argv[2]);
    if (command == "convert")
        return Convert(cli, argc, argv);
    if (command == "filter")
        return Filter(cli, argc, argv);
    if (command == "op")
        return imagetool::RunOperation(cli, argc, argv);
    if (command == "sheet" && argc == 3)
        return Sheet(cli, argv[2]);
    if (command == "sources" && argc == 2)
        return imagetool::ListSources(cli);
    if (command == "scan")
        return imagetool::Scan(cli, argc, argv);
    // Reached by an unknown name and by info, sheet or sources with the wrong number of operands,
    // which is why the message names both causes.
    return cli.WrongUsage("unknown command or wrong operands: " + command);
}
