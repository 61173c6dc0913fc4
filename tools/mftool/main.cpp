// mftool: Windows and enhanced metafiles from the command line.
//   mftool info FILE                    the header, record counts by type, the bounds
//   mftool render FILE OUT.png [--width N]   the picture drawn into a PNG
//   mftool convert IN OUT [--plain]     another form, by OUT's extension
//   mftool sample OUT                   a recorded drawing of lines, shapes, text, a bitmap, clipping
//   mftool warp IN --envelope NAME OUT.png|OUT.wmf [--gray] [--width N]   warped through an envelope
//   mftool import IN OUT.wmf            shapes and text turned into polygons
#include "Envelopes.h"
#include "MetafileInput.h"
#include "RecordNames.h"
#include "SampleDrawing.h"
#include "TextGlyphs.h"

#include <metagfx32/MetafileBytes.h>
#include <metagfx32/Metafiles.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/MetafileRecords.h>
#include <pravane/gdi/Rects.h>
#include <pravane/gdi/RightToLeftText.h>
#include <pravane/kernel/ByteReader.h>
#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/MetafileFrame.h>
#include <tools/MetafileLosses.h>
#include <tools/PictureCanvas.h>
#include <tools/OutputCheck.h>
#include <win32/Files.h>
#include <win32/Strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[]
    = "usage: mftool info FILE | render FILE OUT.png [--width N] | convert IN OUT [--plain] | sample OUT\n"
      "       | warp IN --envelope NAME OUT.png|OUT.wmf [--gray] [--width N] | import IN OUT.wmf\n"
      "info: prints the metafile's header, its records counted by type and its bounds.\n"
      "render: draws the picture into a PNG N pixels wide (800 unless given), as high as its\n"
      "aspect asks.\n"
      "convert: writes the metafile in the form OUT's extension names: .wmf a Windows metafile\n"
      "with a placeable header (none with --plain), .emf an enhanced metafile. IN is a Windows\n"
      "metafile (with or without the placeable header) or an enhanced one. The header's box is in\n"
      "the records' own units, as many to the inch as keep IN's size; a picture too large for the\n"
      "Windows form's 16-bit coordinates is written in fewer units.\n"
      "sample: records a drawing with lines, shapes, text, a bitmap and clipping into OUT (.wmf\n"
      "with a placeable header, or .emf).\n"
      "warp: draws the Windows metafile IN warped through the envelope NAME (rectangle, arch, wave\n"
      "or bulge) into a PNG N pixels wide (800 unless given) or into a Windows metafile with a\n"
      "placeable header; --gray draws it in grays.\n"
      "import: records IN again with its shapes and text as polygons, ready to be warped, into a\n"
      "Windows metafile with IN's placeable box; prints what it met that it could not convert,\n"
      "with status 3 when it left clipping out. Characters the text's fonts have no glyph for are\n"
      "drawn as empty boxes and named on standard error, with status 3.\n"
      "Text an enhanced metafile holds in characters no character set of a Windows metafile holds\n"
      "is written as '?' where convert, warp and import make it one; they name the characters on\n"
      "standard error, with status 3. A clip that is not one rectangle is written in the converting\n"
      "device's pixels and fits the picture at that size alone: named the same way.\n"
      "Right-to-left text (Hebrew, Arabic) is drawn left to right, in the order stored, with Arabic\n"
      "letters unjoined: render, convert, warp and import name its characters the same way.\n"
      "A Windows metafile whose file ends before the size its header states, its records not\n"
      "ending with the end record, was cut short: info and render show the part there and name it,\n"
      "with status 3; convert, warp and import refuse it.\n"
      "A metafile larger than 64 MiB is refused.\n"
      "An output that is the input, or whose extension names another form than the one written, is\n"
      "refused with status 2 and nothing is written: render writes .png; convert and sample .wmf or\n"
      ".emf, warp .png or .wmf and import .wmf, by the extension, which their outputs must have.\n";

constexpr int kDefaultWidth = 800;
constexpr int kMaxSide = 16384;

bool EndsWith(const std::string& text, const char* tail)
{
    const std::string lower = [&] {
        std::string s = text;
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }();
    const size_t n = std::strlen(tail);
    return lower.size() >= n && lower.compare(lower.size() - n, n, tail) == 0;
}

void PrintCounts(tools::CommandLine& cli, const std::map<std::string, int>& counts, int total)
{
    cli.Print("records: %d\n", total);
    for (const auto& [name, count] : counts)
        cli.Print("  %s %d\n", name.c_str(), count);
}

int InfoWindows(tools::CommandLine& cli, const mftool::MetafileInput& input)
{
    const metagfx::MetaHeader header = *metagfx::ReadMetaHeader(input.bytes);
    cli.Print("kind: Windows metafile%s\n", input.placeable ? " with a placeable header" : "");
    if (const auto& p = input.placeable) {
        cli.Print("placeable: box %d %d %d %d, %u units per inch, checksum 0x%04X (%s)\n", p->left, p->top,
            p->right, p->bottom, p->unitsPerInch, p->checksum,
            p->checksum == p->computed ? "right" : "wrong");
    }
    // The bytes read were made to state their own size; a file cut short shows what it states.
    const uint64_t stated = input.cutShort ? input.cutShort->stated : uint64_t { header.sizeWords } * 2;
    cli.Print("header: type %u, version 0x%04X, %llu bytes, %u objects, largest record %u bytes\n",
        header.type, header.version, static_cast<unsigned long long>(stated), header.objects,
        header.maxRecordWords * 2);
    std::map<std::string, int> counts;
    int total = 0;
    metagfx::WalkMetaRecords(input.bytes, [&](const metagfx::MetaRecord& record) {
        ++counts[mftool::WindowsRecordName(record.function)];
        ++total;
        return true;
    });
    PrintCounts(cli, counts, total);
    RECT window {};
    int mapMode = 0;
    if (GetMetafileInfo(input.wmf, &window, &mapMode, nullptr, nullptr, nullptr))
        cli.Print("bounds: window %ld %ld %ld %ld, map mode %d\n", long(window.left), long(window.top),
            long(window.right), long(window.bottom), mapMode);
    else
        cli.Print("bounds: no window origin and extent\n");
    return cli.Finish(0);
}

int InfoEnhanced(tools::CommandLine& cli, const mftool::MetafileInput& input)
{
    ENHMETAHEADER header {};
    GetEnhMetaFileHeader(input.emf, sizeof header, &header);
    cli.Print("kind: enhanced metafile\n");
    cli.Print("header: %u bytes, %u records, %u handles\n", header.nBytes, header.nRecords, header.nHandles);
    std::map<std::string, int> counts;
    int total = 0;
    // The metafile object checked the record chain when it was made.
    kernel::ByteReader in(std::span(input.bytes).first(std::min<size_t>(header.nBytes, input.bytes.size())));
    for (gdi::EmfRecord record; !gdi::ReadEmfRecord(in, record);) {
        ++counts[mftool::EnhancedRecordName(record.type)];
        ++total;
        if (record.type == EMR_EOF)
            break;
    }
    PrintCounts(cli, counts, total);
    cli.Print("bounds: %ld %ld %ld %ld pixels, frame %ld %ld %ld %ld (0.01 mm)\n",
        long(header.rclBounds.left), long(header.rclBounds.top), long(header.rclBounds.right),
        long(header.rclBounds.bottom), long(header.rclFrame.left), long(header.rclFrame.top),
        long(header.rclFrame.right), long(header.rclFrame.bottom));
    return cli.Finish(0);
}

// The right-to-left letters of the input's text, which the players draw as stored: in its Windows
// form when it has one (read, or made for the output), else in the enhanced one. Convert names
// what the file it writes holds, which a copy in the same form does not draw; the commands that
// draw ask the platform what it drew.
std::u16string RightToLeftText(const mftool::MetafileInput& input)
{
    return input.wmf ? gdi::RightToLeftCharacters(input.wmf) : gdi::RightToLeftCharacters(input.emf);
}

int Info(tools::CommandLine& cli, const std::string& path)
{
    std::string problem;
    const auto input = mftool::ReadMetafileFile(path, problem, true);
    if (!input)
        return cli.Fail(problem);
    return mftool::SayCutShort(
        cli, path, *input, input->wmf ? InfoWindows(cli, *input) : InfoEnhanced(cli, *input));
}

int Render(tools::CommandLine& cli, const std::string& path, const std::string& out, int width)
{
    std::string problem;
    const auto input = mftool::ReadMetafileFile(path, problem, true);
    if (!input)
        return cli.Fail(problem);
    const double aspect = mftool::AspectOf(*input);
    const int height = std::clamp(aspect > 0 ? int(std::lround(width / aspect)) : width * 3 / 4, 1, kMaxSide);

    const tools::PictureCanvas canvas(width, height);
    const HDC dc = canvas.Dc();
    if (!dc)
        return cli.Fail(
            "not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height));
    if (input->wmf) {
        // The placeable box is the window unless the records set their own.
        SetMapMode(dc, MM_ANISOTROPIC);
        if (const auto& p = input->placeable) {
            SetWindowOrgEx(dc, p->left, p->top, nullptr);
            SetWindowExtEx(dc, gdi::Width(*p), gdi::Height(*p), nullptr);
        }
        SetViewportExtEx(dc, width, height, nullptr);
        PlayMetaFile(dc, input->wmf);
    } else {
        const RECT all { 0, 0, width, height };
        PlayEnhMetaFile(dc, input->emf, &all);
    }
    if (const std::string why = canvas.WritePng(out, "mftool"); !why.empty())
        return cli.Fail(why);
    return tools::SayTextDrawnAsStored(cli, out, mftool::SayCutShort(cli, path, *input, 0));
}

// Writes through the library's file writers into a replacement of `out`.
template <class Write>
int WriteMetafile(tools::CommandLine& cli, const std::string& out, Write write)
{
    tools::FileReplacement output(out, "mftool");
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail(out + ": " + output.Problem());
    const HFILE file = _lcreat(output.TemporaryPath().c_str(), 0);
    if (file == HFILE_ERROR)
        return cli.Fail("cannot write " + out + ": " + tools::LastErrorReason());
    const bool written = write(file);
    const bool closed = _lclose(file) != HFILE_ERROR;
    if (!written || !closed)
        return cli.Fail("cannot write " + out + ": " + tools::LastErrorReason());
    if (!output.Commit())
        return cli.Fail(out + ": " + output.Problem());
    return 0;
}

// Makes the input the kind asked for, when it is the other, through the platform's conversion:
// an enhanced metafile made from a Windows one keeps its bytes for the way back and the placeable
// box's size (or the window's aspect), and a Windows one made from an enhanced one is scalable
// like the picture.
bool ConvertKind(mftool::MetafileInput& input, bool toEnhanced)
{
    if (toEnhanced && !input.emf) {
        const auto* bytes = reinterpret_cast<const BYTE*>(input.bytes.data());
        const std::optional<METAFILEPICT> size = mftool::PictureSizeOf(input);
        input.emf = SetWinMetaFileBits(
            static_cast<UINT>(input.bytes.size()), bytes, nullptr, size ? &*size : nullptr);
        return input.emf != nullptr;
    }
    if (!toEnhanced && !input.wmf) {
        const std::vector<BYTE> bytes = gdi::WindowsMetafileOf(input.emf, MM_ANISOTROPIC, input.losses);
        if (bytes.empty())
            return false;
        input.wmf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
        return input.wmf != nullptr;
    }
    return true;
}

// Where a Windows metafile file places its picture: a box in 1/`perInch` inch, and the picture's
// own units per inch, the fewest its placeable header may take; or, `asGiven`, a box in the
// records' own units to be written as it is.
struct Placement {
    RECT bounds {};
    int perInch = metagfx::kPlaceableUnitsPerInch;
    int leastPerInch = metagfx::kPlaceableUnitsPerInch;
    bool asGiven = false;
};

// The frame of the enhanced picture the metafile was converted from (in 0.01 mm, its own units the
// reference device's pixels), its placeable box in that header's units, else its window.
Placement PlacementOf(const mftool::MetafileInput& input)
{
    Placement placement;
    ENHMETAHEADER header {};
    if (input.emf && GetEnhMetaFileHeader(input.emf, sizeof header, &header)) {
        placement.bounds = header.rclFrame;
        if (header.szlMillimeters.cx > 0 && header.szlDevice.cx > 0)
            placement.leastPerInch = static_cast<int>(
                std::clamp(std::lround(header.szlDevice.cx * 25.4 / header.szlMillimeters.cx), 1L,
                    long(placement.perInch)));
    } else if (const auto& p = input.placeable) {
        placement.bounds = { p->left, p->top, p->right, p->bottom };
        // A header without units per inch was taken as 0.01 mm before.
        if (p->unitsPerInch > 0)
            placement.perInch = placement.leastPerInch = p->unitsPerInch;
    } else {
        GetMetafileInfo(input.wmf, &placement.bounds, nullptr, nullptr, nullptr, nullptr);
    }
    return placement;
}

// Where a converted Windows metafile places its picture, for every reader to draw it at the
// source's size: its box in the records' own units (the window, or the placeable box read) with as
// many of them to the inch as keep the enhanced frame (or the header's, or 2,540 for a window).
Placement ConvertedPlacementOf(const mftool::MetafileInput& input)
{
    Placement placement { {}, metagfx::kPlaceableUnitsPerInch, metagfx::kPlaceableUnitsPerInch, true };
    ENHMETAHEADER header {};
    if (input.emf && GetEnhMetaFileHeader(input.emf, sizeof header, &header)) {
        const std::optional<double> perInch
            = metagfx::WindowUnitsPerInch(input.wmf, header.rclFrame, &placement.bounds);
        if (!perInch)
            return PlacementOf(input);
        // Out of the header's range, it is refused with the reason.
        placement.perInch = static_cast<int>(std::clamp(std::round(*perInch), 0.0, double(INT32_MAX)));
    } else if (const auto& p = input.placeable) {
        placement.bounds = { p->left, p->top, p->right, p->bottom };
        if (p->unitsPerInch > 0)
            placement.perInch = p->unitsPerInch;
    } else {
        GetMetafileInfo(input.wmf, &placement.bounds, nullptr, nullptr, nullptr, nullptr);
    }
    return placement;
}

// Writes the Windows metafile into `out` behind a placeable header that holds `placement`.
int WritePlaceable(tools::CommandLine& cli, const std::string& out, HMETAFILE wmf, const Placement& placement)
{
    std::string problem;
    const auto header = placement.asGiven
        ? metagfx::FormatPlaceableHeaderAsGiven(placement.bounds, placement.perInch, &problem)
        : metagfx::FormatPlaceableHeader(
            placement.bounds, placement.perInch, placement.leastPerInch, &problem);
    if (!header)
        return cli.Fail("cannot write " + out + ": " + problem);
    return WriteMetafile(cli, out, [&](HFILE file) {
        return _lwrite(file, reinterpret_cast<LPCSTR>(header->data()), static_cast<UINT>(header->size()))
            == header->size()
            && WriteWMF(file, wmf, nullptr) != FALSE;
    });
}

int Convert(tools::CommandLine& cli, const std::string& in, const std::string& out, bool plain)
{
    const bool toEnhanced = EndsWith(out, ".emf");
    std::string problem;
    const auto input = mftool::ReadMetafileFile(in, problem);
    if (!input)
        return cli.Fail(problem);
    if (!ConvertKind(*input, toEnhanced))
        return cli.Fail(
            "cannot convert " + in + " to " + (toEnhanced ? "an enhanced" : "a Windows") + " metafile");
    int status = 0;
    if (toEnhanced)
        status = WriteMetafile(cli, out, [&](HFILE file) { return WriteEMF(file, input->emf) != FALSE; });
    else if (plain)
        status = tools::SayWindowsFormLosses(cli, out, input->losses,
            WriteMetafile(
                cli, out, [&](HFILE file) { return WriteWMF(file, input->wmf, nullptr) != FALSE; }));
    else
        status = tools::SayWindowsFormLosses(
            cli, out, input->losses, WritePlaceable(cli, out, input->wmf, ConvertedPlacementOf(*input)));
    return tools::SayTextDrawnAsStored(cli, out, RightToLeftText(*input), status);
}

int Sample(tools::CommandLine& cli, const std::string& out)
{
    if (EndsWith(out, ".emf")) {
        const RECT frame { 0, 0, 16000, 12000 }; // 0.01 mm: 160 × 120 mm
        const HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, "mftool\0sample\0");
        if (!dc)
            return cli.Fail("cannot record an enhanced metafile for " + out);
        // Readers draw an enhanced metafile's records in its reference device's pixels, so the
        // sample's window goes onto the frame in those pixels.
        tools::SetViewportOntoFrame(dc, frame);
        mftool::DrawSample(dc);
        const HENHMETAFILE emf = CloseEnhMetaFile(dc);
        const int status = WriteMetafile(cli, out, [&](HFILE file) { return WriteEMF(file, emf) != FALSE; });
        DeleteEnhMetaFile(emf);
        return status;
    }
    const HDC dc = CreateMetaFileA(nullptr);
    if (!dc)
        return cli.Fail("cannot record a metafile for " + out);
    mftool::DrawSample(dc);
    const HMETAFILE wmf = CloseMetaFile(dc);
    const int status = WritePlaceable(cli, out, wmf, { mftool::kSampleWindow });
    DeleteMetaFile(wmf);
    return status;
}

// The Windows metafile of a file, converted from an enhanced one when need be.
std::unique_ptr<mftool::MetafileInput> ReadWindowsMetafile(tools::CommandLine& cli, const std::string& in)
{
    std::string problem;
    auto input = mftool::ReadMetafileFile(in, problem);
    if (!input)
        cli.Fail(problem);
    else if (!ConvertKind(*input, false)) {
        cli.Fail("cannot convert " + in + " to a Windows metafile");
        input.reset();
    }
    return input;
}

// The window records warping needs that the metafile lacks ("no window", "no window origin", "no
// window extent"); empty when it has both.
std::string MissingWindowRecords(HMETAFILE wmf)
{
    std::vector<std::byte> bits(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, static_cast<UINT>(bits.size()), bits.data());
    bool origin = false, extent = false;
    metagfx::WalkMetaRecords(bits, [&](const metagfx::MetaRecord& record) {
        origin |= record.function == META_SETWINDOWORG;
        extent |= record.function == META_SETWINDOWEXT;
        return true;
    });
    if (origin == extent)
        return origin ? "" : "no window";
    return origin ? "no window extent" : "no window origin";
}

int Warp(tools::CommandLine& cli, const std::string& in, const std::string& out,
    const std::string& envelopeName, bool gray, int width)
{
    const bool toPng = EndsWith(out, ".png");
    const std::unique_ptr<DShape> envelope = mftool::EnvelopeNamed(envelopeName);
    if (!envelope)
        return cli.WrongUsage(
            "unknown envelope " + envelopeName + ": the envelopes are " + tools::kEnvelopeNames);
    const auto input = ReadWindowsMetafile(cli, in);
    if (!input)
        return 1;
    if (const std::string missing = MissingWindowRecords(input->wmf); !missing.empty())
        return cli.Fail(in + " sets " + missing + ": warping needs the window's origin and extent");
    const double aspect = mftool::AspectOf(*input);
    const int height = std::clamp(aspect > 0 ? int(std::lround(width / aspect)) : width * 3 / 4, 1, kMaxSide);
    DrawMetafileOptions options { DMF_GRAY, 0, 0, 0, 0 };
    const long optionsArg = gray ? reinterpret_cast<long>(&options) : 0;

    if (toPng) {
        const tools::PictureCanvas canvas(width, height);
        if (!canvas.Dc())
            return cli.Fail("not enough memory for a picture of " + std::to_string(width) + " x "
                + std::to_string(height));
        if (!DrawMetafile(
                canvas.Dc(), input->wmf, 0, 0, width, height, envelope.get(), optionsArg, FALSE, nullptr))
            return cli.Fail("cannot warp " + in + ": it sets its own viewport or a record failed");
        if (const std::string why = canvas.WritePng(out, "mftool"); !why.empty())
            return cli.Fail(why);
        return tools::SayTextDrawnAsStored(cli, out, tools::SayWindowsFormLosses(cli, out, input->losses, 0));
    }
    const HDC dc = CreateMetaFileA(nullptr);
    if (!dc)
        return cli.Fail("cannot record a metafile for " + out);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, width, height, nullptr);
    const int drawn
        = DrawMetafile(dc, input->wmf, 0, 0, width, height, envelope.get(), optionsArg, FALSE, nullptr);
    const HMETAFILE warped = CloseMetaFile(dc);
    if (!drawn || !warped) {
        DeleteMetaFile(warped);
        return cli.Fail("cannot warp " + in + ": it sets its own viewport or a record failed");
    }
    // The picture's pixels at 96 to the inch.
    constexpr int kPixelsPerInch = 96;
    const int status
        = WritePlaceable(cli, out, warped, { { 0, 0, width, height }, kPixelsPerInch, kPixelsPerInch });
    DeleteMetaFile(warped);
    return tools::SayTextDrawnAsStored(
        cli, out, tools::SayWindowsFormLosses(cli, out, input->losses, status));
}

// Why the output of `command` may not be written: the last operand, written from the one before
// when there are two.
std::string WhyNotWritten(const std::string& command, const std::vector<std::string>& operands)
{
    static const tools::OutputForm kPictureOrMetafile { "a PNG picture or a Windows metafile",
        { "png", "wmf" }, true };
    const tools::OutputForm* form = command == "render" ? &tools::kPngPicture
        : command == "convert" || command == "sample"   ? &tools::kMetafile
        : command == "warp"                             ? &kPictureOrMetafile
        : command == "import"                           ? &tools::kWindowsMetafile
                                                        : nullptr;
    if (!form || operands.size() != (command == "sample" ? 1u : 2u))
        return {};
    std::vector<std::string> inputs(operands.begin(), operands.end() - 1);
    return tools::WhyNotAnOutput(operands.back(), inputs, *form);
}

int Import(tools::CommandLine& cli, const std::string& in, const std::string& out)
{
    auto input = ReadWindowsMetafile(cli, in);
    if (!input)
        return 1;
    const Placement placement = PlacementOf(*input);
    // Asked before the import replaces the metafile: its text records are gone after it.
    const std::u16string undrawn = mftool::CharactersWithoutGlyphs(input->wmf);
    // Imported as the media libraries do: quality 10, nothing refused, until no text is left.
    void* handle = input->wmf;
    const int found = TransformMF(&handle, 0, 10, nullptr);
    input->wmf = static_cast<HMETAFILE>(handle);
    if (found & IMF_AGAIN)
        return cli.Fail("cannot import " + in);
    // The import leaves every clip out, so none is kept at one size either: said once, below.
    if (found & IMF_CLIPPING)
        input->losses.clipOnlyAt.reset();
    constexpr struct {
        int flag;
        const char* what;
    } kFound[]
        = { { IMF_TEXT, "text drawn as glyph polygons" }, { IMF_CLIPPING, "clipping and regions left out" },
              { IMF_SMALL, "a small picture: lines cut at every unit" },
              { IMF_BITMAPS, "bitmaps copied unchanged" } };
    for (const auto& f : kFound) {
        if (found & f.flag)
            cli.Print("%s\n", f.what);
    }
    // The report is part of the result: when it cannot be written, neither is the picture.
    if (const int status = cli.Finish(0))
        return status;
    const int written = WritePlaceable(cli, out, input->wmf, placement);
    int status = tools::SayWindowsFormLosses(cli, out, input->losses, written);
    if (written == 0 && !undrawn.empty()) {
        cli.Fail(out + ": its fonts have no glyph for these characters of the text, drawn as empty boxes: "
            + tools::CharacterCodes(undrawn));
        status = tools::kSomethingLeftOut;
    }
    status = tools::SayTextDrawnAsStored(cli, out, status);
    return status == 0 && (found & IMF_CLIPPING) ? tools::kSomethingLeftOut : status;
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("mftool", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 3)
        return cli.WrongUsage();
    const std::string command = argv[1];
    std::vector<std::string> operands;
    int width = kDefaultWidth;
    bool plain = false, gray = false;
    std::string envelope;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plain" && command == "convert")
            plain = true;
        else if (arg == "--gray" && command == "warp")
            gray = true;
        else if (arg == "--envelope" && command == "warp" && i + 1 < argc)
            envelope = argv[++i];
        else if (arg == "--width" && (command == "render" || command == "warp") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 1 || value > kMaxSide)
                return cli.WrongUsage(
                    "--width takes a number of pixels from 1 to " + std::to_string(kMaxSide));
            width = int(value);
        } else if (arg.rfind("--", 0) == 0)
            return cli.WrongUsage("unknown option for " + command + ": " + arg);
        else
            operands.push_back(arg);
    }
    if (const std::string why = WhyNotWritten(command, operands); !why.empty())
        return cli.WrongUsage(why);
    if (command == "info" && operands.size() == 1)
        return Info(cli, operands[0]);
    if (command == "render" && operands.size() == 2)
        return Render(cli, operands[0], operands[1], width);
    if (command == "convert" && operands.size() == 2)
        return Convert(cli, operands[0], operands[1], plain);
    if (command == "sample" && operands.size() == 1)
        return Sample(cli, operands[0]);
    if (command == "warp" && operands.size() == 2) {
        if (envelope.empty())
            return cli.WrongUsage(std::string("warp needs --envelope NAME: ") + tools::kEnvelopeNames);
        return Warp(cli, operands[0], operands[1], envelope, gray, width);
    }
    if (command == "import" && operands.size() == 2)
        return Import(cli, operands[0], operands[1]);
    return cli.WrongUsage("unknown command or wrong operands: " + command);
}
