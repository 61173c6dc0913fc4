// tlinetool: styled text lines from the command line.
//   tlinetool render --text TEXT [--effect N] [--font FACE] [--envelope NAME] --size WxH OUT.png
//   tlinetool sheet OUT.png        every effect on one contact sheet
//   tlinetool sheet --presets OUT.png  every effect preset on one sheet
//   tlinetool presets              the effect presets with their values
//   tlinetool dump FILE            the members of a line stored in the archive form
#include <zqtext32/EffectPresets.h>
#include <zqtext32/TLine.h>

#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>
#include <envelope/DShapeSpline.h>
#include <tools/CommandLine.h>
#include <tools/EnvelopeNames.h>
#include <tools/InputFile.h>
#include <tools/LocaleText.h>
#include <tools/MetafileLosses.h>
#include <tools/PictureCanvas.h>
#include <tools/OutputCheck.h>
#include <tools/ShownBytes.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <strings.h>

namespace {

constexpr char kUsage[]
    = "usage: tlinetool render --text TEXT [--effect N] [--font FACE] [--envelope NAME] --size WxH OUT.png\n"
      "       tlinetool sheet [--presets] OUT.png | tlinetool presets | tlinetool dump FILE\n"
      "render: draws a styled text line with the effect number N (mode * 10 + base, 0 by default)\n"
      "into a picture of W x H pixels, straight or through the envelope rectangle, arch, wave or bulge.\n"
      "Right-to-left text (Hebrew, Arabic) is drawn left to right, in the order stored, with Arabic\n"
      "letters unjoined: its characters are named on standard error, with status 3. A FACE that is\n"
      "not installed is drawn in the face the system gives for it, named there, with status 3 too.\n"
      "sheet: draws every base effect and the diffusion modes on one contact sheet; with --presets,\n"
      "every effect preset under its name.\n"
      "presets: lists the effect presets: number, name, effect, its two percentages and their labels.\n"
      "dump: prints the members of a text line stored in the archive form (\"DTLN\"); a file\n"
      "larger than 64 MiB, or damaged (cut short, bytes after the line, or a length or count\n"
      "other than the line holds), is refused. Its text and font are printed in the locale's\n"
      "encoding (LC_ALL, LC_CTYPE, LANG); a character the locale's encoding cannot show is printed\n"
      "as \"?\": dump says how many and which (status 3).\n"
      "render and sheet write PNG pictures: a name that does not end in .png is refused (status 2).\n";

// Render checks both sides against this before it makes a canvas, so the largest picture is 8192 x
// 8192, or 67,108,864 pixels.
constexpr int kMaxSide = 8192;

// The number `text` is, all of it; nothing for "abc" or "12x".
std::optional<int> WholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so "12x" ends early and is refused by
    // the second test. Empty text and numbers too large for an int set the error. A minus sign is
    // accepted, so "-5" comes back as -5 and the callers must check the range.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Envelope control points in a 1000 x 1000 box, clockwise from the top-left corner. The
// rectangle draws the line straight, without an envelope.
struct EnvelopeSample {
    tools::EnvelopeShape shape;
    POINT points[12];
};

// Points 0, 3, 6 and 9 are the corners, and the two points between each pair shape that side: top,
// right, bottom, left. In the arch the top corners lie at 300 with their inner points at 0, and
// the bottom corners at 1000 with theirs at 700, so both edges bow upwards by the same control
// offset. The order must stay clockwise, as each point's place in the array decides its role.
constexpr EnvelopeSample kEnvelopes[] = {
    { tools::EnvelopeShape::Arch,
        { { 0, 300 }, { 330, 0 }, { 670, 0 }, { 1000, 300 }, { 1000, 530 }, { 1000, 770 }, { 1000, 1000 },
            { 670, 700 }, { 330, 700 }, { 0, 1000 }, { 0, 770 }, { 0, 530 } } },
    { tools::EnvelopeShape::Wave,
        { { 0, 200 }, { 330, 0 }, { 670, 400 }, { 1000, 200 }, { 1000, 470 }, { 1000, 730 }, { 1000, 1000 },
            { 670, 1200 }, { 330, 800 }, { 0, 1000 }, { 0, 730 }, { 0, 470 } } },
    { tools::EnvelopeShape::Bulge,
        { { 0, 300 }, { 330, 0 }, { 670, 0 }, { 1000, 300 }, { 1000, 470 }, { 1000, 530 }, { 1000, 700 },
            { 670, 1000 }, { 330, 1000 }, { 0, 700 }, { 0, 530 }, { 0, 470 } } },
};

// Looks the shape up in kEnvelopes. A shape without an entry, such as the rectangle, gives null,
// which Render hands to Draw just as it does when no --envelope was given. The caller owns the
// spline.
std::unique_ptr<DShapeSpline> MakeEnvelope(tools::EnvelopeShape shape)
{
    for (const EnvelopeSample& sample : kEnvelopes) {
        if (shape == sample.shape) {
            POINT points[12];
            std::copy(std::begin(sample.points), std::end(sample.points), points);
            return std::make_unique<DShapeSpline>(points);
        }
    }
    return nullptr;
}

// Parameters that show each effect well.
struct EffectSample {
    // Numbered as on the command line, mode * 10 + base: 51 is mode 5 on base 1. The last digit
    // alone ties an entry to an effect in Render.
    int effect;
    int p1, p2;
    const char* name;
};

// Each last digit from 0 to 9 must keep at least one entry, because Render uses the entry it finds
// without testing for the end of the table. Where a digit occurs twice, as with 2 and 72, the
// order matters: Render takes the first. Sheet draws the entries in this order, three to a row.
constexpr EffectSample kEffects[] = {
    { 0, 0, 0, "0 plain" },
    { 51, 60, 30, "51 shadow" },
    { 2, 12, 12, "2 layer" },
    { 72, 0, 0, "72 layer diffusion" },
    { 23, 25, 0, "23 rotate" },
    { 14, 30, 0, "14 slant" },
    { 5, 12, 12, "5 depth" },
    { 86, 0, -60, "86 duplicate" },
    { 7, 40, -40, "7 cube" },
    { 88, 0, -60, "88 perspective" },
    { 9, 8, 8, "9 two layers" },
    { 79, 0, 0, "79 two layer diffusion" },
};

// A coloured face and a darker back, so every plane shows on white.
void ColorForSheet(DTLine& line)
{
    // The second argument picks the colour within the plane: 1 is the fill and 0 the outline, as
    // Dump reads them. Plane 0 and the outlines are left alone here.
    line.SetPlaneColor(1, 1, RGB(255, 220, 80));
    line.SetPlaneColor(2, 1, RGB(120, 120, 200));
}

// The three fields are stored before EffectDef runs, and the colours go on last, so the fills
// chosen for planes 1 and 2 are the ones that stand. The effect's third and fourth parameters are
// not set here.
void SetEffect(DTLine& line, int effect, int p1, int p2)
{
    line.m_effect.nEffect = effect;
    line.m_effect.nParam1 = p1;
    line.m_effect.nParam2 = p2;
    line.EffectDef();
    ColorForSheet(line);
}

// Why `out` is not written: the pictures are PNG files, named so.
std::string WhyNotAPicture(const std::string& out)
{
    // An empty answer means the name can be used. Callers ask before they draw, so a bad name ends
    // as wrong usage and costs no work.
    return tools::WhyNotAnOutput(out, {}, tools::kPngPictureNamedPng);
}

// Writes the picture to `out`; the tool's status.
int WritePng(tools::CommandLine& cli, const tools::PictureCanvas& canvas, const std::string& out)
{
    if (const std::string why = canvas.WritePng(out, "tlinetool"); !why.empty())
        return cli.Fail(why);
    return 0;
}

// The face the platform draws the line's font in, which is another than the one asked for when
// no face of that name is installed.
std::string FaceDrawnIn(HDC dc, const LOGFONTA& font)
{
    // The font is selected only to ask the device context which face it mapped it to. The old font
    // goes back before the new one is deleted, since a GDI object must not be deleted while it is
    // selected.
    const HFONT made = CreateFontIndirectA(&font);
    const HGDIOBJ old = SelectObject(dc, made);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    DeleteObject(made);
    return face;
}

// `status` when the command failed or the face asked for was drawn in; else names the face the
// line was drawn in instead, and 3.
int SayFaceUsed(const tools::CommandLine& cli, const std::string& out, const std::string& asked,
    const std::string& used, int status)
{
    // Only a picture that was written, whether complete or with something already left out, goes
    // on to the comparison; another failure keeps its own status. Without --font there is nothing
    // to compare. Case is ignored, so asking for "arial" and getting "Arial" counts as the same
    // face.
    if ((status != 0 && status != tools::kSomethingLeftOut) || asked.empty()
        || strcasecmp(asked.c_str(), used.c_str()) == 0)
        return status;
    const tools::LocaleText locale;
    // Fail is used here for its message, and its result is dropped: the picture exists, so the
    // status is the one for something left out.
    cli.Fail(out + ": no face \"" + locale.ToOutput(tools::ShownName(asked))
        + "\" is installed; the line is drawn in \"" + locale.ToOutput(tools::ShownName(used)) + "\"");
    return tools::kSomethingLeftOut;
}

int Render(tools::CommandLine& cli, int argc, char** argv)
{
    std::string text, font, envelopeName, out;
    int effect = 0, width = 0, height = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last has no value, matches none of the value branches and is
        // refused below as unknown. Otherwise the next argument is taken as the value even if it
        // starts with "--". A repeated option overrides the earlier one, while a second output
        // name is refused.
        const bool hasValue = i + 1 < argc;
        if (arg == "--text" && hasValue)
            text = argv[++i];
        else if (arg == "--font" && hasValue)
            font = argv[++i];
        else if (arg == "--envelope" && hasValue)
            envelopeName = argv[++i];
        else if (arg == "--effect" && hasValue) {
            const std::optional<int> number = WholeNumber(argv[++i]);
            if (!number)
                return cli.WrongUsage("an effect number is 0 to 99, not " + std::string(argv[i]));
            effect = *number;
        } else if (arg == "--size" && hasValue) {
            const std::string_view size = argv[++i];
            const size_t x = size.find('x');
            const std::optional<int> w = WholeNumber(size.substr(0, x));
            // For "640x480" the x is at index 3, giving 640 and 480. Without an x the first part
            // is the whole text and the height stays empty, so the size is refused; "640x480x2"
            // fails because "480x2" is not a whole number.
            const std::optional<int> h = x == size.npos ? std::nullopt : WholeNumber(size.substr(x + 1));
            if (!w || !h)
                return cli.WrongUsage("a size is WIDTHxHEIGHT, not " + std::string(size));
            width = *w;
            height = *h;
        } else if (arg.starts_with("--") || !out.empty())
            return cli.WrongUsage("unknown option or extra operand: " + arg);
        else
            out = arg;
    }
    if (out.empty() || text.empty())
        return cli.WrongUsage("render needs --text and an output file");
    if (const std::string why = WhyNotAPicture(out); !why.empty())
        return cli.WrongUsage(why);
    // Width and height start at 0, so leaving out --size is caught here as well as zero, negative
    // and too large values.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return cli.WrongUsage("the size must be 1 to " + std::to_string(kMaxSide) + " pixels each way");
    if (effect < 0 || effect > 99)
        return cli.WrongUsage("an effect number is 0 to 99");
    // The engine holds text in the documents' code page; the command line speaks the locale's.
    const tools::LocaleText locale;
    std::string why;
    const std::optional<std::string> pageText = locale.FromInput(text, &why);
    if (!pageText)
        return cli.WrongUsage(why);
    const std::optional<std::string> pageFont = locale.FromInput(font, &why);
    if (!pageFont)
        return cli.WrongUsage(why);
    // Checked after the conversion, because the length that counts is that of the converted bytes.
    // LF_FACESIZE includes the terminating null, and this limit is what lets the strcpy below fit
    // into lfFaceName.
    if (pageFont->size() >= LF_FACESIZE)
        return cli.WrongUsage("a face name has at most 31 characters");
    std::unique_ptr<DShapeSpline> envelope;
    if (!envelopeName.empty()) {
        const std::optional<tools::EnvelopeShape> shape = tools::EnvelopeShapeNamed(envelopeName);
        if (!shape)
            return cli.WrongUsage("no envelope named " + envelopeName + " (" + tools::kEnvelopeNames + ")");
        envelope = MakeEnvelope(*shape);
    }

    DTLine line;
    if (!pageFont->empty())
        std::strcpy(line.m_lf.lfFaceName, pageFont->c_str());
    line.m_strText = pageText->c_str();
    // The parameters the sheet shows for the same base effect.
    const EffectSample* sample = std::find_if(std::begin(kEffects), std::end(kEffects),
        [&](const EffectSample& e) { return e.effect % 10 == effect % 10; });
    // The match is on the last digit: 31 takes 60 and 30 from the entry for 51. Effect 72 takes 12
    // and 12 from the entry for 2, which stands before its own.
    SetEffect(line, effect, sample->p1, sample->p2);
    line.UpdateWidth();
    const tools::PictureCanvas canvas(width, height);
    if (!canvas.Dc())
        return cli.Fail(
            "not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height));
    // Leaves a margin of 4 pixels on each side: a 640 x 480 picture gives the line a box of 632 x
    // 472.
    line.Draw(canvas.Dc(), 4, 4, width - 8, height - 8, envelope.get(), nullptr, 0);
    // The picture is written first, as the argument of this call, and its status then passes
    // through both reports, the one on the text and the one on the face. The canvas must still be
    // alive for the second, which asks its device context for the face.
    const int status = tools::SayTextDrawnAsStored(cli, out, WritePng(cli, canvas, out));
    return SayFaceUsed(cli, out, *pageFont, FaceDrawnIn(canvas.Dc(), line.m_lf), status);
}

// One labelled cell of a sheet for each line, three to a row.
struct SheetCell {
    std::string label;
    std::unique_ptr<DTLine> line;
};

int DrawSheet(tools::CommandLine& cli, const std::vector<SheetCell>& cells, const std::string& out)
{
    constexpr int kColumns = 3;
    constexpr int kCellWidth = 320;
    constexpr int kCellHeight = 150;
    // Rounds up so that a part-filled row gets its full height: 12 cells make (12 + 2) / 3 = 4
    // rows and a canvas of 960 x 600, 13 cells make 5 rows.
    const int rows = static_cast<int>((cells.size() + kColumns - 1) / kColumns);
    const tools::PictureCanvas canvas(kColumns * kCellWidth, rows * kCellHeight);
    if (!canvas.Dc())
        return cli.Fail("not enough memory for the sheet");
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells fill row by row: index 4 is column 1 of row 1, with its corner at 320, 150.
        const int x = static_cast<int>(i % kColumns) * kCellWidth;
        const int y = static_cast<int>(i / kColumns) * kCellHeight;
        // The line's box is 300 x 116, 10 pixels in from the left, right and bottom. The 24 pixels
        // above it are for the label, which is drawn afterwards and so lies on top of anything
        // that reaches up there.
        cells[i].line->Draw(
            canvas.Dc(), x + 10, y + 24, kCellWidth - 20, kCellHeight - 34, nullptr, nullptr, 0);
        TextOutA(canvas.Dc(), x + 6, y + 4, cells[i].label.c_str(), static_cast<int>(cells[i].label.size()));
    }
    return WritePng(cli, canvas, out);
}

int Sheet(tools::CommandLine& cli, const std::string& out)
{
    std::vector<SheetCell> cells;
    for (const EffectSample& sample : kEffects) {
        auto line = std::make_unique<DTLine>("Text");
        SetEffect(*line, sample.effect, sample.p1, sample.p2);
        cells.push_back({ sample.name, std::move(line) });
    }
    return DrawSheet(cli, cells, out);
}

int PresetSheet(tools::CommandLine& cli, const std::string& out)
{
    std::vector<SheetCell> cells;
    for (const zqtext32::EffectPreset& preset : zqtext32::EffectPresets()) {
        auto line = std::make_unique<DTLine>("Text");
        // A preset brings a whole effect record, so it is applied as one instead of through
        // SetEffect. The sheet colours again come after the effect.
        zqtext32::ApplyEffect(*line, preset.effect, zqtext32::BoldBorder::Off);
        ColorForSheet(*line);
        cells.push_back({ preset.name, std::move(line) });
    }
    return DrawSheet(cli, cells, out);
}

int Presets(tools::CommandLine& cli)
{
    const std::vector<zqtext32::EffectPreset> presets = zqtext32::EffectPresets();
    for (size_t i = 0; i < presets.size(); ++i) {
        const zqtext32::EffectPreset& preset = presets[i];
        const tagEFFECT& e = preset.effect;
        // Presets are numbered from 1 in the order the library returns them. The label lines
        // follow only for parameters that have a label.
        cli.Print("%2zu %-24s effect %2d p1 %4d p2 %4d p3 %d p4 %d", i + 1, preset.name.c_str(), e.nEffect,
            e.nParam1, e.nParam2, e.nParam3, e.nParam4);
        if (!preset.horizontalLabel.empty())
            cli.Print("  p1: %s", preset.horizontalLabel.c_str());
        if (!preset.verticalLabel.empty())
            cli.Print("  p2: %s", preset.verticalLabel.c_str());
        cli.Print("\n");
    }
    return cli.Finish(0);
}

int Dump(tools::CommandLine& cli, const std::string& path)
{
    std::string problem;
    std::optional<std::string> read = tools::ReadInputFile(path, problem);
    if (!read)
        return cli.Fail(problem);
    std::string& bytes = *read;
    if (bytes.size() < 4 || bytes.compare(0, 4, "DTLN") != 0)
        return cli.Fail(path + " is not a stored text line (it does not start with \"DTLN\")");
    DTLine line;
    // The archive reads from the first byte, tag included. The file is built over the string's
    // buffer, so bytes has to stay unchanged and alive while the archive is in use.
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    bool after = false;
    try {
        CArchive ar(&file, CArchive::load);
        line.Serialize(ar);
        // A file holds one line: bytes after it are what a count or length one off leaves.
        BYTE next = 0;
        // At the end of the data Read returns 0 and the flag stays false. The probe sits inside
        // the try block because it needs the open archive.
        after = ar.Read(&next, 1) != 0;
    } catch (CException* e) {
        // The exception arrives by pointer and has to be released by the handler. The line may be
        // only half filled at this point, so nothing of it is printed.
        e->Delete();
        return cli.Fail(path
            + " is a damaged text line (it ends early, or a length or count disagrees with what it holds)");
    }
    if (after)
        return cli.Fail(path + " is a damaged text line (bytes follow the line it holds)");
    // One converter serves both the text and the font name, so that the report at the end covers
    // the characters lost in either.
    tools::LocaleOutput shown;
    cli.Print("text: \"%s\"\n", shown(tools::ShownName(static_cast<LPCTSTR>(line.m_strText))).c_str());
    cli.Print("spacing: %d\n", line.m_nSpacing);
    cli.Print("font: \"%s\" height %ld weight %ld italic %u charset %u\n",
        shown(tools::ShownName(line.m_lf.lfFaceName)).c_str(), static_cast<long>(line.m_lf.lfHeight),
        static_cast<long>(line.m_lf.lfWeight), line.m_lf.lfItalic, line.m_lf.lfCharSet);
    cli.Print("align: 0x%X vertical: %d scale: %d\n", line.m_nAlign, line.m_bVertical, line.m_nScale);
    const tagEFFECT& e = line.m_effect;
    cli.Print("effect: %d (base %d, mode %d, %d planes) params %d %d %d %d\n", e.nEffect,
        line.GetBaseEffect(), line.GetModeEffect(), line.GetEffectPlaneCount(), e.nParam1, e.nParam2,
        e.nParam3, e.nParam4);
    // Item 0 of a plane is its outline and item 1 its fill, the same index ColorForSheet sets.
    for (int plane = 0; plane < DTLine::kPlanes; ++plane) {
        const DColorItem outline = line.GetPlaneColorItem(plane, 0);
        const DColorItem fill = line.GetPlaneColorItem(plane, 1);
        cli.Print("plane %d: outline %08X fill %08X width %u\n", plane, outline.m_crColor, fill.m_crColor,
            line.m_aWidths[plane]);
    }
    return cli.Finish(shown.Said(cli, 0));
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("tlinetool", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    if (command == "presets" && argc == 2)
        return Presets(cli);
    // The argument count is tested before argv[2] is read.
    const bool presetSheet = command == "sheet" && argc == 4 && std::string(argv[2]) == "--presets";
    // Both sheet forms have the picture name last. "sheet --presets" with no name has three
    // arguments, so "--presets" itself is taken as the name and refused for not ending in .png.
    // Render checks its own name after parsing.
    if (presetSheet || (command == "sheet" && argc == 3))
        if (const std::string why = WhyNotAPicture(argv[argc - 1]); !why.empty())
            return cli.WrongUsage(why);
    if (presetSheet)
        return PresetSheet(cli, argv[3]);
    if (command == "render")
        return Render(cli, argc, argv);
    if (command == "sheet" && argc == 3)
        return Sheet(cli, argv[2]);
    if (command == "dump" && argc == 3)
        return Dump(cli, argv[2]);
    // Known commands with the wrong number of operands end here too, such as dump without a file;
    // render is the exception, as it takes any count and judges its arguments itself.
    return cli.WrongUsage("unknown command or wrong operands: " + command);
}
