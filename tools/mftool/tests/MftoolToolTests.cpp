// mftool through its command line: the sample recorded in both kinds, described, rendered and
// converted; refusals with their reasons.
#include "EmfBuilder.h"
#include "OutsidePlayback.h"
#include "RunTool.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <win32/Gdi.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

using tooltest::RunTool;

class MftoolTest : public tooltest::ToolFolderTest {
protected:
    std::string Read(const char* name) { return testkit::ReadWhole(m_folder / name); }
};

// Four numbers after `label` in mftool's description of an enhanced metafile.
RECT RectAfter(const std::string& info, const char* label)
{
    RECT r {};
    const size_t at = info.find(label);
    if (at != std::string::npos)
        std::sscanf(
            info.c_str() + at + std::strlen(label), "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}
RECT BoundsOf(const std::string& info)
{
    return RectAfter(info, "bounds: ");
}
RECT FrameOf(const std::string& info)
{
    return RectAfter(info, "frame ");
}

// How many records of one kind mftool's description counts ("  POLYGON 3").
int RecordCount(const std::string& info, const std::string& name)
{
    const std::string label = "\n  " + name + " ";
    const size_t at = info.find(label);
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + label.size());
}

TEST_F(MftoolTest, AFailedWriteSaysWhy)
{
    // A file size limit fails the write as a full disk does; the tool inherits it, and the
    // ignored signal, from here.
    struct rlimit was { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit small = was;
    small.rlim_cur = 256; // less than the sample, more than the error message
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto run = RunTool("mftool", { "sample", "s.emf" }, m_folder);
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mftool: cannot write s.emf: the disk is full (no space left)\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "s.emf"));
}

TEST_F(MftoolTest, SampleIsDescribedInBothKinds)
{
    for (const char* name : { "s.wmf", "s.emf" }) {
        SCOPED_TRACE(name);
        auto run = RunTool("mftool", { "sample", name }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunTool("mftool", { "info", name }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const bool windows = name[2] == 'w';
        // What each kind says of the same drawing: the Windows line, then the enhanced one.
        const char* expected[][2] = {
            { "kind: Windows metafile with a placeable header", "kind: enhanced metafile" },
            { "placeable: box 0 0 4000 3000, 2540 units per inch, checksum 0x5AE5 (right)",
                "frame 0 0 16000 12000" },
            { "  ELLIPSE 2\n", "  ELLIPSE 2\n" },
            { "  RECTANGLE 1\n", "  RECTANGLE 1\n" },
            { "  POLYGON 1\n", "  POLYGON 1\n" },
            { "  INTERSECTCLIPRECT 1\n", "  INTERSECTCLIPRECT 1\n" },
            { "  STRETCHDIB 1\n", "  STRETCHDIBITS 1\n" },
            { "  TEXTOUT 1\n", "  EXTTEXTOUTW 1\n" },
            { "bounds: window 0 0 4000 3000, map mode 8", "bounds: " },
        };
        for (const auto& row : expected) {
            const char* line = row[windows ? 0 : 1];
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
        }
    }
    EXPECT_NE(Read("s.wmf").find("Pravane"), std::string::npos); // the text's record
}

TEST_F(MftoolTest, RendersAtTheWidthAndAspect)
{
    ASSERT_EQ(RunTool("mftool", { "sample", "s.wmf" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("mftool", { "sample", "s.emf" }, m_folder).status, 0);
    struct Case {
        std::vector<std::string> args;
        const char* png;
        std::pair<int, int> size;
    };
    const Case cases[] = {
        { { "render", "s.wmf", "w.png" }, "w.png", { 800, 600 } },
        { { "render", "s.wmf", "n.png", "--width", "200" }, "n.png", { 200, 150 } },
        { { "render", "s.emf", "e.png", "--width", "320" }, "e.png", { 320, 240 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        const auto run = RunTool("mftool", c.args, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(tooltest::PngSize(m_folder / c.png), c.size);
    }
}

TEST_F(MftoolTest, ConvertsBetweenFormsOfTheSameKind)
{
    ASSERT_EQ(RunTool("mftool", { "sample", "s.wmf" }, m_folder).status, 0);
    auto run = RunTool("mftool", { "convert", "s.wmf", "plain.wmf", "--plain" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string placeable = Read("s.wmf");
    EXPECT_EQ(Read("plain.wmf"), placeable.substr(22));
    run = RunTool("mftool", { "convert", "plain.wmf", "again.wmf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("again.wmf"), placeable); // the box comes back from the window
    run = RunTool("mftool", { "info", "plain.wmf" }, m_folder);
    EXPECT_NE(run.out.find("kind: Windows metafile\n"), std::string::npos) << run.out;
}

TEST_F(MftoolTest, ConvertsBetweenTheKinds)
{
    ASSERT_EQ(RunTool("mftool", { "sample", "s.wmf" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("mftool", { "convert", "s.wmf", "plain.wmf", "--plain" }, m_folder).status, 0);
    // A Windows metafile made enhanced keeps its bytes, so the way back gives them again.
    auto run = RunTool("mftool", { "convert", "s.wmf", "s.emf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("mftool", { "info", "s.emf" }, m_folder);
    EXPECT_NE(run.out.find("kind: enhanced metafile"), std::string::npos) << run.out;
    // It keeps the placeable box's size (4000 x 3000 at 2540 to the inch), and its records fill
    // that frame.
    EXPECT_NE(run.out.find("frame 0 0 4000 3000 (0.01 mm)"), std::string::npos) << run.out;
    const RECT bounds = BoundsOf(run.out);
    EXPECT_GT(gdi::Width(bounds), 100) << run.out;
    // Without the placeable header only the window's aspect is known, and the frame keeps it.
    run = RunTool("mftool", { "convert", "plain.wmf", "plain.emf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("mftool", { "info", "plain.emf" }, m_folder);
    const RECT frame = FrameOf(run.out);
    EXPECT_GT(frame.right, 1000) << run.out;
    EXPECT_NEAR(frame.right * 3, frame.bottom * 4, 8) << run.out;
    run = RunTool("mftool", { "convert", "s.emf", "back.wmf", "--plain" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("back.wmf"), Read("plain.wmf"));
    // An enhanced recording becomes a Windows metafile holding the same shapes.
    ASSERT_EQ(RunTool("mftool", { "sample", "e.emf" }, m_folder).status, 0);
    run = RunTool("mftool", { "convert", "e.emf", "e.wmf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("mftool", { "info", "e.wmf" }, m_folder);
    EXPECT_NE(run.out.find("  ELLIPSE 2\n"), std::string::npos) << run.out;
    // Its placeable box is the window, in the records' own units, with the units per inch that
    // keep the enhanced frame (WrittenPlaceableBoxesFitTheirHeader).
    EXPECT_NE(run.out.find("placeable: box 0 0 605 454, 96 units per inch"), std::string::npos) << run.out;
}

TEST_F(MftoolTest, WarpsThroughEnvelopesAndImports)
{
    ASSERT_EQ(RunTool("mftool", { "sample", "s.wmf" }, m_folder).status, 0);
    auto run
        = RunTool("mftool", { "warp", "s.wmf", "--envelope", "arch", "a.png", "--width", "400" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tooltest::PngSize(m_folder / "a.png"), std::make_pair(400, 300));
    // One set of envelope names for every tool; tlinetool's older "rect" is taken too.
    for (const char* name : { "rectangle", "rect", "wave", "bulge" }) {
        run = RunTool("mftool", { "warp", "s.wmf", "--envelope", name, "e.png", "--width", "100" }, m_folder);
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    }
    run = RunTool("mftool", { "warp", "s.wmf", "--envelope", "wave", "w.wmf", "--gray" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("mftool", { "info", "w.wmf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("POLYGON"), std::string::npos) << run.out;
    // 800 x 600 pixels declared at 96 to the inch, in 0.01 mm.
    EXPECT_NE(run.out.find("placeable: box 0 0 21167 15875, 2540 units per inch"), std::string::npos)
        << run.out;

    // The sample's clip is left out, which the status says.
    run = RunTool("mftool", { "import", "s.wmf", "i.wmf" }, m_folder);
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.out.find("clipping and regions left out"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("text drawn as glyph polygons"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("bitmaps copied unchanged"), std::string::npos) << run.out;
    // What it met is the report of the import: lost on the way out, the import fails.
    run = RunTool("mftool", { "import", "s.wmf", "i2.wmf" }, m_folder, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mftool: cannot write to standard output: the disk is full (no space left)\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "i2.wmf"));
    run = RunTool("mftool", { "info", "i.wmf" }, m_folder);
    EXPECT_EQ(run.out.find("TEXTOUT"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("ELLIPSE"), std::string::npos) << run.out;
}

// Wide text made a Windows metafile goes into a font whose character set holds it; what no set
// holds is written as '?' and named, status 3, the file written all the same.
TEST_F(MftoolTest, WideTextConvertedKeepsItsLettersOrNamesThem)
{
    struct Case {
        const char16_t* text;
        int status;
        const char* bytes; // the text as the Windows metafile holds it
        const char* says;
    };
    const Case cases[] = {
        { u"Αλφάβητο", 0, "\xC1\xEB\xF6\xDC\xE2\xE7\xF4\xEF", "" },
        { u"Привет", 0, "\xCF\xF0\xE8\xE2\xE5\xF2", "" },
        { u"שלום", 3, "\xF9\xEC\xE5\xED",
            "mftool: w.wmf: right-to-left text is drawn left to right in the order stored, Arabic letters "
            "unjoined: U+05E9 U+05DC U+05D5 U+05DD\n" },
        { u"Thư mơ", 0, "Th\xFD m\xF5", "" },
        { u"Tiếng Việt", 0, "Ti\xEA\xECng Vi\xEA\xF2t", "" }, // letters and tone marks of 1258
        { u"Жא", 3, "\xC6?",
            "mftool: w.wmf: no character set of a Windows metafile holds these characters "
            "of the text, written as '?': U+05D0\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        HDC recorder = CreateEnhMetaFileA(nullptr, (m_folder / "t.emf").c_str(), nullptr, nullptr);
        ASSERT_TRUE(recorder);
        const std::u16string_view text(c.text);
        ExtTextOutW(recorder, 10, 10, 0, nullptr, text.data(), UINT(text.size()), nullptr);
        DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
        const auto run = RunTool("mftool", { "convert", "t.emf", "w.wmf" }, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.says);
        EXPECT_NE(Read("w.wmf").find(c.bytes), std::string::npos);
    }
}

// Glyph text reads a font's bytes in its character set's page, double-byte sets too; characters
// its font has no glyph for are drawn as the font's empty box and named, status 3.
TEST_F(MftoolTest, ImportNamesCharactersItsFontsHaveNoGlyphFor)
{
    struct Case {
        BYTE charSet;
        const char* bytes;
        int glyphs; // each drawn with one POLYGON or POLYPOLYGON record
        int status;
        const char* says;
    };
    const Case cases[] = {
        { GB2312_CHARSET, "\xC4\xE3\xBA\xC3", 2, 3,
            "mftool: i.wmf: its fonts have no glyph for these characters of the text, drawn as empty "
            "boxes: U+4F60 U+597D\n" },
        { HANGUL_CHARSET, "A\xC7\xD1 \xB1\xB9", 3, 3,
            "mftool: i.wmf: its fonts have no glyph for these characters of the text, drawn as empty "
            "boxes: U+D55C U+AD6D\n" },
        { HEBREW_CHARSET, "\xF9\xEC\xE5\xED", 4, 3,
            "mftool: i.wmf: right-to-left text is drawn left to right in the order stored, Arabic letters "
            "unjoined: U+05E9 U+05DC U+05D5 U+05DD\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        HDC recorder = CreateMetaFileA((m_folder / "t.wmf").c_str());
        ASSERT_TRUE(recorder);
        SetWindowExtEx(recorder, 400, 100, nullptr);
        // Arial, whose stand-in has Hebrew letters and no Chinese or Korean ones.
        HFONT font
            = CreateFontA(-40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, c.charSet, 0, 0, 0, 0, "Arial");
        SelectObject(recorder, font);
        TextOutA(recorder, 10, 10, c.bytes, static_cast<int>(std::strlen(c.bytes)));
        DeleteMetaFile(CloseMetaFile(recorder));
        DeleteObject(font);
        auto run = RunTool("mftool", { "import", "t.wmf", "i.wmf" }, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.says);
        run = RunTool("mftool", { "info", "i.wmf" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(RecordCount(run.out, "POLYGON") + RecordCount(run.out, "POLYPOLYGON"), c.glyphs) << run.out;
    }
}

// Right-to-left text is drawn as stored, left to right and unjoined: whatever form holds it (an
// enhanced metafile's wide or ANSI text, a Windows metafile's text in the Hebrew set), every
// command that draws or converts it names its letters, status 3, the output written all the same.
TEST_F(MftoolTest, RightToLeftTextIsNamedWhereItIsDrawn)
{
    const auto recordWide = [&](const char* name, std::vector<std::u16string> lines) {
        HDC recorder = CreateEnhMetaFileA(nullptr, (m_folder / name).c_str(), nullptr, nullptr);
        ASSERT_TRUE(recorder);
        for (size_t i = 0; i < lines.size(); ++i)
            ExtTextOutW(
                recorder, 10, 10 + 30 * int(i), 0, nullptr, lines[i].data(), UINT(lines[i].size()), nullptr);
        DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
    };
    recordWide("wide.emf", { u"שלום", u"سلام" });
    recordWide("latin.emf", { u"Grüße", u"Привет" });
    constexpr char kShalom[] = "\xF9\xEC\xE5\xED"; // in 1255
    emf_builder::EmfBuilder ansi(4);
    ansi.Raw(EMR_EXTCREATEFONTINDIRECTW, emf_builder::FontRecord(-20, HEBREW_CHARSET))
        .Ints(EMR_SELECTOBJECT, { 3 })
        .Raw(EMR_EXTTEXTOUTA, emf_builder::AnsiTextRecord(5, 5, kShalom));
    const std::vector<uint8_t> ansiBytes = ansi.Finish();
    std::ofstream(m_folder / "ansi.emf", std::ios::binary)
        .write(reinterpret_cast<const char*>(ansiBytes.data()), std::streamsize(ansiBytes.size()));
    HDC recorder = CreateMetaFileA((m_folder / "set177.wmf").c_str());
    ASSERT_TRUE(recorder);
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, 400, 100, nullptr);
    const gdi::GdiObject<HFONT> font(
        CreateFontA(-40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, HEBREW_CHARSET, 0, 0, 0, 0, "Arial"));
    SelectObject(recorder, font.Get());
    TextOutA(recorder, 10, 10, kShalom, 4);
    DeleteMetaFile(CloseMetaFile(recorder));

    const std::string shalom = "U+05E9 U+05DC U+05D5 U+05DD";
    struct Case {
        const char* input;
        std::string letters; // named; none for status 0
    };
    const Case inputs[] = {
        { "wide.emf", shalom + " U+0633 U+0644 U+0627 U+0645" },
        { "ansi.emf", shalom },
        { "set177.wmf", shalom },
        { "latin.emf", "" },
    };
    for (const Case& c : inputs) {
        for (const std::vector<std::string>& command :
            std::vector<std::vector<std::string>> { { "render", c.input, "o.png" },
                { "convert", c.input, "o.wmf" }, { "convert", c.input, "o.emf" },
                { "warp", c.input, "--envelope", "arch", "o.png" }, { "import", c.input, "o.wmf" } }) {
            const std::string out = command.back();
            SCOPED_TRACE(command[0] + " " + c.input + " " + out);
            std::filesystem::remove(m_folder / out);
            const auto run = RunTool("mftool", command, m_folder);
            EXPECT_EQ(run.status, c.letters.empty() ? 0 : 3);
            // Last, after the Arabic letters import's glyph text has no glyph for.
            const std::string named = c.letters.empty() ? ""
                                                        : "mftool: " + out
                    + ": right-to-left text is drawn left to right in the order stored, Arabic letters "
                      "unjoined: "
                    + c.letters + "\n";
            EXPECT_TRUE(run.err.ends_with(named) && (command[0] == "import" || run.err == named)) << run.err;
            EXPECT_TRUE(std::filesystem::exists(m_folder / out));
        }
    }
}

// A clip of one rectangle converts as one; any other clip is written in the converting device's
// pixels and fits the picture at that size alone: convert names the size, status 3. The import
// leaves both out.
TEST_F(MftoolTest, AClipThatIsNotOneRectangleIsNamedInConversion)
{
    const RECT frame { 0, 0, 5000, 5000 };
    for (const bool round : { false, true }) {
        SCOPED_TRACE(round ? "a circle" : "a rectangle");
        HDC recorder = CreateEnhMetaFileA(nullptr, (m_folder / "c.emf").c_str(), &frame, nullptr);
        ASSERT_TRUE(recorder);
        const gdi::GdiObject<HRGN> clip(
            round ? CreateEllipticRgn(20, 20, 160, 160) : CreateRectRgn(20, 20, 160, 160));
        SelectClipRgn(recorder, clip.Get());
        Rectangle(recorder, 10, 10, 170, 170);
        DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
        const auto run = RunTool("mftool", { "convert", "c.emf", "c.wmf" }, m_folder);
        EXPECT_EQ(run.status, round ? 3 : 0);
        if (round) {
            EXPECT_EQ(run.err.rfind("mftool: c.wmf: clip kept only at ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(" pixels: a clip that is not one rectangle"), std::string::npos)
                << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
        EXPECT_TRUE(std::filesystem::exists(m_folder / "c.wmf"));
        // The import leaves every clip out and says that alone, never a size it was kept at.
        const auto imported = RunTool("mftool", { "import", "c.emf", "i.wmf" }, m_folder);
        EXPECT_EQ(imported.status, 3);
        EXPECT_NE(imported.out.find("clipping and regions left out"), std::string::npos) << imported.out;
        EXPECT_EQ(imported.err, "");
    }
}

// Every placeable header mftool writes holds its box: a warp 6000 pixels wide is placed at fewer
// units per inch than 2,540, whole pixels still. A conversion's box is in the records' own units,
// which readers take it in: a header in twips stays as it is, and an enhanced picture's box is the
// window it was converted to, with the units per inch that keep its frame (the sample's 160 x 120
// mm at 96 to the inch; Inkscape's drawing of 79 x 53 cm, past 16 bits at its 1,200, at 1,054).
TEST_F(MftoolTest, WrittenPlaceableBoxesFitTheirHeader)
{
    ASSERT_EQ(RunTool("mftool", { "sample", "s.wmf" }, m_folder).status, 0);
    auto run = RunTool(
        "mftool", { "warp", "s.wmf", "--envelope", "rectangle", "w.wmf", "--width", "6000" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("mftool", { "info", "w.wmf" }, m_folder);
    EXPECT_NE(run.out.find("placeable: box 0 0 30000 22500, 480 units per inch"), std::string::npos)
        << run.out;

    // The sample behind a box of 2 x 1 inches in twips.
    std::string twips = Read("s.wmf");
    const uint16_t words[] = { 0xCDD7, 0x9AC6, 0, 0, 0, 2880, 1440, 1440, 0, 0 };
    uint16_t checksum = 0;
    for (size_t i = 0; i < std::size(words); ++i) {
        twips[i * 2] = char(words[i] & 0xFF);
        twips[i * 2 + 1] = char(words[i] >> 8);
        checksum ^= words[i];
    }
    twips[20] = char(checksum & 0xFF);
    twips[21] = char(checksum >> 8);
    std::ofstream(m_folder / "twips.wmf", std::ios::binary) << twips;
    ASSERT_EQ(RunTool("mftool", { "convert", "twips.wmf", "back.wmf" }, m_folder).status, 0);
    run = RunTool("mftool", { "info", "back.wmf" }, m_folder);
    EXPECT_NE(run.out.find("placeable: box 0 0 2880 1440, 1440 units per inch"), std::string::npos)
        << run.out;

    std::filesystem::copy_file(
        std::filesystem::path(MFTOOL_FIXTURE_DIR) / "large.emf", m_folder / "large.emf");
    ASSERT_EQ(RunTool("mftool", { "sample", "s.emf" }, m_folder).status, 0);
    struct Converted {
        const char* source;
        std::string box;
        const char* perInch;
    };
    const Converted converted[] = {
        { "s.emf", "0 0 605 454", "96" },
        { "large.emf", "0 0 32767 22024", "1054" },
    };
    for (const Converted& c : converted) {
        SCOPED_TRACE(c.source);
        ASSERT_EQ(RunTool("mftool", { "convert", c.source, "c.wmf" }, m_folder).status, 0);
        run = RunTool("mftool", { "info", "c.wmf" }, m_folder);
        EXPECT_NE(
            run.out.find("placeable: box " + c.box + ", " + c.perInch + " units per inch"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("bounds: window " + c.box + ","), std::string::npos) << run.out;
    }
}

// Inkscape's drawing of 79 x 53 cm passes the Windows form's 16-bit coordinates in the pixels of
// its reference device (1,200 to the inch): converted with and without the placeable header, at
// fewer units, it draws whole, as the enhanced one draws, where its right edge was cut before.
TEST_F(MftoolTest, ALargeDrawingIsConvertedWhole)
{
    std::filesystem::copy_file(
        std::filesystem::path(MFTOOL_FIXTURE_DIR) / "large.emf", m_folder / "large.emf");
    ASSERT_EQ(
        RunTool("mftool", { "render", "large.emf", "enhanced.png", "--width", "400" }, m_folder).status, 0);
    const auto enhanced = testkit::ReadPicture((m_folder / "enhanced.png").string());
    ASSERT_TRUE(enhanced);
    for (const bool plain : { false, true }) {
        SCOPED_TRACE(plain ? "plain" : "placeable");
        std::vector<std::string> args { "convert", "large.emf", "large.wmf" };
        if (plain)
            args.push_back("--plain");
        auto run = RunTool("mftool", args, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        run = RunTool("mftool", { "render", "large.wmf", "windows.png", "--width", "400" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto windows = testkit::ReadPicture((m_folder / "windows.png").string());
        ASSERT_TRUE(windows);
        EXPECT_GE(tooltest::InkOverlapInPlace(*enhanced, *windows), 0.95);
    }
}

// Inkscape's line of width 12 with flat ends dashed 0, 36: dashes of no length cover nothing, so
// nothing of it is drawn or written (3 specks were drawn, and 16 round dots written), beside the
// blue square drawn before it.
TEST_F(MftoolTest, AFlatDashOfNoLengthIsNeitherDrawnNorWritten)
{
    std::filesystem::copy_file(
        std::filesystem::path(MFTOOL_FIXTURE_DIR) / "empty-dashes.emf", m_folder / "dashes.emf");
    ASSERT_EQ(RunTool("mftool", { "convert", "dashes.emf", "dashes.wmf" }, m_folder).status, 0);
    const std::string info = RunTool("mftool", { "info", "dashes.wmf" }, m_folder).out;
    EXPECT_EQ(RecordCount(info, "POLYLINE"), 0) << info;
    EXPECT_EQ(RecordCount(info, "SETPIXEL"), 0) << info;
    for (const char* file : { "dashes.emf", "dashes.wmf" }) {
        SCOPED_TRACE(file);
        ASSERT_EQ(RunTool("mftool", { "render", file, "drawn.png", "--width", "400" }, m_folder).status, 0);
        const auto drawn = testkit::ReadPicture((m_folder / "drawn.png").string());
        ASSERT_TRUE(drawn);
        long dark = 0, blue = 0;
        for (LONG y = 0; y < drawn->Height(); ++y)
            for (LONG x = 0; x < drawn->Width(); ++x) {
                const uint32_t p = drawn->At(x, y);
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                dark += r + g + b < 300 && b < 128;
                blue += b > 160 && r < 96;
            }
        EXPECT_EQ(dark, 0);
        EXPECT_GT(blue, 100);
    }
}

TEST_F(MftoolTest, RefusalsSayWhy)
{
    ASSERT_EQ(RunTool("mftool", { "sample", "s.wmf" }, m_folder).status, 0);
    std::ofstream(m_folder / "junk.wmf", std::ios::binary) << "not a metafile at all";
    // A picture with a window extent and no window origin.
    HDC recorder = CreateMetaFileA((m_folder / "no-origin.wmf").c_str());
    ASSERT_TRUE(recorder);
    SetMapMode(recorder, MM_ANISOTROPIC);
    SetWindowExtEx(recorder, 100, 100, nullptr);
    Rectangle(recorder, 10, 10, 90, 90);
    DeleteMetaFile(CloseMetaFile(recorder));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        { { "info", "missing.wmf" }, 1, "cannot read missing.wmf" },
        { { "info", "junk.wmf" }, 1, "junk.wmf is not a metafile" },
        { { "convert", "s.wmf", "s.png" }, 2, "names another form; this command writes" },
        { { "render", "s.wmf", "x.png", "--width", "0" }, 2, "--width takes" },
        { { "sample", "s.txt" }, 2, "names another form; this command writes" },
        { { "frob", "x" }, 2, "unknown command" },
        { { "warp", "s.wmf", "--envelope", "kite", "k.png" }, 2,
            "unknown envelope kite: the envelopes are rectangle, arch, wave or bulge" },
        { { "warp", "s.wmf", "k.png" }, 2, "warp needs --envelope" },
        { { "warp", "s.wmf", "--envelope", "arch", "k.gif" }, 2, "names another form; this command writes" },
        { { "warp", "no-origin.wmf", "--envelope", "arch", "k.png" }, 1,
            "no-origin.wmf sets no window origin: warping needs the window's origin and extent" },
        { { "import", "missing.wmf", "i.wmf" }, 1, "cannot read missing.wmf" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const auto run = RunTool("mftool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    const auto help = RunTool("mftool", { "--help" }, m_folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: mftool", 0), 0u);
    const auto full = RunTool("mftool", { "info", "s.wmf" }, m_folder, "/dev/full");
    EXPECT_EQ(full.status, 1);
}

} // namespace
