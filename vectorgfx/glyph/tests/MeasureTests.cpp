// GetPolyTextExtentPoint32: the text measured as the font layer's outline metrics give it,
// mirrored measures, and the answers for empty and missing arguments.
#include "GlyphTestDC.h"

#include <pravane/kernel/CodePages.h>

#include <string>
#include <vector>

namespace {

// The font layer's own measure of a text's character codes: the glyph advances of their outlines
// and the cell height.
SIZE OutlineMetricsExtent(const LOGFONTA& font, const std::vector<UINT>& codes)
{
    user::WindowDC screen(nullptr);
    gdi::GdiObject<HFONT> made(CreateFontIndirectA(&font));
    gdi::ScopedSelect selected(screen.Get(), made);
    constexpr MAT2 kIdentity { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
    SIZE extent {};
    for (UINT code : codes) {
        GLYPHMETRICS gm {};
        EXPECT_NE(GetGlyphOutlineA(screen.Get(), code, GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
        extent.cx += gm.gmCellIncX;
    }
    TEXTMETRICA tm {};
    GetTextMetricsA(screen.Get(), &tm);
    extent.cy = MulDiv(-font.lfHeight, tm.tmHeight, tm.tmHeight - tm.tmInternalLeading);
    return extent;
}

// The same for single-byte text.
SIZE OutlineMetricsExtent(const LOGFONTA& font, const std::string& text)
{
    std::vector<UINT> codes;
    for (char c : text)
        codes.push_back(static_cast<BYTE>(c));
    return OutlineMetricsExtent(font, codes);
}

TEST(PolyTextExtent, EqualsTheOutlineMetricsAtOneToOne)
{
    // At 1000 pixels a logical unit is one glyph unit of the screen font: nothing is rounded.
    const LOGFONTA font = TestFont(-1000);
    for (const std::string text : { "H", "Glyph text", "WAVE, AVA" }) {
        SCOPED_TRACE(text);
        SIZE size {};
        ASSERT_TRUE(GetPolyTextExtentPoint32(nullptr, text.c_str(), static_cast<int>(text.size()), &size,
            const_cast<LOGFONTA*>(&font), FALSE, FALSE, nullptr, nullptr));
        const SIZE want = OutlineMetricsExtent(font, text);
        EXPECT_EQ(size.cx, want.cx);
        EXPECT_EQ(size.cy, want.cy);
    }
}

// A lead byte of the page of the font's character set takes its trail byte, whatever the ANSI page;
// a font of the default set reads in the ANSI page.
TEST(PolyTextExtent, PairsBytesInThePageOfTheFontsCharacterSet)
{
    struct Case {
        const char* name;
        BYTE charSet;
        UINT ansiPage;
        std::string text;
        std::vector<UINT> codes;
    };
    const Case cases[] = {
        { "GB2312 under 1252", GB2312_CHARSET, 1252, "\xc4\xe3\xba\xc3\x41", { 0xc4e3, 0xbac3, 'A' } },
        { "Hangul under 1252", HANGUL_CHARSET, 1252, "A\xc7\xd1\xb1\xb9", { 'A', 0xc7d1, 0xb1b9 } },
        { "Greek under 932", GREEK_CHARSET, 932, "\xe1\xe2", { 0xe1, 0xe2 } },
        { "default set under 932", DEFAULT_CHARSET, 932, "\x82\xa0\x41", { 0x82a0, 'A' } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kernel::SetCodePages(c.ansiPage, 437));
        LOGFONTA font = TestFont(-1000);
        font.lfCharSet = c.charSet;
        SIZE size {};
        ASSERT_TRUE(GetPolyTextExtentPoint32(nullptr, c.text.c_str(), static_cast<int>(c.text.size()), &size,
            &font, FALSE, FALSE, nullptr, nullptr));
        EXPECT_EQ(size.cx, OutlineMetricsExtent(font, c.codes).cx);
    }
    kernel::ResetCodePages();
}

TEST(PolyTextExtent, FollowsTheTargetMapping)
{
    // Two logical units a pixel: the text measures twice its pixel size in logical units.
    GlyphDC target(64, 64);
    SetMapMode(target.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(target.dc(), 2, 2, nullptr);
    SetViewportExtEx(target.dc(), 1, 1, nullptr);
    LOGFONTA font = TestFont(-40);
    SIZE size {};
    ASSERT_TRUE(
        GetPolyTextExtentPoint32(target.dc(), "Glyph", 5, &size, &font, FALSE, FALSE, nullptr, nullptr));
    const SIZE pixels = OutlineMetricsExtent(TestFont(-20), "Glyph");
    EXPECT_NEAR(size.cx, 2 * pixels.cx, 5);
    EXPECT_NEAR(size.cy, 2 * pixels.cy, 2);
}

TEST(PolyTextExtent, MirroredMeasuresAreNegativeAndValid)
{
    // Mirrored advances run negative: the walk measures every character and answers success.
    LOGFONTA font = TestFont(-100);
    SIZE plain {};
    ASSERT_TRUE(
        GetPolyTextExtentPoint32(nullptr, "Mirror", 6, &plain, &font, FALSE, FALSE, nullptr, nullptr));
    constexpr struct {
        BOOL x, y;
    } kCases[] = { { TRUE, FALSE }, { FALSE, TRUE }, { TRUE, TRUE } };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << "mirror x " << t.x << " y " << t.y);
        SIZE size {};
        EXPECT_TRUE(GetPolyTextExtentPoint32(nullptr, "Mirror", 6, &size, &font, t.x, t.y, nullptr, nullptr));
        EXPECT_EQ(size.cx, t.x ? -plain.cx : plain.cx);
        EXPECT_EQ(size.cy, t.y ? -plain.cy : plain.cy);
    }
}

TEST(PolyTextExtent, EmptyAndMissingArguments)
{
    LOGFONTA font = TestFont(-20);
    LOGFONTA noHeight = TestFont(0);
    SIZE size { 7, 7 };
    EXPECT_TRUE(GetPolyTextExtentPoint32(nullptr, "", 0, &size, &font, FALSE, FALSE, nullptr, nullptr));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    size = { 7, 7 };
    EXPECT_TRUE(
        GetPolyTextExtentPoint32(nullptr, "abc", 3, &size, &noHeight, FALSE, FALSE, nullptr, nullptr));
    EXPECT_EQ(size.cx, 0);
    EXPECT_FALSE(GetPolyTextExtentPoint32(nullptr, nullptr, 3, &size, &font, FALSE, FALSE, nullptr, nullptr));
    EXPECT_FALSE(GetPolyTextExtentPoint32(nullptr, "abc", 3, &size, nullptr, FALSE, FALSE, nullptr, nullptr));
    EXPECT_FALSE(GetPolyTextExtentPoint32(nullptr, "abc", 3, nullptr, &font, FALSE, FALSE, nullptr, nullptr));
    // Control characters alone measure nothing: written as (0, cell height), answered as a failure.
    EXPECT_FALSE(
        GetPolyTextExtentPoint32(nullptr, "\x01\x02", 2, &size, &font, FALSE, FALSE, nullptr, nullptr));
    EXPECT_EQ(size.cx, 0);
    EXPECT_GT(size.cy, 0);
}

} // namespace
