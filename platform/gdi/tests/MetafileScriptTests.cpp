// Text in other scripts through the metafiles: an enhanced metafile's wide text, and a Windows
// metafile's bytes in the code page of their font's character set, draw the letters they hold,
// alike the same text drawn wide in the same font; made a Windows metafile, wide text keeps its
// letters in a font of a character set that holds them, or names what no set holds; right-to-left
// letters the players draw as stored are named, wide or in bytes of their fonts' sets.
#include "EmfBuilder.h"
#include "WmfPlayer.h"

#include <testkit/PixelCanvas.h>
#include <win32/CodePages.h>
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/MetafileConversion.h>
#include <pravane/gdi/MetafileRecords.h>
#include <pravane/gdi/RightToLeftText.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using emf_builder::EmfBuilder;

constexpr int kCanvasWidth = 200;
constexpr int kCanvasHeight = 140;
constexpr LONG kFontHeight = -16;

struct Line {
    int y;
    std::u16string text;
    BYTE charSet; // of the Windows metafile's font
    std::string bytes; // the text in that set's page
};

// "Αλφάβητο" in 1253, "Привет мир" in 1251, "שלום עולם" in 1255 and "Thư mơ đâu" in 1258 (whose
// converters hold a letter back for a combining mark).
const Line kLines[] = {
    { 10, u"Αλφάβητο", GREEK_CHARSET, "\xC1\xEB\xF6\xDC\xE2\xE7\xF4\xEF" },
    { 40, u"Привет мир", RUSSIAN_CHARSET, "\xCF\xF0\xE8\xE2\xE5\xF2\x20\xEC\xE8\xF0" },
    { 70, u"שלום עולם", HEBREW_CHARSET, "\xF9\xEC\xE5\xED\x20\xF2\xE5\xEC\xED" },
    { 100, u"Thư mơ đâu", VIETNAMESE_CHARSET, "Th\xFD m\xF5 \xF0\xE2u" },
};

LOGFONTA Arial(BYTE charSet)
{
    LOGFONTA lf {};
    lf.lfHeight = kFontHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charSet;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

std::vector<uint32_t> Drawn(void (*draw)(HDC, const void*), const void* with)
{
    testkit::PixelCanvas canvas(kCanvasWidth, kCanvasHeight);
    draw(canvas.dc(), with);
    return canvas.Pixels();
}

// The lines drawn wide in the font of character set 0: what every route must draw.
std::vector<uint32_t> Reference(const std::vector<std::u16string>& texts)
{
    return Drawn(
        [](HDC hdc, const void* with) {
            const auto& texts = *static_cast<const std::vector<std::u16string>*>(with);
            const LOGFONTA lf = Arial(ANSI_CHARSET);
            const gdi::GdiObject<HFONT> font(CreateFontIndirectA(&lf));
            const gdi::ScopedSelect selected(hdc, font.Get());
            for (size_t i = 0; i < texts.size(); ++i)
                ExtTextOutW(
                    hdc, 10, kLines[i].y, 0, nullptr, texts[i].data(), UINT(texts[i].size()), nullptr);
        },
        &texts);
}

std::vector<std::u16string> LineTexts()
{
    std::vector<std::u16string> texts;
    for (const Line& line : kLines)
        texts.push_back(line.text);
    return texts;
}

// An enhanced metafile as other programs write it: EXTTEXTOUTW in a font of character set 0,
// with the ExtTextOut options given.
std::vector<uint8_t> WideTextEmf(const std::vector<std::u16string>& texts, UINT options = 0)
{
    EmfBuilder emf(4);
    std::vector<uint8_t> font = emf_builder::FontRecord(kFontHeight);
    font[4 * 5] = FW_NORMAL & 0xFF; // lfWeight
    font[4 * 5 + 1] = FW_NORMAL >> 8;
    emf.Raw(EMR_EXTCREATEFONTINDIRECTW, font).Ints(EMR_SELECTOBJECT, { 3 });
    for (size_t i = 0; i < texts.size(); ++i) {
        std::vector<uint8_t> p(16, 0); // bounds
        const auto length = static_cast<int32_t>(texts[i].size());
        const auto flags = static_cast<int32_t>(0x100 | options); // no rectangle
        for (int32_t v : { 1, 0, 0, 10, kLines[i].y, length, 76, flags, 0, 0, 0, 0, 0 })
            EmfBuilder::Put(p, static_cast<uint32_t>(v));
        for (char16_t unit : texts[i]) {
            p.push_back(static_cast<uint8_t>(unit));
            p.push_back(static_cast<uint8_t>(unit >> 8));
        }
        emf.Raw(EMR_EXTTEXTOUTW, p);
    }
    return emf.Finish();
}

// A Windows metafile whose fonts carry the character sets, with the bytes in their pages.
std::vector<BYTE> CharsetWmf()
{
    HDC meta = CreateMetaFileA(nullptr);
    for (const Line& line : kLines) {
        const LOGFONTA lf = Arial(line.charSet);
        const gdi::GdiObject<HFONT> font(CreateFontIndirectA(&lf));
        const gdi::ScopedSelect selected(meta, font.Get());
        TextOutA(meta, 10, line.y, line.bytes.data(), int(line.bytes.size()));
    }
    HMETAFILE hmf = CloseMetaFile(meta);
    std::vector<BYTE> bytes(GetMetaFileBitsEx(hmf, 0, nullptr));
    GetMetaFileBitsEx(hmf, UINT(bytes.size()), bytes.data());
    DeleteMetaFile(hmf);
    return bytes;
}

std::vector<uint32_t> DrawnFromWmf(const std::vector<BYTE>& wmf)
{
    return Drawn(
        [](HDC hdc, const void* with) {
            const auto& bytes = *static_cast<const std::vector<BYTE>*>(with);
            HMETAFILE hmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
            EXPECT_TRUE(PlayMetaFile(hdc, hmf));
            DeleteMetaFile(hmf);
        },
        &wmf);
}

// The fonts a Windows metafile creates: their character sets, in order.
std::vector<BYTE> FontCharsets(const std::vector<BYTE>& wmf)
{
    std::vector<BYTE> sets;
    gdi::wmf::ForEachRecord(wmf, [&](std::span<const uint8_t> record) {
        constexpr size_t kCharSetAt = gdi::kWmfRecordHeaderBytes + 5 * 2 + 3; // after five words, three bytes
        if (gdi::WmfRecordHeaderOf(record).function == META_CREATEFONTINDIRECT && record.size() > kCharSetAt)
            sets.push_back(record[kCharSetAt]);
        return true;
    });
    return sets;
}

// Each line's font draws its letters, so that a line drawn as other letters or marks shows.
TEST(MetafileScripts, TheReferenceDrawsLettersNotQuestionMarks)
{
    const std::vector<std::u16string> texts = LineTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        std::vector<std::u16string> marked = texts;
        marked[i] = std::u16string(texts[i].size(), u'?');
        EXPECT_NE(Reference(texts), Reference(marked)) << "line " << i;
    }
}

// The records are placed on the canvas as drawn: the picture's bounds are where they lie.
TEST(MetafileScripts, EnhancedWideTextDrawsItsLetters)
{
    const std::vector<uint8_t> bytes = WideTextEmf(LineTexts());
    HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_TRUE(hemf);
    testkit::PixelCanvas canvas(kCanvasWidth, kCanvasHeight);
    const RECT at { 0, 0, 64, 64 }; // the builder's bounds, so that the records land unscaled
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, &at));
    EXPECT_EQ(canvas.Pixels(), Reference(LineTexts()));
    DeleteEnhMetaFile(hemf);
}

// Played as it is, and made an enhanced metafile (whose text is wide) and played.
TEST(MetafileScripts, WindowsBytesReadInTheirFontsCharacterSet)
{
    const std::vector<BYTE> wmf = CharsetWmf();
    EXPECT_EQ(DrawnFromWmf(wmf), Reference(LineTexts()));
    HENHMETAFILE hemf = SetWinMetaFileBits(UINT(wmf.size()), wmf.data(), nullptr, nullptr);
    ASSERT_TRUE(hemf);
    testkit::PixelCanvas canvas(kCanvasWidth, kCanvasHeight);
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, nullptr)); // the records at their own scale
    EXPECT_EQ(canvas.Pixels(), Reference(LineTexts()));
    DeleteEnhMetaFile(hemf);
}

TEST(MetafileScripts, WideTextMadeWindowsKeepsItsLettersOrNamesThem)
{
    struct Case {
        const char* name;
        std::vector<std::u16string> texts;
        std::vector<BYTE> charSets;
        std::u16string lost;
        std::vector<std::u16string> drawnAs = {}; // the wide text drawn alike, when not the texts
    };
    const Case cases[] = {
        { "Greek, Cyrillic, Hebrew and Vietnamese lines", LineTexts(),
            { ANSI_CHARSET, GREEK_CHARSET, RUSSIAN_CHARSET, HEBREW_CHARSET, VIETNAMESE_CHARSET }, u"" },
        // No page holds both: the Cyrillic one, tried first of those that hold one, is taken.
        { "Cyrillic and Hebrew in one run", { u"Жא" }, { ANSI_CHARSET, RUSSIAN_CHARSET }, u"א" },
        { "Latin", { u"Größe" }, { ANSI_CHARSET }, u"" },
        // Held in 1258 as a letter and a combining tone mark, and drawn as those are.
        { "Vietnamese with tone marks", { u"Tiếng Việt" }, { ANSI_CHARSET, VIETNAMESE_CHARSET }, u"",
            { u"Ti\u00EA\u0301ng Vi\u00EA\u0323t" } },
        // Kept in the order stored, as the wide text is drawn.
        { "Hebrew and Arabic lines", { u"שלום", u"مرحبا" }, { ANSI_CHARSET, HEBREW_CHARSET, ARABIC_CHARSET },
            u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = WideTextEmf(c.texts);
        HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
        ASSERT_TRUE(hemf);
        gdi::WindowsFormLosses losses;
        const std::vector<BYTE> wmf = gdi::WindowsMetafileOf(hemf, MM_TEXT, losses);
        ASSERT_FALSE(wmf.empty());
        EXPECT_EQ(losses.characters, c.lost);
        EXPECT_EQ(FontCharsets(wmf), c.charSets);
        if (c.lost.empty()) {
            EXPECT_EQ(DrawnFromWmf(wmf), Reference(c.drawnAs.empty() ? c.texts : c.drawnAs));
        }
        DeleteEnhMetaFile(hemf);
    }
}

// An enhanced metafile's EXTTEXTOUTA of `bytes` in a font of `charSet`.
std::vector<uint8_t> AnsiTextEmf(std::string_view bytes, BYTE charSet)
{
    EmfBuilder emf(4);
    emf.Raw(EMR_EXTCREATEFONTINDIRECTW, emf_builder::FontRecord(kFontHeight, charSet))
        .Ints(EMR_SELECTOBJECT, { 3 })
        .Raw(EMR_EXTTEXTOUTA, emf_builder::AnsiTextRecord(10, 10, bytes));
    return emf.Finish();
}

// Text the players draw as stored, left to right and unjoined: the right-to-left letters of wide
// records that ask for the text to be laid out, and of bytes read in their fonts' sets, each once.
TEST(MetafileScripts, RightToLeftLettersAreNamed)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> emf;
        std::u16string named;
    };
    const Case cases[] = {
        { "Hebrew and Arabic", WideTextEmf({ u"שלום", u"مرحبا بكم" }), u"שלוםمرحباك" },
        { "Latin, Greek and Arabic-Indic digits", WideTextEmf({ u"Größe ٣٤", u"Αλφάβητο" }), u"" },
        { "glyph indices", WideTextEmf({ u"שלום" }, ETO_GLYPH_INDEX), u"" },
        { "no language processing asked", WideTextEmf({ u"שלום" }, ETO_IGNORELANGUAGE), u"" },
        { "bytes in a Hebrew font", AnsiTextEmf("\xF9\xEC\xE5\xED", HEBREW_CHARSET), u"שלום" },
        { "bytes in an Arabic font", AnsiTextEmf("\xE3\xD1\xCD\xC8\xC7", ARABIC_CHARSET), u"مرحبا" },
        { "the same bytes in a Western font", AnsiTextEmf("\xF9\xEC\xE5\xED", ANSI_CHARSET), u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(c.emf.size()), c.emf.data());
        ASSERT_TRUE(hemf);
        EXPECT_EQ(gdi::RightToLeftCharacters(hemf), c.named);
        DeleteEnhMetaFile(hemf);
    }
    // A Windows metafile's bytes in their fonts' sets: the Hebrew line alone.
    const std::vector<BYTE> wmf = CharsetWmf();
    HMETAFILE hmf = SetMetaFileBitsEx(UINT(wmf.size()), wmf.data());
    ASSERT_TRUE(hmf);
    EXPECT_EQ(gdi::RightToLeftCharacters(hmf), u"שלוםע");
    DeleteMetaFile(hmf);
    EXPECT_EQ(gdi::RightToLeftCharacters(HENHMETAFILE {}), u"");
    EXPECT_EQ(gdi::RightToLeftCharacters(HMETAFILE {}), u"");
}

} // namespace
