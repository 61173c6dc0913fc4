// Importing plain-text and Windows Write files into a flow, and reading their plain text.
#include "RtfBlock.h"
#include "TestHost.h"
#include "WriteFixture.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/ImportReport.h>
#include <jvword32/SelectText.h>
#include <jvword32/Types.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testhost::WriteFixture;

// A flow whose host inserts formatted text as plain text and notes each format it was given.
class ImportFlow : public testhost::Flow {
public:
    struct Insert {
        std::string text;
        LONG weight = 0;
        BYTE italic = 0;
        std::string face;
    };
    std::vector<Insert> inserts;

    void InsertFormattedText(
        char* text, int length, LOGFONTA* format, COLORREF, UNDO_MODE mode, void** out) override
    {
        Insert insert;
        insert.text.assign(text, size_t(length));
        if (format)
            insert = { insert.text, format->lfWeight, format->lfItalic, format->lfFaceName };
        inserts.push_back(insert);
        InsertText(text, length, mode, out);
    }
};

// The flow's content: marks as '|' followed by their alignment when it is set, line breaks as
// '/', tabs as 't', text as it is.
std::string Content(DWord& flow)
{
    std::string out;
    DContext* tree = flow.GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
        DPiece* piece = tree->GetAt(n);
        const int type = piece->GetType();
        if (IsPieceKind(type, PIECE_CLOSING))
            out += '$';
        else if (IsPieceKind(type, PIECE_PARAGRAPH)) {
            out += '|';
            const int align = static_cast<DHardBreak*>(piece)->GetHAlign(0);
            if (align)
                out += std::to_string(align);
        } else if (IsPieceKind(type, PIECE_LINE_BREAK))
            out += '/';
        else if (IsPieceKind(type, PIECE_TAB))
            out += 't';
        else if (auto* run = dynamic_cast<testhost::Text*>(piece))
            out += run->GetString() ? run->GetString() : "";
    }
    return out;
}

class FileImport : public ::testing::Test {
protected:
    FileImport() { flow.AddParagraph(); }
    ~FileImport() override { std::filesystem::remove(m_path); }

    const char* File(const std::string& bytes)
    {
        std::ofstream(m_path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return m_path.c_str();
    }
    const char* File(const std::vector<uint8_t>& bytes)
    {
        return File(std::string(bytes.begin(), bytes.end()));
    }

    int Import(const char* path, int bufferSize = 64, WORD first = 0, WORD last = 0)
    {
        SELECTTEXT part { m_buffer, bufferSize, first, last };
        return flow.ImportText(path, &part, UNDO_NONE, nullptr);
    }

    ImportFlow flow;

private:
    std::string m_path
        = (std::filesystem::temp_directory_path() / ("file-import-" + std::to_string(::getpid()) + ".in"))
              .string();
    char m_buffer[64] {};
};

TEST_F(FileImport, PlainTextLineEndsAndControlCharactersInAnyChunkSize)
{
    const struct {
        const char* text;
        const char* content;
    } cases[] = {
        { "a\r\nb\r\n", "|a/b$" }, // the last line end ends the last line
        { "a\r\n\r\n", "|a/$" }, // and an empty line before it stays
        { "a\rbc", "|a/bc$" },
        { "a\nb", "|a/b$" },
        { "a\r\n\r\nb", "|a//b$" },
        { "\x01x\ty\x1f", "| xty $" },
    };
    for (const auto& c : cases) {
        for (int bufferSize : { 2, 3, 64 }) {
            ImportFlow fresh;
            fresh.AddParagraph();
            SELECTTEXT part { new char[64], bufferSize, 0, 0 };
            const std::string path = File(std::string(c.text));
            EXPECT_EQ(fresh.ImportText(path.c_str(), &part, UNDO_NONE, nullptr), 1);
            delete[] part.buffer;
            EXPECT_EQ(Content(fresh), c.content) << c.text << " in chunks of " << bufferSize - 1;
        }
    }
}

// "Caf\u00E9 \u20AC5\r\n" and a character past the first plane, in UTF-16 of the given byte order.
std::string Utf16Text(bool bigEndian)
{
    const char16_t units[]
        = { 0xFEFF, u'C', u'a', u'f', 0xE9, u' ', 0x20AC, u'5', u'\r', u'\n', 0xD83D, 0xDE00 };
    std::string bytes;
    for (const char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Text in UTF-16 with its mark and in UTF-8 however damaged comes in as its characters; each
// byte that is no character is a "?" named in the report, runs together, past 16 runs as one count.
TEST_F(FileImport, PlainTextInUtf16AndDamagedUtf8ComesInAsItsCharacters)
{
    using Kind = ImportDamage::Kind;
    // 100 accented words with 40 stray bytes among them, as many as the rule of 16 refused.
    std::string stray, strayContent = "|";
    std::vector<ImportDamage> strayDamage;
    for (int word = 0; word < 100; ++word) {
        stray += "caf\xC3\xA9 ";
        strayContent += "caf\xE9 ";
        if (word % 5 < 2) {
            const size_t at = stray.size();
            stray += "\x84 ";
            strayContent += "? ";
            if (strayDamage.size() < 16)
                strayDamage.push_back({ Kind::NotUtf8, at, 1 });
            else if (strayDamage.size() == 16)
                strayDamage.push_back({ Kind::MoreNotUtf8, at, 1 });
            else
                ++strayDamage.back().count;
        }
    }
    strayContent += "$";
    const struct {
        const char* what;
        std::string bytes;
        std::string content;
        std::vector<ImportDamage> damage;
    } cases[] = {
        { "UTF-16 little-endian", Utf16Text(false),
            "|Caf\xE9 \x80"
            "5/?$",
            {} },
        { "UTF-16 big-endian", Utf16Text(true),
            "|Caf\xE9 \x80"
            "5/?$",
            {} },
        // A lead surrogate alone, a trail surrogate alone, two leads, half a unit at the end.
        { "UTF-16 without pairs",
            std::string("\xFF\xFE"
                        "a\0\x00\xD8x\0\x00\xDC\x3D\xD8\x3D\xD8z",
                15),
            "|a?x????$", { { Kind::NotUtf16, 4, 2 }, { Kind::NotUtf16, 8, 7 } } },
        { "UTF-8 with 40 stray bytes", stray, strayContent, strayDamage },
        { "UTF-8 cut short", "Caf\xC3\xA9 and cut \xE2\x82", "|Caf\xE9 and cut ??$",
            { { Kind::NotUtf8, 14, 2 } } },
        { "UTF-8 with an overlong form and a surrogate",
            "Caf\xC3\xA9 cr\xC3\xA8me na\xC3\xAFve d\xC3\xA9j\xC3\xA0 l\xC3\xA0 \xC0\xAF \xED\xA0\x80",
            "|Caf\xE9 cr\xE8me na\xEFve d\xE9j\xE0 l\xE0 ?? ???$",
            { { Kind::NotUtf8, 31, 2 }, { Kind::NotUtf8, 34, 3 } } },
        // As many bad bytes as bytes of sound characters: UTF-8.
        { "UTF-8 with as many bad bytes", "Caf\xC3\xA9 \xC0\xAF", "|Caf\xE9 ??$",
            { { Kind::NotUtf8, 6, 2 } } },
        { "UTF-8 with a stray byte", "Cr\xC3\xA8me x\x80 end", "|Cr\xE8me x? end$",
            { { Kind::NotUtf8, 8, 1 } } },
        { "UTF-8 with two stray bytes", "na\xC3\xAFve and \xFF\xFE two", "|na\xEFve and ?? two$",
            { { Kind::NotUtf8, 11, 2 } } },
        // More bad bytes: the code page's, with the UTF-8 in it named.
        { "code page 1252 with UTF-8 in it", "Caf\xC3\xA9 \xC0\xAF\xFF", "|Caf\xC3\xA9 \xC0\xAF\xFF$",
            { { Kind::Utf8InCodePage, 3, 2 } } },
        { "code page 1252", "Caf\xE9 cr\xE8me", "|Caf\xE9 cr\xE8me$", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportFlow fresh;
        fresh.AddParagraph();
        char buffer[64];
        SELECTTEXT part { buffer, sizeof buffer, 0, 0 };
        ImportReport report;
        EXPECT_EQ(ImportTextReporting(fresh, File(c.bytes), &part, UNDO_NONE, nullptr, report), 1);
        EXPECT_EQ(Content(fresh), c.content);
        EXPECT_EQ(report.damage, c.damage);
    }
}

// Stray bytes beside accented letters in UTF-8: the text is read as UTF-8 while the letters' bytes
// are at least as many as the stray ones, else in the code page with the letters named; either way
// the import says so, and no letter comes in as two characters of the page without a word.
TEST_F(FileImport, StrayBytesAmongUtf8LettersAreReadAsUtf8OrNamed)
{
    const auto mixed = [](int letters, int stray) {
        std::string bytes;
        for (int i = 0; i < std::max(letters, stray); ++i) {
            bytes += i < letters ? "caf\xC3\xA9 " : "cafe ";
            bytes += i < stray ? "\x84 " : "";
        }
        return bytes;
    };
    const struct {
        int letters, stray;
        bool utf8;
    } cases[] = { { 127, 200, true }, { 100, 200, true }, { 100, 201, false }, { 1, 3, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letters << " letters, " << c.stray << " stray bytes");
        ImportFlow fresh;
        fresh.AddParagraph();
        char buffer[64];
        SELECTTEXT part { buffer, sizeof buffer, 0, 0 };
        ImportReport report;
        EXPECT_EQ(
            ImportTextReporting(fresh, File(mixed(c.letters, c.stray)), &part, UNDO_NONE, nullptr, report),
            1);
        const std::string content = Content(fresh);
        EXPECT_EQ(std::count(content.begin(), content.end(), '\xE9'), c.utf8 ? c.letters : 0);
        EXPECT_EQ(content.find("\xC3\xA9") == std::string::npos, c.utf8);
        ASSERT_FALSE(report.damage.empty());
        uint64_t named = 0;
        for (const ImportDamage& d : report.damage)
            named += d.count;
        EXPECT_EQ(named, c.utf8 ? c.stray : 2 * c.letters);
        EXPECT_EQ(report.damage.front().kind,
            c.utf8 ? ImportDamage::Kind::NotUtf8 : ImportDamage::Kind::Utf8InCodePage);
    }
}

TEST_F(FileImport, RefusesWhatItCannotReadAndLeavesTheFlow)
{
    EXPECT_EQ(Import(File(std::string())), 0) << "empty file";
    EXPECT_EQ(Import(File(std::string("abc")), 1), 0) << "a buffer without room for a character";
    EXPECT_EQ(Import(File(std::string("abc")), 0), 0);
    EXPECT_EQ(Import("/nonexistent/file.txt"), 0);
    EXPECT_EQ(Import(File(std::string("{\\RTF1 text}"))), 0)
        << "RTF goes to the RTF reader, not read as text";
    EXPECT_EQ(Content(flow), "|$");
}

TEST_F(FileImport, RestoresTheEventMask)
{
    flow.SetEventMask(5);
    Import(File(std::string("a\r\n")));
    EXPECT_EQ(flow.GetEventMask(), 5);
}

WriteFixture TwoParagraphs()
{
    WriteFixture f;
    f.text = "Bold plain\r\nright\r\n";
    f.characterRuns = { { 4, { 0, 1 | 2 << 2 } }, { 10, {} }, { 19, { 0, 2 | 1 << 2 } } };
    f.paragraphRuns = { { 12, { 0, 1 } }, { 19, { 0, 2 } } };
    f.fonts = { { 0x10, "Serif" }, { 0x20, "Sans" }, { 0x30, "Mono" } };
    return f;
}

TEST_F(FileImport, WriteParagraphsRunsAndFontsOverSeveralPages)
{
    ASSERT_EQ(Import(File(TwoParagraphs().Build())), 1);
    // A paragraph's alignment goes to the mark that begins it; the first paragraph joins the
    // caret's, which takes its alignment, and the last line end only ends the last paragraph.
    EXPECT_EQ(Content(flow), "|6Bold plain|2right$");
    ASSERT_EQ(flow.inserts.size(), 3u);
    EXPECT_EQ(flow.inserts[0].text, "Bold");
    EXPECT_EQ(flow.inserts[0].weight, 700);
    EXPECT_EQ(flow.inserts[0].face, "Mono");
    EXPECT_EQ(flow.inserts[1].text, " plain");
    EXPECT_EQ(flow.inserts[1].weight, 0);
    EXPECT_EQ(flow.inserts[1].face, "Serif");
    EXPECT_EQ(flow.inserts[2].text, "right");
    EXPECT_EQ(flow.inserts[2].italic, 1);
    EXPECT_EQ(flow.inserts[2].face, "Sans");
}

TEST_F(FileImport, WriteIndentsGoToTheirParagraphsAndTheCaretsTakesTheFirst)
{
    // Paragraph records: byte 1 the alignment, then the right, left and first-line indents in
    // twips from byte 4.
    WriteFixture f;
    f.text = "one\r\ntwo\r\nthree\r\n";
    f.paragraphRuns = { { 5, { 0, 0, 0, 0, 0, 0, 0xD0, 0x02, 0x98, 0xFE } }, // left 720, first -360
        { 10, { 0, 0, 0, 0, 0, 0, 0xA0, 0x05 } }, // left 1440
        { 17, {} } };
    ASSERT_EQ(Import(File(f.Build())), 1);
    EXPECT_EQ(Content(flow), "|one|two|three$");
    std::vector<testhost::Mark*> marks;
    DContext* tree = flow.GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n))
        if (auto* mark = dynamic_cast<testhost::Mark*>(tree->GetAt(n)))
            marks.push_back(mark);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_GT(marks[0]->Format().leftIndent, 0);
    EXPECT_LT(marks[0]->Format().firstIndent, 0);
    EXPECT_EQ(marks[1]->Format().leftIndent, 2 * marks[0]->Format().leftIndent);
    EXPECT_EQ(marks[1]->Format().firstIndent, 0);
    EXPECT_EQ(marks[2]->Format(), testhost::ParagraphFormat {});
}

TEST_F(FileImport, WriteSelectionImportsOnlyItsCharacters)
{
    ASSERT_EQ(Import(File(TwoParagraphs().Build()), 64, 5, 14), 1);
    EXPECT_EQ(Content(flow), "|6plain|2ri$");
}

TEST_F(FileImport, EachImportStartsFromTheDefaultAlignment)
{
    ASSERT_EQ(Import(File(TwoParagraphs().Build())), 1);
    ASSERT_EQ(Import(File(std::string("a\r\nb\r\n"))), 1);
    // The text goes on at the caret, after "right"; its line end is a plain one.
    EXPECT_EQ(Content(flow), "|6Bold plain|2righta/b$");
}

WriteFixture HeaderPictureAndBody()
{
    WriteFixture f;
    f.text = "Page \x01\r\nPICT\r\nbody\r\n";
    f.paragraphRuns = { { 8, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 } },
        { 14, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10 } }, { 20, {} } };
    return f;
}

TEST_F(FileImport, WriteHeaderPlaceholderIsABlankAndPicturesAddNothing)
{
    ASSERT_EQ(Import(File(HeaderPictureAndBody().Build())), 1);
    EXPECT_EQ(Content(flow), "|Page  /body$");
}

TEST_F(FileImport, GetTextOfWriteAndPlainFilesEndsWithinTheBuffer)
{
    const struct {
        std::string file;
        int size;
        unsigned kind;
        const char* text;
    } cases[] = {
        { [] {
             auto b = HeaderPictureAndBody().Build();
             return std::string(b.begin(), b.end());
         }(),
            64, 2, "Page  \r\nbody\r\n" },
        { "plain text", 64, 1, "plain text" },
        { "plain text", 6, 1, "plain" },
        { "plain text", 1, 1, "" },
    };
    for (const auto& c : cases) {
        std::vector<char> buffer(size_t(c.size) + 1, '#');
        int size = c.size;
        EXPECT_EQ(flow.GetText(File(c.file), buffer.data(), &size), c.kind);
        EXPECT_EQ(std::string(buffer.data()), c.text);
        EXPECT_EQ(size, int(std::string(c.text).size()));
        EXPECT_EQ(buffer[size_t(c.size)], '#') << "wrote past the buffer";
    }
    int size = 8;
    char buffer[8];
    EXPECT_EQ(flow.GetText("/nonexistent/file.txt", buffer, &size), 0u);
}

// The flow's content after importing `rtf` from a memory block, read whole.
std::string ImportedWhole(const std::string& rtf)
{
    ImportFlow whole;
    whole.AddParagraph();
    EXPECT_EQ(ImportRtfBlock(whole, rtf, UNDO_NONE), 1);
    return Content(whole);
}

TEST_F(FileImport, RtfFilesReadInPiecesGiveWhatTheWholeTextGives)
{
    // Long enough for several pieces; words, escapes and groups of varying length fall across
    // their ends.
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; rtf.size() < 200 * 1024; ++i)
        rtf += "{\\b w" + std::to_string(i) + "}\\'e9\\par\r\n";
    rtf += "end}";
    ASSERT_EQ(Import(File(rtf)), 1);
    EXPECT_EQ(Content(flow), ImportedWhole(rtf));
    EXPECT_TRUE(Content(flow).ends_with("|end$"));

    // Near the start, where the first piece ends soon: a word followed by a hyphen of the text
    // and a word with a negative number, moved along byte by byte.
    for (size_t padding = 0; padding < 160; ++padding) {
        const std::string small = "{\\rtf1 " + std::string(padding, 'x') + "\\b-x\\fi-20 y\\'e9}";
        ImportFlow pieces;
        pieces.AddParagraph();
        SELECTTEXT part { new char[64], 64, 0, 0 };
        EXPECT_EQ(pieces.ImportText(File(small), &part, UNDO_NONE, nullptr), 1) << padding;
        delete[] part.buffer;
        EXPECT_EQ(Content(pieces), ImportedWhole(small)) << padding;
    }
}

TEST_F(FileImport, DamagedWriteFilesAreRefusedWhole)
{
    // The text fills page 1; the character runs are on pages 2 and 3.
    const std::vector<uint8_t> good = TwoParagraphs().Build();
    const struct {
        const char* damage;
        void (*apply)(std::vector<uint8_t>&);
    } cases[] = {
        { "text end past the file", [](std::vector<uint8_t>& f) { WriteFixture::Put32(f, 14, 1u << 20); } },
        { "run count past the page", [](std::vector<uint8_t>& f) { f[2 * 128 + 127] = 30; } },
        { "property offset past the page",
            [](std::vector<uint8_t>& f) { WriteFixture::Put16(f, 2 * 128 + 8, 200); } },
        { "property record past the page", [](std::vector<uint8_t>& f) { f[2 * 128 + 4 + 6 * 2] = 120; } },
        { "paragraph pages past the file", [](std::vector<uint8_t>& f) { WriteFixture::Put16(f, 20, 900); } },
        { "font entry past the page",
            [](std::vector<uint8_t>& f) { WriteFixture::Put16(f, f.size() - 128 + 2, 300); } },
        { "file cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() - 100); } },
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        c.apply(bad);
        EXPECT_EQ(Import(File(bad)), 0) << c.damage;
        char buffer[64];
        int size = sizeof(buffer);
        EXPECT_EQ(flow.GetText(File(bad), buffer, &size), 0u) << c.damage;
    }
    EXPECT_EQ(Content(flow), "|$");
}

} // namespace
