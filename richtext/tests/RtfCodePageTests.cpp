// RTF text in its code pages: each font's bytes in the page of its character set, else of its
// \cpg, else in the document's (\ansicpg, \mac, \pc, \pca, UTF-8 too), converted to the ANSI
// page with what it lacks named; a double-byte character's trail byte written escaped; a lead
// byte without its trail byte named as damage; a symbol font's glyphs written as Unicode kept
// as its bytes; of \upr's two forms the Unicode one.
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

// The case of a table of documents read under a page of the system's.
struct PagedCase {
    UINT system;
    std::string rtf;
    std::string text;
    std::vector<uint32_t> lacking;
    uint64_t brokenBytes = 0; // named as damage
};

void ExpectRead(const PagedCase& c)
{
    SCOPED_TRACE(testing::Message() << "under " << c.system << ": " << c.rtf);
    if (!kernel::SetCodePages(c.system, 437))
        GTEST_SKIP() << "code page " << c.system << " is not available";
    ImportedText doc(c.rtf);
    EXPECT_EQ(doc.Text(), c.text);
    EXPECT_EQ(doc.report.lackingCharacters, c.lacking);
    EXPECT_EQ(doc.report.damage.size(), c.brokenBytes == 0 ? 0u : 1u);
    if (c.brokenBytes != 0 && !doc.report.damage.empty()) {
        EXPECT_EQ(doc.report.damage[0].kind, ImportDamage::Kind::BytesWithoutCharacter);
        EXPECT_EQ(doc.report.damage[0].count, c.brokenBytes);
    }
}

// A font's \cpg gives the page of its bytes where its set names none; with a set of a page, the
// set's page counts.
TEST_F(RtfCodePagesOfTheSystem, AFontsOwnPageReadsItsBytesWhereItsSetNamesNone)
{
    const std::string privet = R"(\'cf\'f0\'e8\'e2\'e5\'f2)"; // "Привет" in 1251
    const std::vector<uint32_t> privetLacking { 0x41F, 0x440, 0x438, 0x432, 0x435, 0x442 };
    const std::string kali = R"(\'ca\'e1\'eb\'e7)"; // "Καλη" in 1253
    const auto doc = [](const std::string& font, const std::string& text) {
        return R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f1)" + font + R"( Arial;}}\f1 )" + text + "}";
    };
    const PagedCase cases[] = {
        { 1251, doc(R"(\fnil\cpg1251)", privet), "\xCF\xF0\xE8\xE2\xE5\xF2", {} },
        { 1252, doc(R"(\fnil\cpg1251)", privet), "??????", privetLacking },
        { 1252, doc(R"(\cpg1251\fcharset3)", privet), "??????", privetLacking }, // a set of no page
        { 1253, doc(R"(\fcharset1\cpg1253)", kali), "\xCA\xE1\xEB\xE7", {} },
        { 1252, doc(R"(\fcharset1\cpg1253)", kali), "????", { 0x39A, 0x3B1, 0x3BB, 0x3B7 } },
        // With a set of a page the set's page counts: é of 1252, not й of 1251.
        { 1252, doc(R"(\fcharset0\cpg1251)", R"(caf\'e9)"), "caf\xE9", {} },
        // A page the platform lacks leaves the document's.
        { 1252, doc(R"(\cpg4242)", R"(caf\'e9)"), "caf\xE9", {} },
    };
    for (const PagedCase& c : cases)
        ExpectRead(c);
}

// After a lead byte of a double-byte font, an escaped \\, \{ or \} is its trail byte: 表 (95 5C),
// 本 (96 7B) and マ (83 7D) in a Japanese font, under that page, another double-byte page and 1252.
TEST_F(RtfCodePagesOfTheSystem, AnEscapedSymbolAfterALeadByteIsItsTrailByte)
{
    const std::string rtf
        = R"({\rtf1\ansi{\fonttbl{\f1\fnil\fcharset128 MS Mincho;}}\f1 \'95\\\'96\{\'83\}x})";
    const PagedCase cases[] = {
        { 932, rtf, "\x95\\\x96{\x83}x", {} },
        { 936, rtf, "\xB1\xED\xB1\xBE\xA5\xDEx", {} },
        { 1252, rtf, "???x", { 0x8868, 0x672C, 0x30DE } },
    };
    for (const PagedCase& c : cases)
        ExpectRead(c);
}

// A lead byte without its trail byte is named as damage and left out, never paired with a byte of
// the run after it or read as another letter.
TEST_F(RtfCodePagesOfTheSystem, ALeadByteWithoutItsTrailByteIsNamedAsDamage)
{
    const auto doc = [](const std::string& body) {
        return R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fnil A;}{\f1\fnil\fcharset128 M;}}\f0 )" + body + "}";
    };
    std::vector<PagedCase> cases;
    for (const UINT system : { 932u, 1252u }) {
        cases.push_back({ system, doc(R"(a{\f1 \'93}{\f0 b}c)"), "abc", {}, 1 });
        cases.push_back({ system, doc(R"(a\'93\par b)"), "a|b", {}, 1 });
        cases.push_back({ system, doc(R"(a\'93 b\'93)"), "a b", {}, 2 }); // no trail, and the end
        cases.push_back({ system, doc("a\x93{b}"), "ab", {}, 1 }); // written plainly
    }
    // The pair as a whole: 日 (93 FA).
    cases.push_back({ 932, doc(R"(a{\f1 \'93\'fa}b)"),
        "a\x93\xFA"
        "b",
        {} });
    cases.push_back({ 1252, doc(R"(a{\f1 \'93\'fa}b)"), "a?b", { 0x65E5 } });
    for (const PagedCase& c : cases)
        ExpectRead(c);
}

// A UTF-8 document's bytes are its characters, never a character a byte; bytes that make none are
// named as damage.
TEST_F(RtfCodePagesOfTheSystem, AUtf8DocumentsBytesAreItsCharacters)
{
    const auto doc = [](const std::string& body) { return R"({\rtf1\ansi\ansicpg65001 )" + body + "}"; };
    const PagedCase cases[] = {
        { 1252, doc(R"(Caf\'c3\'a9 \'e2\'82\'ac)"), "Caf\xE9 \x80", {} },
        { 1252, doc(R"(\'f0\'9f\'98\'80.)"), "?.", { 0x1F600 } },
        { 1251, doc(R"(\'d0\'9f\'d1\'80 caf\'c3\'a9)"), "\xCF\xF0 caf?", { 0xE9 } },
        { 1252, doc(R"(Caf\'c3 x\'a9)"), "Caf x", {}, 2 }, // cut short, and a stray trail byte
        { 1252, doc(R"(\'e0\'80\'80x)"), "x", {}, 3 }, // an overlong form
    };
    for (const PagedCase& c : cases)
        ExpectRead(c);
}

// \upr gives its text twice, in the ANSI page and in its \ud group as Unicode: the Unicode form is
// read where it is given, the ANSI one where not, never both and never neither.
TEST(RtfCodePages, OfUprsTwoFormsTheUnicodeOneIsRead)
{
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        { R"({\rtf1 {\upr{caf\'e9}{\*\ud{caf\u233?}}}})", "caf\xE9" },
        { R"({\rtf1 {\upr{?}{\*\ud{\u8364?}}} x})", "\x80 x" }, // the € only the \ud form holds
        { R"({\rtf1 a{\upr b {\*\ud c}}d})", "acd" },
        { R"({\rtf1 {\upr{caf\'e9}}})", "caf\xE9" }, // no \ud form
        { R"({\rtf1 {\upr{x}{\*\ud{\bin1 }y}}}})", "y" }, // binary data in the look ahead
        { R"({\rtf1 {\ud z}w})", "w" }, // a \ud outside \upr is passed over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        ImportedText doc(c.rtf);
        EXPECT_EQ(doc.Text(), c.text);
        EXPECT_TRUE(doc.report.IsWhole());
    }
}

} // namespace
