// RTF text in its code pages: each font's bytes in the page of its character set, else in the
// document's (\ansicpg, \mac, \pc, \pca), converted to the ANSI page with what it lacks named;
// a symbol font's glyphs written as Unicode kept as its bytes.
#include "RtfBlock.h"
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>

#include <pravane/kernel/CodePages.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A flow with a view, RTF imported into it, and its text: the runs' bytes, '|' per mark.
class ImportedText {
public:
    explicit ImportedText(std::string_view rtf)
    {
        m_hostMark = OpenParagraphForImport(m_flow, m_view);
        ImportRtfBlock(m_flow, rtf, UNDO_ACTION, &report);
    }

    std::string Text()
    {
        std::string out;
        DContext* tree = m_flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            DPiece* piece = tree->GetAt(n);
            if (piece == m_hostMark || IsPieceKind(piece->GetType(), PIECE_CLOSING))
                continue;
            if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
                out += '|';
            else if (auto* run = dynamic_cast<testhost::Text*>(piece))
                out += run->GetString() ? run->GetString() : "";
        }
        return out;
    }

    ImportReport report;

private:
    testhost::Flow m_flow;
    testhost::Mark* m_hostMark = nullptr;
    testhost::View m_view;
};

// Documents as word processors on other systems write them: the document's page, a Western
// font of set 0 and a font of the system's script, whose letter comes after the Western text.
struct SystemDocument {
    UINT page;
    int charset;
    const char* scriptLetter; // as the script's font writes it
    const char* scriptLetterInPage; // that letter in the system's own page
    const char* westernInPage; // "Café crème naïve" in the system's own page
    std::vector<uint32_t> westernLacking; // what of it that page lacks
};

const SystemDocument kSystems[] = {
    { 1253, 161, R"(\'e1)", "\xE1", "Caf? cr?me na?ve", { 0xE9, 0xE8, 0xEF } }, // α
    { 1251, 204, R"(\'e0)", "\xE0", "Caf? cr?me na?ve", { 0xE9, 0xE8, 0xEF } }, // а
    { 1250, 238, R"(\'e8)", "\xE8", "Caf\xE9 cr?me na?ve", { 0xE8, 0xEF } }, // č
    { 1257, 186, R"(\'e8)", "\xE8", "Caf\xE9 cr?me na?ve", { 0xE8, 0xEF } }, // č
    { 932, 128, R"(\'82\'a0)", "\x82\xA0", "Caf? cr?me na?ve", { 0xE9, 0xE8, 0xEF } }, // あ
};

std::string SystemRtf(const SystemDocument& system)
{
    const std::string page = std::to_string(system.page);
    const std::string charset = std::to_string(system.charset);
    return R"({\rtf1\ansi\ansicpg)" + page + R"({\fonttbl{\f0\fswiss\fcharset0 Arial;})"
        + R"({\f1\fswiss\fcharset)" + charset + R"( Arial Script;}})"
        + R"(\f0 Caf\'e9 cr\'e8me na\'efve\par\f1 )" + system.scriptLetter + "}";
}

// Under the default page (1252) the Western text comes in whole; the script's letter is one the
// page lacks, and named.
TEST(RtfCodePages, WesternTextFromAnySystemReadsInItsFontsPage)
{
    for (const SystemDocument& system : kSystems) {
        SCOPED_TRACE(system.page);
        if (!kernel::IsCodePageSupported(system.page))
            GTEST_SKIP() << "code page " << system.page << " is not available";
        ImportedText doc(SystemRtf(system));
        EXPECT_EQ(doc.Text(), "Caf\xE9 cr\xE8me na\xEFve|?");
        EXPECT_EQ(doc.report.charactersLacking, 1u);
    }
}

class RtfCodePagesOfTheSystem : public testing::Test {
protected:
    void TearDown() override { kernel::ResetCodePages(); }
};

// Under the system's own page its script's letter is itself, and the Western letters that page
// lacks are named, never read as other letters.
TEST_F(RtfCodePagesOfTheSystem, WesternLettersThePageLacksAreNamed)
{
    for (const SystemDocument& system : kSystems) {
        SCOPED_TRACE(system.page);
        if (!kernel::SetCodePages(system.page, 437))
            GTEST_SKIP() << "code page " << system.page << " is not available";
        ImportedText doc(SystemRtf(system));
        EXPECT_EQ(doc.Text(), system.westernInPage + std::string("|") + system.scriptLetterInPage);
        EXPECT_EQ(doc.report.lackingCharacters, system.westernLacking);
    }
}

// The typographic characters RTF names are the page's, not 1252's bytes, which lead pairs in 932.
TEST_F(RtfCodePagesOfTheSystem, NamedTypographicCharactersAreThePages)
{
    if (!kernel::SetCodePages(932, 437))
        GTEST_SKIP() << "code page 932 is not available";
    ImportedText doc(R"({\rtf1 a\ldblquote b\rdblquote\bullet c})");
    EXPECT_EQ(doc.Text(),
        "a\x81\x67"
        "b\x81\x68?c");
    EXPECT_EQ(doc.report.lackingCharacters, std::vector<uint32_t> { 0x2022 });
}

TEST(RtfCodePages, EachFontReadsInItsSetsPageOrElseTheDocuments)
{
    struct Case {
        const char* rtf;
        const char* text;
        std::vector<uint32_t> lacking;
    };
    const Case cases[] = {
        // A font without a set, of the default set (1) or of a set naming no page is in the
        // document's page: č, which 1252 lacks.
        { R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0 A;}}\f0\'e8})", "?", { 0x10D } },
        { R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset1 A;}}\f0\'e8})", "?", { 0x10D } },
        { R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset3 A;}}\f0\'e8})", "?", { 0x10D } },
        // Text naming no font is in the default font (\deff), after \plain too.
        { R"({\rtf1\ansi\ansicpg1253\deff0{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset161 G;}})"
          R"(\'e9\f1\'e9\plain\'e9})",
            "\xE9?\xE9", { 0x3B9 } },
        { R"({\rtf1\ansi\ansicpg1253\deff0{\fonttbl{\f0 A;}}\'e9})", "?", { 0x3B9 } },
        // Macintosh and DOS documents, and a Macintosh font in a Windows one.
        { R"({\rtf1\mac Caf\'8e cr\'8fme na\'95ve \'88 la})", "Caf\xE9 cr\xE8me na\xEFve \xE0 la", {} },
        { R"({\rtf1\ansi\ansicpg10000 Caf\'8e \'db})", "Caf\xE9 \x80", {} }, // the euro sign
        { R"({\rtf1\ansi{\fonttbl{\f0\fcharset77 M;}}\f0 Caf\'8e})", "Caf\xE9", {} },
        { R"({\rtf1\pc Caf\'82 cr\'8ame na\'8bve \'85 la \'9e})", "Caf\xE9 cr\xE8me na\xEFve \xE0 la ?",
            { 0x20A7 } },
        { R"({\rtf1\pca Caf\'82 cr\'8ame na\'8bve \'85 la \'9e})", "Caf\xE9 cr\xE8me na\xEFve \xE0 la \xD7",
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        ImportedText doc(c.rtf);
        EXPECT_EQ(doc.Text(), c.text);
        EXPECT_EQ(doc.report.lackingCharacters, c.lacking);
    }
}

// Word writes a symbol font's glyph as the private-use character the font maps it to, with the
// glyph's byte as its stand-in: the byte is kept and nothing is lacking.
TEST(RtfCodePages, ASymbolFontsGlyphsWrittenAsUnicodeAreItsBytes)
{
    struct Case {
        const char* rtf;
        const char* text;
        std::vector<uint32_t> lacking;
    };
    const Case cases[] = {
        { R"({\f4 \u61514\'4a}{\f3 \u61537\'61})", "Ja", {} },
        { R"({\f4\uc0 \u61514 x})", "Jx", {} }, // no stand-in written
        { R"({\f4\uc2 \u-3990\'6a\'6ax})", "jx", {} }, // a negative number, two stand-ins
        // Outside a symbol font such a character is one the page lacks.
        { R"({\f0 \u61514\'4a})", "J", { 0xF04A } },
        // A character past the font's bytes is named too; its stand-in stays.
        { R"({\f4 \u61696\'4a})", "J", { 0xF100 } },
    };
    const std::string fonts = R"({\rtf1\ansi{\fonttbl{\f0\fswiss\fcharset0 Arial;})"
                              R"({\f3\froman\fcharset2 Symbol;}{\f4\fnil\fcharset2 Wingdings;}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        ImportedText doc(fonts + c.rtf + "}");
        EXPECT_EQ(doc.Text(), c.text);
        EXPECT_EQ(doc.report.lackingCharacters, c.lacking);
    }
}

} // namespace
