// The note of right-to-left letters the text output handled as stored: every path text takes
// (ExtTextOut wide and in bytes, TextOut, DrawText, glyph outlines, the metafile players, a
// recording device) notes them once; letters of other scripts, glyph indices, symbol faces and
// measuring note nothing, and what is drawn does not change.
#include "TextTestDC.h"

#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>

#include <pravane/gdi/RightToLeftText.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kHebrewBytes[] = "\xF9\xEC\xE5\xED"; // "שלום" in 1255
constexpr char16_t kHebrew[] = u"שלום";

LOGFONTA Font(BYTE charSet, const char* face = "Arial")
{
    LOGFONTA lf = TextDC::MakeLogFont(face, -16);
    lf.lfCharSet = charSet;
    return lf;
}

void WideOut(HDC dc, std::u16string_view text, UINT options = 0)
{
    ExtTextOutW(
        dc, 2, 2, options, nullptr, reinterpret_cast<LPCWSTR>(text.data()), UINT(text.size()), nullptr);
}

// GetGlyphOutlineA of ש (0xF9 in 1255) in the format given.
void AskGlyph(HDC dc, UINT format)
{
    GLYPHMETRICS gm {};
    const MAT2 identity { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
    GetGlyphOutlineA(dc, 0xF9, format, &gm, 0, nullptr, &identity);
}

TEST(RightToLeftNote, EveryTextCallNotesTheLettersItDrewAsStored)
{
    gdi::TakeRightToLeftTextDrawn(); // what earlier tests left
    TextDC canvas(200, 60);
    const HDC dc = canvas.dc();
    struct Case {
        const char* name;
        BYTE charSet;
        void (*draw)(HDC);
        std::u16string noted;
    };
    const Case cases[] = {
        { "wide Hebrew and Arabic", ANSI_CHARSET, [](HDC dc) { WideOut(dc, u"שלום مرحبا שלום"); },
            u"שלוםمرحبا" },
        { "wide Latin, Greek, Cyrillic, Thai, CJK and Arabic-Indic digits", ANSI_CHARSET,
            [](HDC dc) { WideOut(dc, u"Größe Αλφα Привет สวัสดี 日本語 ٣٤"); }, u"" },
        { "glyph indices", ANSI_CHARSET, [](HDC dc) { WideOut(dc, kHebrew, ETO_GLYPH_INDEX); }, u"" },
        { "no language processing asked", ANSI_CHARSET,
            [](HDC dc) { WideOut(dc, kHebrew, ETO_IGNORELANGUAGE); }, u"" },
        { "bytes in a Hebrew font", HEBREW_CHARSET, [](HDC dc) { TextOutA(dc, 2, 2, kHebrewBytes, 4); },
            kHebrew },
        { "the same bytes in a Western font", ANSI_CHARSET,
            [](HDC dc) { TextOutA(dc, 2, 2, kHebrewBytes, 4); }, u"" },
        { "the same bytes in a symbol font", SYMBOL_CHARSET,
            [](HDC dc) { TextOutA(dc, 2, 2, kHebrewBytes, 4); }, u"" },
        { "DrawText", HEBREW_CHARSET,
            [](HDC dc) {
                RECT box { 0, 0, 200, 60 };
                DrawTextA(dc, kHebrewBytes, 4, &box, DT_LEFT);
            },
            kHebrew },
        { "a glyph outline", HEBREW_CHARSET, [](HDC dc) { AskGlyph(dc, GGO_NATIVE); }, u"ש" },
        { "a glyph's metrics", HEBREW_CHARSET, [](HDC dc) { AskGlyph(dc, GGO_METRICS); }, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.UseFont(Font(c.charSet, c.charSet == SYMBOL_CHARSET ? "Symbol" : "Arial"));
        c.draw(dc);
        EXPECT_EQ(gdi::TakeRightToLeftTextDrawn(), c.noted);
        EXPECT_EQ(gdi::TakeRightToLeftTextDrawn(), u""); // taken once
    }
}

// A picture drawn or recorded through the players notes its text as the players draw it, and the
// note leaves the drawing as it was.
TEST(RightToLeftNote, PicturesNoteTheirTextWhereverTheyAreDrawn)
{
    gdi::TakeRightToLeftTextDrawn();
    const HDC recorder = CreateMetaFileA(nullptr);
    ASSERT_TRUE(recorder);
    const LOGFONTA hebrew = Font(HEBREW_CHARSET);
    const HFONT font = CreateFontIndirectA(&hebrew);
    const HGDIOBJ old = SelectObject(recorder, font);
    TextOutA(recorder, 0, 0, kHebrewBytes, 4);
    SelectObject(recorder, old);
    DeleteObject(font);
    const HMETAFILE wmf = CloseMetaFile(recorder);
    ASSERT_TRUE(wmf);
    EXPECT_EQ(gdi::TakeRightToLeftTextDrawn(), kHebrew) << "recorded";

    TextDC canvas(200, 60);
    PlayMetaFile(canvas.dc(), wmf);
    EXPECT_EQ(gdi::TakeRightToLeftTextDrawn(), kHebrew) << "played";
    const std::vector<uint32_t> played = canvas.Pixels();
    EXPECT_EQ(gdi::RightToLeftCharacters(wmf), kHebrew);

    TextDC direct(200, 60);
    direct.UseFont(hebrew);
    TextOutA(direct.dc(), 0, 0, kHebrewBytes, 4);
    EXPECT_EQ(direct.Pixels(), played);

    const UINT size = GetMetaFileBitsEx(wmf, 0, nullptr);
    std::vector<BYTE> bytes(size);
    GetMetaFileBitsEx(wmf, size, bytes.data());
    const HENHMETAFILE emf = SetWinMetaFileBits(size, bytes.data(), nullptr, nullptr);
    ASSERT_TRUE(emf);
    EXPECT_EQ(gdi::TakeRightToLeftTextDrawn(), kHebrew) << "converted";
    DeleteEnhMetaFile(emf);
    DeleteMetaFile(wmf);
}

} // namespace
