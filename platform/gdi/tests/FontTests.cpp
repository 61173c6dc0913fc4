// Fonts: the face table, metrics and extents against the fonts' own data, outline metrics,
// stock fonts, spacing and enumeration.
#include "TextTestDC.h"

#include "FaceMap.h"

#include <pravane/kernel/CodePages.h>

#include <freetype/tttables.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads back the name the DC reports for its selected font. The buffer starts zeroed, so a call
// that writes nothing gives an empty string.
std::string FaceOf(HDC dc)
{
    char name[LF_FACESIZE] {};
    GetTextFaceA(dc, LF_FACESIZE, name);
    return name;
}

// One font request with two separate answers, because a substituted face keeps the name it was
// asked for: a request for Arial reports "Arial" while a Liberation Sans file supplies the glyphs.
struct FaceCase {
    const char* face;
    BYTE charSet;
    BYTE pitchAndFamily;
    LONG weight;
    bool italic;
    const char* reported; // GetTextFace
    // Matched as a prefix of the file's base name, so the extension is left out.
    const char* fileStem; // the installed file that draws it
    // Null for rows with a single acceptable file; the test checks it before comparing.
    const char* otherStem = nullptr; // or this one, when the first is not installed
};

// The rows cover case-insensitive lookup ("arial" reports "Arial"), style selection, replaced
// families that keep their names, and requests that the character set or the pitch and family
// decide.
constexpr FaceCase kFaceCases[] = {
    { "Arial", ANSI_CHARSET, 0, FW_NORMAL, false, "Arial", "LiberationSans-Regular" },
    { "arial", ANSI_CHARSET, 0, FW_BOLD, false, "Arial", "LiberationSans-Bold" },
    { "Arial", ANSI_CHARSET, 0, FW_NORMAL, true, "Arial", "LiberationSans-Italic" },
    { "Times New Roman", ANSI_CHARSET, 0, FW_NORMAL, false, "Times New Roman", "LiberationSerif-Regular" },
    { "MS Serif", ANSI_CHARSET, 0, FW_BOLD, true, "MS Serif", "LiberationSerif-BoldItalic" },
    { "Courier New", ANSI_CHARSET, 0, FW_NORMAL, false, "Courier New", "LiberationMono-Regular" },
    { "MS Sans Serif", ANSI_CHARSET, 0, FW_NORMAL, false, "MS Sans Serif", "LiberationSans-Regular" },
    { "Helv", ANSI_CHARSET, 0, FW_NORMAL, false, "Helv", "LiberationSans-Regular" },
    // DejaVu Sans Condensed comes with fonts-dejavu-extra; without it the table's second choice.
    { "Tahoma", ANSI_CHARSET, 0, FW_NORMAL, false, "Tahoma", "DejaVuSansCondensed",
        "LiberationSans-Regular" },
    { "Symbol", SYMBOL_CHARSET, 0, FW_NORMAL, false, "Symbol", "DejaVuSans" },
    { "Wingdings", SYMBOL_CHARSET, 0, FW_NORMAL, false, "Wingdings", "DejaVuSans" },
    // A symbol character set always gets a symbol face.
    { "Arial", SYMBOL_CHARSET, 0, FW_NORMAL, false, "Symbol", "DejaVuSans" },
    // Installed families answer under their own names.
    { "DejaVu Sans Mono", ANSI_CHARSET, 0, FW_NORMAL, false, "DejaVu Sans Mono", "DejaVuSansMono" },
    // No name: the table's face for the pitch and family.
    { "", ANSI_CHARSET, FF_ROMAN, FW_NORMAL, false, "Times New Roman", "LiberationSerif-Regular" },
    { "", ANSI_CHARSET, FIXED_PITCH, FW_NORMAL, false, "Courier New", "LiberationMono-Regular" },
    { "", ANSI_CHARSET, 0, FW_NORMAL, false, "Arial", "LiberationSans-Regular" },
};

// Checks each row by two routes: a font selected into a DC shows the reported name, and a direct
// MapFace call shows the file chosen for the same request.
TEST(FontFaceMap, TableAndFallbacks)
{
    TextDC dc(8, 8);
    for (const FaceCase& t : kFaceCases) {
        SCOPED_TRACE(
            testing::Message() << '"' << t.face << "\" weight " << t.weight << " italic " << t.italic);
        // The height plays no part in the mapping, since the MapFace request below carries none.
        // Character set and pitch are filled in afterwards because the helper is not given them.
        LOGFONTA lf = TextDC::MakeLogFont(t.face, -12, t.weight, t.italic);
        lf.lfCharSet = t.charSet;
        lf.lfPitchAndFamily = t.pitchAndFamily;
        dc.UseFont(lf);
        EXPECT_EQ(FaceOf(dc.dc()), t.reported);
        gdi::FaceChoice choice = gdi::MapFace({ t.face, t.weight, t.italic, t.charSet, t.pitchAndFamily });
        // Keeps what follows the last slash. Without a slash rfind gives npos, and adding 1 wraps
        // to 0, so the whole name is kept.
        const std::string file = choice.file.substr(choice.file.rfind('/') + 1);
        // rfind with position 0 can only match at the start, which makes it a prefix test. The
        // second stem is tried only where the row has one.
        EXPECT_TRUE(file.rfind(t.fileStem, 0) == 0 || (t.otherStem && file.rfind(t.otherStem, 0) == 0))
            << file;
    }
}

// Asks for a face that does not exist, so that only pitch and family can steer the choice. The
// file names are searched for a fragment instead of compared whole, leaving the exact substitute
// open.
TEST(FontFaceMap, UnknownFaceFallsBackByFamily)
{
    gdi::FaceChoice serif
        = gdi::MapFace({ "No Such Face", FW_NORMAL, false, ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN });
    gdi::FaceChoice mono
        = gdi::MapFace({ "No Such Face", FW_NORMAL, false, ANSI_CHARSET, FIXED_PITCH | FF_MODERN });
    EXPECT_NE(serif.file.find("Serif"), std::string::npos) << serif.file;
    EXPECT_NE(mono.file.find("Mono"), std::string::npos) << mono.file;
    // The choice must carry the substitute's name, not echo the request.
    EXPECT_NE(serif.faceName, "No Such Face");
}

// Symbol fonts give ordinary byte values other meanings: 'a' becomes alpha and 0xD6 the square
// root sign, while the digit '1' stays itself. Wingdings has its own table, where 0xFC is a check
// mark.
TEST(FontFaceMap, SymbolEncodingDrawsGreek)
{
    EXPECT_EQ(gdi::SymbolToUnicode(gdi::CharEncoding::Symbol, 'a'), u'\u03B1');
    EXPECT_EQ(gdi::SymbolToUnicode(gdi::CharEncoding::Symbol, 0xD6), u'\u221A');
    EXPECT_EQ(gdi::SymbolToUnicode(gdi::CharEncoding::Symbol, '1'), u'1');
    EXPECT_EQ(gdi::SymbolToUnicode(gdi::CharEncoding::Wingdings, 0xFC), u'\u2713');
}

// The font's own advance of a character at an em size, hinted as FreeType does by default.
int ReferenceAdvance(FT_Face face, int em, char ch)
{
    // A width of 0 tells FreeType to use the height for both directions.
    FT_Set_Pixel_Sizes(face, 0, em);
    // The cast keeps bytes above 0x7F from turning negative and then into huge character codes. A
    // failed load returns -1, which no real advance here should match.
    if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_DEFAULT) != 0)
        return -1;
    // FreeType advances are in 64ths of a pixel, so adding 32 before the shift rounds to nearest:
    // 600 (9.375 pixels) gives 9, and 608 (9.5) gives 10.
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

// Compares what the DC reports with numbers computed straight from the font file that stands
// behind each face, so faces and families must stay in the same order.
TEST(FontMetrics, AdvancesAndExtentsFollowTheFont)
{
    const char* const families[] = { "Liberation Sans", "Liberation Serif" };
    const char* const faces[] = { "Arial", "Times New Roman" };
    // A negative height asks for an em size and a positive one for a whole cell height, so both
    // signs are needed to cover the two conversions.
    const LONG heights[] = { -8, -11, -13, -16, -24, -37, 15, 20, 36 };
    const std::string sample = "The quick brown fox jumps over 13 lazy dogs!";
    TextDC dc(8, 8);
    for (int f = 0; f < 2; ++f) {
        ReferenceFace ref(families[f]);
        ASSERT_TRUE(ref.face()) << families[f];
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ref.face(), FT_SFNT_OS2));
        ASSERT_TRUE(os2);
        // Cell height in font units. It is a double so that the divisions below do not truncate.
        const double cell = os2->usWinAscent + os2->usWinDescent;
        for (LONG height : heights) {
            SCOPED_TRACE(testing::Message() << faces[f] << ' ' << height);
            dc.UseFont(faces[f], height);
            TEXTMETRICA tm {};
            ASSERT_TRUE(GetTextMetricsA(dc.dc(), &tm));
            // Finds the em size in pixels that the request should produce. Height -16 is an em of
            // 16 directly; for a font with 2048 units per em and a 2560-unit cell, height 20 gives
            // 20 * 2048 / 2560 = 16.
            const int em = height < 0
                ? -height
                : static_cast<int>(std::lround(height * ref.face()->units_per_EM / cell));
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
            if (height > 0)
                EXPECT_EQ(tm.tmHeight, height);
            else
                EXPECT_NEAR(tm.tmHeight, -height * cell / ref.face()->units_per_EM, 1.0);
            // Internal leading is the part of the cell beyond the em, so the difference recovers
            // the em, within a pixel of rounding.
            EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, em, 1);
            // TMPF_FIXED_PITCH reads backwards: the bit is set for a variable-pitch font.
            EXPECT_EQ(
                tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_FIXED_PITCH), TMPF_TRUETYPE | TMPF_FIXED_PITCH);

            // 95 entries, one for each character from 0x20 to 0x7E inclusive; a character's width
            // is at index ch - 0x20.
            std::vector<INT> widths(0x7F - 0x20);
            ASSERT_TRUE(GetCharWidth32A(dc.dc(), 0x20, 0x7E, widths.data()));
            int reference = 0;
            for (char ch : sample)
                reference += ReferenceAdvance(ref.face(), em, ch);
            int sum = 0;
            for (int ch = 0x20; ch < 0x7F; ++ch) {
                EXPECT_NEAR(widths[ch - 0x20], ReferenceAdvance(ref.face(), em, static_cast<char>(ch)), 1)
                    << char(ch);
            }
            for (char ch : sample)
                sum += widths[ch - 0x20];
            SIZE size {};
            ASSERT_TRUE(
                GetTextExtentPoint32A(dc.dc(), sample.data(), static_cast<int>(sample.size()), &size));
            EXPECT_EQ(size.cx, sum); // no kerning: the extent is the sum of the widths
            // Each width may differ from the reference by one pixel, so the total may differ by
            // one pixel per character, 44 for this sample.
            EXPECT_LE(std::abs(size.cx - reference), static_cast<int>(sample.size()));
            EXPECT_EQ(size.cy, tm.tmHeight);
        }
    }
}

// Here the pitch bit must be clear, which means fixed pitch. Narrow and wide letters then share
// one advance, which is also the average width.
TEST(FontMetrics, CourierIsFixedPitch)
{
    TextDC dc(8, 8);
    dc.UseFont("Courier New", -13);
    TEXTMETRICA tm {};
    ASSERT_TRUE(GetTextMetricsA(dc.dc(), &tm));
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    // The high four bits hold the family, and the low four the pitch and technology flags.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_MODERN);
    SIZE narrow {}, wide {};
    GetTextExtentPoint32A(dc.dc(), "iiii", 4, &narrow);
    GetTextExtentPoint32A(dc.dc(), "WWWW", 4, &wide);
    EXPECT_EQ(narrow.cx, wide.cx);
    EXPECT_EQ(narrow.cx, 4 * tm.tmAveCharWidth);
}

TEST(FontMetrics, MappingModeScalesHeightsAndExtents)
{
    TextDC dc(8, 8);
    dc.UseFont("Arial", -24);
    SIZE pixels {};
    GetTextExtentPoint32A(dc.dc(), "Scaled text", 11, &pixels);
    // Two logical units to a pixel: the same logical font is half as tall on the device, so its
    // logical extent is about the same and its device advances are those of a 12-pixel font.
    SetMapMode(dc.dc(), MM_ANISOTROPIC);
    // The extents come after the mode change because the fixed mapping modes ignore attempts to
    // set them.
    SetWindowExtEx(dc.dc(), 2, 2, nullptr);
    SetViewportExtEx(dc.dc(), 1, 1, nullptr);
    SIZE logical {};
    GetTextExtentPoint32A(dc.dc(), "Scaled text", 11, &logical);
    TEXTMETRICA tm {};
    GetTextMetricsA(dc.dc(), &tm);
    // One device pixel is two logical units here, so a pixel of rounding on each of the 11
    // characters allows a difference of 22.
    EXPECT_NEAR(logical.cx, pixels.cx, 11 * 2);
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 24, 2);

    TextDC plain(8, 8);
    plain.UseFont("Arial", -12);
    SIZE half {};
    GetTextExtentPoint32A(plain.dc(), "Scaled text", 11, &half);
    // This one is exact: both DCs realize the same 12-pixel font, and the mapping merely doubles
    // its extent.
    EXPECT_EQ(logical.cx, 2 * half.cx);
}

// A DC keeps the font its text calls realized: each font selected after it, and the first one
// again, measures as it does on a DC that never held another.
TEST(FontMetrics, ExtentsFollowEachFontSelectedInTurn)
{
    // Neighbouring entries differ in height, face or weight, and the last repeats the first, so a
    // realized font kept too long would give a wrong extent at some step.
    const LOGFONTA fonts[] = { TextDC::MakeLogFont("Arial", -24), TextDC::MakeLogFont("Arial", -12),
        TextDC::MakeLogFont("Courier New", -12), TextDC::MakeLogFont("Arial", -24, FW_BOLD),
        TextDC::MakeLogFont("Arial", -24) };
    auto extent = [](TextDC& dc) {
        SIZE size {};
        GetTextExtentPoint32A(dc.dc(), "Measured in turn", 16, &size);
        return size.cx;
    };
    TextDC shared(8, 8);
    for (const LOGFONTA& font : fonts) {
        SCOPED_TRACE(testing::Message() << font.lfFaceName << ' ' << font.lfHeight << ' ' << font.lfWeight);
        shared.UseFont(font);
        // A new DC for each font, so the expected extent cannot depend on an earlier selection.
        TextDC fresh(8, 8);
        fresh.UseFont(font);
        EXPECT_EQ(extent(shared), extent(fresh));
    }
}

// A DC found by its handle for one call is not found again once deleted, however recently it
// measured.
TEST(FontMetrics, ADeletedDCMeasuresNothing)
{
    // A bare handle, because the test deletes the DC itself. A new DC already holds a font, so it
    // can measure without selecting one.
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size {};
    // This must succeed first, so that the same call failing below can be put down to the
    // deletion.
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "word", 4, &size));
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "word", 4, &size));
    TEXTMETRICA tm {};
    EXPECT_FALSE(GetTextMetricsA(dc, &tm));
}

TEST(FontMetrics, CharacterExtraAndJustification)
{
    TextDC dc(8, 8);
    dc.UseFont("Arial", -16);
    SIZE base {};
    GetTextExtentPoint32A(dc.dc(), "a b c", 5, &base);
    SetTextCharacterExtra(dc.dc(), 2);
    SIZE spaced {};
    GetTextExtentPoint32A(dc.dc(), "a b c", 5, &spaced);
    // The extra is added after every character, the last included: five characters at 2 each add
    // 10.
    EXPECT_EQ(spaced.cx, base.cx + 5 * 2);
    // Cleared so that the next extent shows justification alone.
    SetTextCharacterExtra(dc.dc(), 0);
    // Shares 7 units between the two spaces. That does not divide evenly, yet the total must still
    // grow by exactly 7.
    SetTextJustification(dc.dc(), 7, 2);
    SIZE justified {};
    GetTextExtentPoint32A(dc.dc(), "a b c", 5, &justified);
    EXPECT_EQ(justified.cx, base.cx + 7);
}

TEST(FontMetrics, FitCountAndPartialExtents)
{
    TextDC dc(8, 8);
    dc.UseFont("Courier New", -10);
    INT width = 0;
    GetCharWidth32A(dc.dc(), 'x', 'x', &width);
    INT fit = -1;
    INT dx[5] {};
    SIZE size {};
    // The limit is one pixel past three characters, so the fourth does not fit. The partial
    // extents are cumulative, and the size covers all five characters whatever the limit.
    ASSERT_TRUE(GetTextExtentExPointA(dc.dc(), "xxxxx", 5, 3 * width + 1, &fit, dx, &size));
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(dx[0], width);
    EXPECT_EQ(dx[2], 3 * width);
    EXPECT_EQ(size.cx, 5 * width);
    // A negative count is refused.
    EXPECT_FALSE(GetTextExtentExPointA(dc.dc(), "x", -1, 10, &fit, dx, &size));
}

// Strings are in the ANSI code page: one character per double-byte pair under 932, and the
// page's own characters under 1252.
TEST(FontMetrics, CodePageCharacters)
{
    TextDC dc(8, 8);
    dc.UseFont("Arial", -20);
    INT eacute = 0;
    // 0xE9 is the same character in code page 1252 and in Unicode, so the FreeType lookup below
    // can use the same number.
    GetCharWidth32A(dc.dc(), 0xE9, 0xE9, &eacute);
    ReferenceFace ref("Liberation Sans");
    ASSERT_TRUE(ref.face());
    FT_Set_Pixel_Sizes(ref.face(), 0, 20);
    FT_Load_Char(ref.face(), 0xE9, FT_LOAD_DEFAULT);
    EXPECT_NEAR(eacute, (ref.face()->glyph->advance.x + 32) >> 6, 1);

    ASSERT_TRUE(kernel::SetCodePages(932, 437));
    SIZE one {}, two {}, mixed {};
    // Counts are in bytes: two bytes make one character here, and four make two.
    GetTextExtentPoint32A(dc.dc(), "\x93\xfa", 2, &one);
    GetTextExtentPoint32A(dc.dc(), "\x93\xfa\x96\x7b", 4, &two);
    INT dx[3] {};
    INT fit = 0;
    // The literal is split because a hex escape takes every hex digit after it, so an 'a' directly
    // after \xfa would join the escape. The count of 3 bytes needs three entries in dx.
    GetTextExtentExPointA(dc.dc(),
        "\x93\xfa"
        "a",
        3, 1000, &fit, dx, &mixed);
    // The code pages are restored before the checks, which only compare stored numbers, so later
    // tests do not run under 932.
    kernel::ResetCodePages();
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(dx[0], one.cx);
    EXPECT_EQ(dx[1], one.cx); // the trail byte shares its character's extent
    EXPECT_GT(dx[2], one.cx);
}

// Sizes from outside (metafile records, documents) may be anything: fonts are realized at most
// at the largest em, and measuring and drawing stay within bounds.
TEST(FontMetrics, ExtremeSizesAreBounded)
{
    // INT_MIN has no positive counterpart in 32 bits, so it cannot simply be negated into an em
    // size. The small heights -1 and 1 carry the extreme escapement and width instead.
    const LONG heights[] = { INT_MIN, -1000000, 1000000, INT_MAX, -1, 1 };
    TextDC dc(64, 64);
    for (LONG height : heights) {
        SCOPED_TRACE(height);
        LOGFONTA lf = TextDC::MakeLogFont("Arial", height);
        lf.lfWidth = height == 1 ? INT_MAX : 0;
        lf.lfEscapement = height == -1 ? INT_MIN : 0;
        dc.UseFont(lf);
        TEXTMETRICA tm {};
        ASSERT_TRUE(GetTextMetricsA(dc.dc(), &tm));
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_LE(tm.tmHeight - tm.tmInternalLeading, 16384);
        SIZE size {};
        ASSERT_TRUE(GetTextExtentPoint32A(dc.dc(), "Wide text", 9, &size));
        EXPECT_GE(size.cx, 0);
        EXPECT_TRUE(TextOutA(dc.dc(), 0, 0, "Wide text", 9));
    }
    // The loop's last font, with its INT_MAX width, is still selected. Extreme spacing on top
    // would overflow a plain 32-bit sum, and a wrapped total could come out negative, hence the
    // check for a positive extent.
    SetTextCharacterExtra(dc.dc(), INT_MAX);
    SetTextJustification(dc.dc(), INT_MAX, 1);
    SIZE size {};
    EXPECT_TRUE(GetTextExtentPoint32A(dc.dc(), "a b c", 5, &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_TRUE(TextOutA(dc.dc(), 0, 0, "a b c", 5));
}

TEST(FontMetrics, AbcWidthsAddUpToTheAdvance)
{
    TextDC dc(8, 8);
    dc.UseFont("Times New Roman", -30, FW_NORMAL, true);
    ABC abc[26] {};
    INT widths[26] {};
    ASSERT_TRUE(GetCharABCWidthsA(dc.dc(), 'a', 'z', abc));
    ASSERT_TRUE(GetCharWidth32A(dc.dc(), 'a', 'z', widths));
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(static_cast<char>('a' + i));
        EXPECT_GT(abc[i].abcB, 0u);
        // A and C are signed and may be negative, while B is unsigned, so B is cast to keep the
        // sum signed: -1 + 9 + 2 gives an advance of 10.
        EXPECT_EQ(abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC, widths[i]);
    }
    EXPECT_LT(abc['f' - 'a'].abcC, 0); // the italic f overhangs its advance
    // A range whose first character lies after its last is refused.
    EXPECT_FALSE(GetCharABCWidthsA(dc.dc(), 'z', 'a', abc));
}

// A family without a bold face is emboldened: it reports the bold weight and grows wider.
TEST(FontMetrics, SyntheticBold)
{
    const char* face = "DejaVu Math TeX Gyre";
    // This family is optional, so the mapper is asked first; any other name coming back means a
    // substitute, which could have a real bold face and would prove nothing here.
    gdi::FaceChoice choice = gdi::MapFace({ face, FW_BOLD, false, ANSI_CHARSET, 0 });
    if (choice.faceName != face)
        GTEST_SKIP() << face << " is not installed";
    TextDC dc(8, 8);
    dc.UseFont(face, -24);
    SIZE regular {};
    GetTextExtentPoint32A(dc.dc(), "abc", 3, &regular);
    dc.UseFont(face, -24, FW_BOLD);
    SIZE bold {};
    GetTextExtentPoint32A(dc.dc(), "abc", 3, &bold);
    TEXTMETRICA tm {};
    GetTextMetricsA(dc.dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // Emboldening adds one pixel to each advance, so three characters grow by 3.
    EXPECT_EQ(bold.cx, regular.cx + 3);
}

TEST(FontMetrics, WidthSetsTheAverageCharacterWidth)
{
    TextDC dc(8, 8);
    LOGFONTA lf = TextDC::MakeLogFont("Arial", -20);
    // A nonzero width stretches the glyphs sideways only: the average width follows it, while the
    // em must stay at 20.
    lf.lfWidth = 20;
    dc.UseFont(lf);
    TEXTMETRICA tm {};
    GetTextMetricsA(dc.dc(), &tm);
    EXPECT_NEAR(tm.tmAveCharWidth, 20, 1);
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 20, 1);
}

TEST(FontObject, GetObjectAndStockFonts)
{
    LOGFONTA lf = TextDC::MakeLogFont("Times New Roman", -13, FW_BOLD);
    // "Times New Roman" takes 15 characters and its terminator sits at index 15, so filling from
    // 16 leaves the name readable but the last byte nonzero. The stored copy must end in a zero,
    // as checked below.
    std::memset(lf.lfFaceName + 16, 'x', LF_FACESIZE - 16); // an unterminated face name
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_TRUE(font);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    // With no buffer the call returns the size needed: five 4-byte fields, eight single bytes and
    // 32 characters of face name make 60.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
    LOGFONTA back {};
    EXPECT_EQ(GetObjectA(font, sizeof back, &back), 60);
    EXPECT_EQ(back.lfHeight, -13);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfFaceName[LF_FACESIZE - 1], '\0');
    DeleteObject(font);
    EXPECT_FALSE(CreateFontIndirectA(nullptr));

    TextDC dc(8, 8);
    EXPECT_EQ(FaceOf(dc.dc()), "System"); // a new DC has the system font
    SelectObject(dc.dc(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(FaceOf(dc.dc()), "MS Shell Dlg");
    LOGFONTA gui {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    EXPECT_EQ(gui.lfHeight, -11);
}

TEST(FontOutlineMetrics, FollowTheFontTables)
{
    ReferenceFace ref("Liberation Sans", "Italic");
    ASSERT_TRUE(ref.face());
    const int upem = ref.face()->units_per_EM;
    TextDC dc(8, 8);
    // With the em as many pixels as it has font units, the scale is 1, so the metrics can be
    // compared exactly with the unscaled tables.
    dc.UseFont("Arial", -upem, FW_NORMAL, true); // one pixel per font unit
    // The first call only asks for the size. It exceeds the structure because the name strings are
    // stored after it.
    const UINT size = GetOutlineTextMetricsA(dc.dc(), 0, nullptr);
    ASSERT_GT(size, sizeof(OUTLINETEXTMETRICA));
    std::vector<BYTE> buffer(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
    ASSERT_EQ(GetOutlineTextMetricsA(dc.dc(), size, otm), size);
    EXPECT_EQ(otm->otmSize, size);
    EXPECT_EQ(otm->otmEMSquare, static_cast<UINT>(upem));
    const FT_BBox& box = ref.face()->bbox;
    EXPECT_EQ(otm->otmrcFontBox.left, box.xMin);
    // Font units grow upward, so the top of the box is yMax and the bottom yMin.
    EXPECT_EQ(otm->otmrcFontBox.top, box.yMax);
    EXPECT_EQ(otm->otmrcFontBox.right, box.xMax);
    EXPECT_EQ(otm->otmrcFontBox.bottom, box.yMin);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ref.face(), FT_SFNT_OS2));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ref.face(), FT_SFNT_POST));
    EXPECT_EQ(std::memcmp(&otm->otmPanoseNumber, os2->panose, 10), 0);
    // The font stores the angle as 16.16 fixed-point degrees and the metrics use tenths of a
    // degree: -786432 is -12 degrees, which becomes -120. A font leaning right has a negative
    // angle.
    EXPECT_EQ(otm->otmItalicAngle, std::lround(post->italicAngle / 65536.0 * 10));
    EXPECT_LT(otm->otmItalicAngle, 0);
    EXPECT_NE(otm->otmsCharSlopeRun, 0);
    // The name members are typed as pointers but hold byte offsets from the start of the buffer,
    // so they must be added to it before reading.
    EXPECT_STREQ(
        reinterpret_cast<const char*>(buffer.data()) + reinterpret_cast<uintptr_t>(otm->otmpFaceName),
        "Arial");
    EXPECT_STREQ(
        reinterpret_cast<const char*>(buffer.data()) + reinterpret_cast<uintptr_t>(otm->otmpFullName),
        "Arial Italic");
    // A short buffer takes what fits.
    std::vector<BYTE> small(sizeof(UINT) + 8);
    EXPECT_EQ(GetOutlineTextMetricsA(dc.dc(), static_cast<UINT>(small.size()),
                  reinterpret_cast<OUTLINETEXTMETRICA*>(small.data())),
        small.size());
}

// Carries results out of the enumeration callback. The three lists grow together, one entry per
// call. The default stopAfter of -1 never equals a list size, so enumeration runs to its end.
struct EnumLog {
    std::vector<std::string> faces;
    std::vector<std::string> fullNames;
    std::vector<DWORD> types;
    int stopAfter = -1;
};

// Recovers its log from lParam, so the EnumLog must outlive the enumeration. Returning 0 stops it:
// with stopAfter at 2 the first call returns 1 and the second 0.
int CALLBACK Collect(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM lParam)
{
    auto* log = reinterpret_cast<EnumLog*>(lParam);
    log->faces.push_back(lf->lfFaceName);
    // The LOGFONTA passed in is the first member of an ENUMLOGFONTA, so the cast reaches the full
    // name stored after it.
    log->fullNames.push_back(
        reinterpret_cast<const char*>(reinterpret_cast<const ENUMLOGFONTA*>(lf)->elfFullName));
    log->types.push_back(type);
    return static_cast<int>(log->faces.size()) != log->stopAfter;
}

TEST(FontEnum, FamiliesAndStyles)
{
    TextDC dc(8, 8);
    EnumLog all;
    // The result is the callback's last return value, so 1 means that nothing stopped the
    // enumeration.
    EXPECT_EQ(EnumFontFamiliesA(dc.dc(), nullptr, Collect, reinterpret_cast<LPARAM>(&all)), 1);
    auto has = [&](const char* name) {
        return std::find(all.faces.begin(), all.faces.end(), name) != all.faces.end();
    };
    EXPECT_TRUE(has("Arial"));
    EXPECT_TRUE(has("Times New Roman"));
    EXPECT_TRUE(has("DejaVu Sans"));
    for (DWORD type : all.types)
        EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));

    EnumLog arial;
    // Naming a family lists its styles instead of all families. The lower-case request still
    // matches, and the order of the four styles is part of the check.
    EnumFontFamiliesA(dc.dc(), "arial", Collect, reinterpret_cast<LPARAM>(&arial));
    EXPECT_EQ(arial.fullNames,
        (std::vector<std::string> { "Arial", "Arial Bold", "Arial Italic", "Arial Bold Italic" }));

    EnumLog stopped;
    stopped.stopAfter = 2;
    // The 0 that stopped the enumeration is passed back as the result, and no third call follows.
    EXPECT_EQ(EnumFontFamiliesA(dc.dc(), nullptr, Collect, reinterpret_cast<LPARAM>(&stopped)), 0);
    EXPECT_EQ(stopped.faces.size(), 2u);

    LOGFONTA symbols {};
    symbols.lfCharSet = SYMBOL_CHARSET;
    EnumLog symbolFaces;
    // The character set filters the list, leaving just the two symbol faces, in this order.
    EnumFontFamiliesExA(dc.dc(), &symbols, Collect, reinterpret_cast<LPARAM>(&symbolFaces), 0);
    EXPECT_EQ(symbolFaces.faces, (std::vector<std::string> { "Symbol", "Wingdings" }));

    EnumLog none;
    // With no match the callback never runs, and the result is still 1.
    EXPECT_EQ(EnumFontFamiliesA(dc.dc(), "No Such Face", Collect, reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_TRUE(none.faces.empty());
}

} // namespace
