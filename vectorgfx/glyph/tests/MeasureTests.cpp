// GetPolyTextExtentPoint32: the text measured as the font layer's outline metrics give it,
// mirrored measures, and the answers for empty and missing arguments.
#include "GlyphTestDC.h"

#include <string>

namespace {

// The font layer's own measure of a text: the glyph advances of its outlines and the cell height.
SIZE OutlineMetricsExtent(const LOGFONTA& font, const std::string& text)
{
    user::WindowDC screen(nullptr);
    gdi::GdiObject<HFONT> made(CreateFontIndirectA(&font));
    gdi::ScopedSelect selected(screen.Get(), made);
    constexpr MAT2 kIdentity { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
    SIZE extent {};
    for (char c : text) {
        GLYPHMETRICS gm {};
        EXPECT_NE(
            GetGlyphOutlineA(screen.Get(), static_cast<BYTE>(c), GGO_METRICS, &gm, 0, nullptr, &kIdentity),
            GDI_ERROR);
        extent.cx += gm.gmCellIncX;
    }
    TEXTMETRICA tm {};
    GetTextMetricsA(screen.Get(), &tm);
    extent.cy = MulDiv(-font.lfHeight, tm.tmHeight, tm.tmHeight - tm.tmInternalLeading);
    return extent;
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
