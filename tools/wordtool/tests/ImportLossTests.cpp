// What an import cannot keep is said, not passed over: text files in UTF-8 come in as their
// characters, and a byte that is not UTF-8, a character the code page lacks, a picture the flow
// cannot hold, a footnote or header, a drawing or embedded object left out are named on standard
// error with status 3; a Windows metafile is kept in a box that shows it, a text box's text and a
// table in a cell are kept.
#include "RunTool.h"
#include "ToolLocale.h"

#include <testkit/Pictures.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

using tooltest::RunTool;

// A Windows metafile (no placeable header) that fills a red rectangle from (10, 10) to (90, 90)
// of a 100 x 100 window: 80 bytes.
constexpr char kRedSquareMetafile[] = "010009000003280000000100070000000000" // header, 40 words
                                      "050000000B0200000000" // SETWINDOWORG 0, 0
                                      "050000000C0264006400" // SETWINDOWEXT 100, 100
                                      "07000000FC020000FF0000000000" // CREATEBRUSHINDIRECT red
                                      "040000002D010000" // SELECTOBJECT 0
                                      "070000001B045A005A000A000A00" // RECTANGLE
                                      "030000000000"; // EOF
static_assert(sizeof kRedSquareMetafile - 1 == 160);
// A metafile that draws nothing: a header and the end record. The stand-ins LibreOffice writes
// for a PNG picture have no window and picture extents and draw nothing either.
constexpr char kEmptyMetafile[] = "0100090000030C000000000003000000000003000000000000";

std::string Pict(const std::string& kind, const std::string& digits)
{
    return "{\\pict\\" + kind + "\\picw100\\pich100\\picwgoal1200\\pichgoal1200 " + digits + "}";
}

// A picture as word processors write it: the form their readers take, then a stand-in.
std::string TwoForms(const std::string& shape, const std::string& standIn)
{
    return "{\\*\\shppict" + shape + "}{\\nonshppict" + standIn + "}";
}

// Each line of `lines` after "wordtool: NAME: ", as the tool names the file it speaks of.
std::string Prefixed(const std::string& name, const std::string& lines)
{
    std::string out;
    for (size_t at = 0; at < lines.size();) {
        const size_t end = lines.find('\n', at);
        out += "wordtool: " + name + ": " + lines.substr(at, end + 1 - at);
        at = end + 1;
    }
    return out;
}

class ImportLoss : public tooltest::ToolFolderTest {
protected:
    tooltest::ToolLocale m_locale { "C" }; // text comes out in the code page, as the flow holds it

    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
};

TEST_F(ImportLoss, TextFilesInUtf8ComeInAsTheirCharacters)
{
    // A text of UTF-8 characters with bytes that are not UTF-8 after each: with the byte-order
    // mark it is UTF-8 however many they are; with more of them than bytes of characters, without
    // the mark, it is the code page's, its UTF-8 named.
    std::string strayBytes, manyStrayBytes;
    for (int i = 0; i < 17; ++i) {
        strayBytes += "\xC3\xA9\xFF";
        manyStrayBytes += "\xC3\xA9\xFF\xFF\xFF";
    }
    std::string strayNamed, manyStrayNamed;
    for (int i = 0; i < 16; ++i) {
        strayNamed += "wordtool: t.txt: damaged at byte " + std::to_string(3 + 2 + 3 * i)
            + ": 1 byte that is not UTF-8, stored as \"?\"\n";
        manyStrayNamed += "wordtool: t.txt: damaged at byte " + std::to_string(5 * i)
            + ": 2 bytes of UTF-8 in text whose bytes that are not UTF-8 outweigh it, read as the code "
              "page's\n";
    }
    strayNamed += "wordtool: t.txt: damaged at byte 53: 1 more byte from here on that is not UTF-8, each "
                  "stored as \"?\"\n";
    manyStrayNamed += "wordtool: t.txt: damaged at byte 80: 2 more bytes of UTF-8 from here on, read as the "
                      "code page's\n";
    std::string strayAsUtf8;
    for (int i = 0; i < 17; ++i)
        strayAsUtf8 += "\xE9?";
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
        int status;
        std::string said;
    } cases[] = {
        { "UTF-8 with its mark",
            "\xEF\xBB\xBF"
            "Caf\xC3\xA9\r\n\xE2\x82\xAC"
            "5",
            "Caf\xE9\n\x80"
            "5\n",
            0, "" },
        { "UTF-8 without a mark", "Caf\xC3\xA9 cr\xC3\xA8me", "Caf\xE9 cr\xE8me\n", 0, "" },
        { "ASCII with the mark", "\xEF\xBB\xBFplain", "plain\n", 0, "" },
        // A few bytes that are not UTF-8 are named and stored as "?"; the rest is UTF-8.
        { "UTF-8 with a stray byte", "Caf\xC3\xA9 \xFF cr\xC3\xA8me", "Caf\xE9 ? cr\xE8me\n", 3,
            "wordtool: t.txt: damaged at byte 6: 1 byte that is not UTF-8, stored as \"?\"\n" },
        { "UTF-8 cut short at the end", "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82", "Caf\xE9 cr\xE8me ??\n", 3,
            "wordtool: t.txt: damaged at byte 13: 2 bytes that are not UTF-8, stored as \"?\"\n" },
        { "the mark and many stray bytes", "\xEF\xBB\xBF" + strayBytes, strayAsUtf8 + "\n", 3, strayNamed },
        // As many bytes not UTF-8 as bytes of characters: UTF-8, the others named.
        { "as many stray bytes", "Caf\xE9 \xC3\xA9t\xE9", "Caf? \xE9t?\n", 3,
            "wordtool: t.txt: damaged at byte 3: 1 byte that is not UTF-8, stored as \"?\"\n"
            "wordtool: t.txt: damaged at byte 8: 1 byte that is not UTF-8, stored as \"?\"\n" },
        { "code page 1252", "Caf\xE9 cr\xE8me", "Caf\xE9 cr\xE8me\n", 0, "" },
        { "too many stray bytes", manyStrayBytes, manyStrayBytes + "\n", 3, manyStrayNamed },
        // Text in UTF-16 with its mark, as editors save "Unicode" text.
        { "UTF-16 little-endian",
            std::string("\xFF\xFE"
                        "C\0a\0f\0\xE9\0 \0\xAC\x20"
                        "5\0",
                16),
            "Caf\xE9 \x80"
            "5\n",
            0, "" },
        { "UTF-16 big-endian",
            std::string("\xFE\xFF\0C\0a\0f\0\xE9\0 \x20\xAC\0"
                        "5",
                16),
            "Caf\xE9 \x80"
            "5\n",
            0, "" },
        { "UTF-16 with a lone surrogate",
            std::string("\xFF\xFE"
                        "a\0\x00\xD8",
                6),
            "a?\n", 3,
            "wordtool: t.txt: damaged at byte 4: 2 bytes that are not UTF-16 (a surrogate without its other "
            "half, or a last byte without its pair), a \"?\" stored for each unit\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("t.txt", c.bytes);
        const auto run = RunTool("wordtool", { "text", "t.txt" }, m_folder);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.text);
        EXPECT_EQ(run.err, c.said);
    }
}

// Through import: 40 stray bytes among 100 accented words, and a file cut inside its last
// character, keep their accents; each bad byte is named, the first 16 runs one by one.
TEST_F(ImportLoss, DamagedUtf8IsImportedWithItsAccents)
{
    std::string stray;
    for (int word = 0; word < 100; ++word)
        stray += word % 5 < 2 ? "caf\xC3\xA9 \xFF " : "caf\xC3\xA9 ";
    Write("stray.txt", stray);
    auto run = RunTool("wordtool", { "import", "stray.txt", "stray.wdc" }, m_folder);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 17) << run.err;
    EXPECT_NE(run.err.find("stray.txt: damaged at byte 6: 1 byte that is not UTF-8"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("24 more bytes from here on that are not UTF-8"), std::string::npos) << run.err;
    run = RunTool("wordtool", { "text", "stray.wdc" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\xE9'), 100);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '?'), 40);

    Write("cut.txt", "Caf\xC3\xA9 and cut \xE2\x82");
    run = RunTool("wordtool", { "import", "cut.txt", "cut.wdc" }, m_folder);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(
        run.err, "wordtool: cut.txt: damaged at byte 14: 2 bytes that are not UTF-8, stored as \"?\"\n");
    run = RunTool("wordtool", { "text", "cut.wdc" }, m_folder);
    EXPECT_EQ(run.out, "Caf\xE9 and cut ??\n");
}

TEST_F(ImportLoss, CharactersTheCodePageLacksAreCountedAndNamed)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* text;
        const char* said;
    } cases[] = {
        { "t.txt", "\xE6\x97\xA5\xE6\x9C\xAC \xE6\x97\xA5 Caf\xC3\xA9 \xF0\x9F\x98\x80", "?? ? Caf\xE9 ?\n",
            "wordtool: t.txt: 4 characters the code page lacks, stored as \"?\" or the document's stand-in: "
            "U+65E5 "
            "U+672C U+1F600\n" },
        // RTF keeps the stand-in it gives; a surrogate pair is one character with one stand-in.
        { "r.rtf", "{\\rtf1 a\\u26085?b\\uc2\\u-10179??\\u-8704??c}", "a?b??c\n",
            "wordtool: r.rtf: 2 characters the code page lacks, stored as \"?\" or the document's stand-in: "
            "U+65E5 "
            "U+1F600\n" },
        { "c.rtf", "{\\rtf1\\ansi\\ansicpg1250 \\'e8\\'8a}", "?\x8A\n",
            "wordtool: c.rtf: 1 character the code page lacks, stored as \"?\" or the document's stand-in: "
            "U+010D\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        const auto run = RunTool("wordtool", { "text", c.name }, m_folder);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.out, c.text);
        EXPECT_EQ(run.err, c.said);
    }
}

// Documents written on other systems: Western text in a font of set 0 beside a Greek font,
// Macintosh and DOS documents, and symbol glyphs written as Unicode, read whole. Under the Greek
// page the Western letters it lacks are named, not read as Greek ones.
TEST_F(ImportLoss, DocumentsOfOtherSystemsComeInWhole)
{
    const struct {
        const char* name;
        const char* rtf;
        const char* text;
    } cases[] = {
        { "greek.rtf",
            R"({\rtf1\ansi\ansicpg1253{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fswiss\fcharset161 Arial Greek;}})"
            R"(\f0 Caf\'e9 cr\'e8me na\'efve\par})",
            "Caf\xE9 cr\xE8me na\xEFve\n" },
        { "mac.rtf", R"({\rtf1\mac Caf\'8e cr\'8fme na\'95ve \'88 la})",
            "Caf\xE9 cr\xE8me na\xEFve \xE0 la\n" },
        { "pc.rtf", R"({\rtf1\pc Caf\'82 cr\'8ame na\'8bve \'85 la})",
            "Caf\xE9 cr\xE8me na\xEFve \xE0 la\n" },
        { "pca.rtf", R"({\rtf1\pca Caf\'82 cr\'8ame na\'8bve \'85 la})",
            "Caf\xE9 cr\xE8me na\xEFve \xE0 la\n" },
        { "symbols.rtf",
            R"({\rtf1\ansi{\fonttbl{\f3\froman\fcharset2 Symbol;}{\f4\fnil\fcharset2 Wingdings;}})"
            R"(\f4 \u61514\'4a\f3 \u61537\'61})",
            "Ja\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.rtf);
        const auto run = RunTool("wordtool", { "text", c.name }, m_folder);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.text);
        EXPECT_EQ(run.err, "");
    }
    const auto greek = tooltest::RunProgram("/usr/bin/env",
        { "env", "PRAVANE_ACP=1253", std::string(TOOL_BIN_DIR) + "/wordtool", "text", "greek.rtf" },
        m_folder);
    EXPECT_EQ(greek.status, 3);
    EXPECT_EQ(greek.out, "Caf? cr?me na?ve\n");
    EXPECT_EQ(greek.err,
        "wordtool: greek.rtf: 3 characters the code page lacks, stored as \"?\" or the document's stand-in: "
        "U+00E9 U+00E8 U+00EF\n");
}

TEST_F(ImportLoss, PicturesLeftOutAreNamedOnceAndMetafilesKept)
{
    const std::string png = Pict("pngblip", "89504E470D0A1A0A");
    const std::string wmf = Pict("wmetafile8", kRedSquareMetafile);
    std::string yellow = kRedSquareMetafile; // a light colour is drawing too
    yellow.replace(yellow.find("FF000000"), 8, "FFFF0000");
    const struct {
        const char* what;
        std::string body;
        int status;
        const char* said; // on standard error, after the file's name
        int boxes; // metafiles kept
    } cases[] = {
        { "a PNG picture", png, 3, "1 PNG picture left out\n", 0 },
        { "a PNG picture and its metafile stand-in", TwoForms(png, wmf), 0, "", 1 },
        { "a metafile and its stand-in", TwoForms(wmf, wmf), 0, "", 1 },
        { "a PNG picture and a stand-in that is no metafile", TwoForms(png, Pict("wmetafile8", "0102")), 3,
            "1 PNG picture left out\n", 0 },
        { "a stand-in alone", "{\\nonshppict" + wmf + "}", 0, "", 1 },
        { "a yellow square", Pict("wmetafile8", yellow), 0, "", 1 },
        { "a PNG picture and a stand-in that draws nothing",
            TwoForms(png, Pict("wmetafile8", kEmptyMetafile)), 3, "1 PNG picture left out\n", 0 },
        { "JPEG, an enhanced metafile and a bitmap",
            Pict("jpegblip", "FFD8") + Pict("emfblip", "0100") + Pict("jpegblip", "FFD8")
                + Pict("wbitmap0", "00"),
            3, "2 JPEG pictures left out\n1 enhanced metafile picture left out\n1 bitmap picture left out\n",
            0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("p.rtf", "{\\rtf1 before " + c.body + " after}");
        const auto run = RunTool("wordtool", { "import", "p.rtf", "p.wdc" }, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, Prefixed("p.rtf", c.said));
        const auto dump = RunTool("wordtool", { "dump", "p.wdc" }, m_folder);
        int boxes = 0;
        for (size_t at = 0; (at = dump.out.find("box 60x60 metafile=80", at)) != std::string::npos; ++at)
            ++boxes;
        EXPECT_EQ(boxes, c.boxes) << dump.out;
    }
}

// What LibreOffice and pandoc write for a footnote, a header, a footer and a comment is named.
TEST_F(ImportLoss, FootnotesHeadersFootersAndAnnotationsAreNamed)
{
    const struct {
        const char* fixture;
        const char* said;
    } cases[] = {
        { "libreoffice-notes.rtf",
            "1 header left out\n1 footer left out\n1 footnote left out\n1 annotation left out\n" },
        { "pandoc-footnote.rtf", "1 footnote left out\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string input = std::string(HOST_TEST_DATA_DIR) + "/" + c.fixture;
        const auto run = RunTool("wordtool", { "import", input, "n.wdc" }, m_folder);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, Prefixed(input, c.said));
    }
}

// LibreOffice's frame: its text is in the document where the frame stands; its custom shape,
// whose text it writes as a shape property, is named. A nested table's cells keep their texts
// apart, and the outer rows their two columns.
TEST_F(ImportLoss, TextBoxesAndNestedTablesOfAWordProcessorAreKept)
{
    const std::string frame = std::string(HOST_TEST_DATA_DIR) + "/libreoffice-frame.rtf";
    const auto text = RunTool("wordtool", { "text", frame }, m_folder);
    EXPECT_EQ(text.out,
        "The pilot boat \nTide table kept aside.\n came in at dawn.\nHarbour log\nSecond paragraph.\n");
    EXPECT_EQ(text.status, 3);
    EXPECT_EQ(text.err, Prefixed(frame, "1 drawing left out\n"));

    const std::string nested = std::string(HOST_TEST_DATA_DIR) + "/libreoffice-nested-table.rtf";
    const auto import = RunTool("wordtool", { "import", nested, "n.wdc" }, m_folder);
    EXPECT_EQ(import.status, 0);
    EXPECT_EQ(import.err, "");
    const auto dump = RunTool("wordtool", { "dump", "n.wdc" }, m_folder);
    EXPECT_NE(dump.out.find("  table 2x2 header=0 footer=0\n"
                            "    cell 1,1 \"Quay\"\n"
                            "    cell 1,2 \"[table Berth seven | Berth eight]\\nMoored\"\n"
                            "    cell 2,1 \"Dock\"\n"),
        std::string::npos)
        << dump.out;
}

// An embedded object shows its result: a metafile kept in its box, another picture named as
// pictures are, and an object without a result is named.
TEST_F(ImportLoss, EmbeddedObjectsShowTheirResultsOrAreNamed)
{
    const std::string object = "{\\object\\objemb{\\*\\objclass Equation.3}{\\*\\objdata 0102}";
    const struct {
        const char* what;
        std::string result;
        int status;
        const char* said;
        const char* box;
    } cases[] = {
        { "a metafile", "{\\result" + Pict("wmetafile8", kRedSquareMetafile) + "}", 0, "",
            "box 60x60 metafile=80" },
        { "a PNG picture", "{\\result" + Pict("pngblip", "89504E47") + "}", 3, "1 PNG picture left out\n",
            nullptr },
        { "no result", "", 3, "1 embedded object left out\n", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("o.rtf", "{\\rtf1 before " + object + c.result + "} after}");
        const auto run = RunTool("wordtool", { "import", "o.rtf", "o.wdc" }, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, Prefixed("o.rtf", c.said));
        const auto dump = RunTool("wordtool", { "dump", "o.wdc" }, m_folder);
        EXPECT_EQ(dump.out.find("box ") != std::string::npos, c.box != nullptr) << dump.out;
        if (c.box) {
            EXPECT_NE(dump.out.find(c.box), std::string::npos) << dump.out;
        }
    }
}

// The kept metafile draws in its box: the red square stands at the picture's place in the line.
TEST_F(ImportLoss, AKeptMetafileShowsInItsBox)
{
    Write(
        "p.rtf", "{\\rtf1 " + TwoForms(Pict("pngblip", "89"), Pict("wmetafile8", kRedSquareMetafile)) + "}");
    ASSERT_EQ(RunTool("wordtool", { "import", "p.rtf", "p.wdc" }, m_folder).status, 0);
    const auto run = RunTool("wordtool", { "render", "p.wdc", "--width", "200", "p.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto picture = testkit::ReadPicture((m_folder / "p.png").string());
    ASSERT_TRUE(picture.has_value());
    LONG red = 0, left = 1000, right = -1;
    for (LONG y = 0; y < picture->Height(); ++y) {
        for (LONG x = 0; x < picture->Width(); ++x) {
            const uint32_t pixel = picture->At(x, y);
            if (((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60) {
                ++red;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // 80 of the 100 window units across a 60-unit box: about 48 pixels a side.
    EXPECT_NEAR(right - left + 1, 48, 3);
    EXPECT_NEAR(red, 48 * 48, 48 * 6);
}

} // namespace
