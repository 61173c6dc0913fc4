// Text output: DrawText's line layout and drawing, ExtTextOut's opaque box and clipping, text
// alignment and the current position, turned text, and a golden picture of text samples.
#include "TextTestDC.h"

#include "DrawTextLayout.h"

#include <platform/GdiSurface.h>

#include <pravane/gdi/Rects.h>

#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// A fixed-advance measure: every byte is ten units wide.
gdi::DrawTextMeasure FixedMeasure()
{
    gdi::DrawTextMeasure m;
    m.width = [](std::string_view s) { return static_cast<int>(s.size()) * 10; };
    m.isLeadByte = [](BYTE) { return false; };
    m.tabWidth = 40;
    return m;
}

struct LayoutCase {
    const char* text;
    UINT format;
    int width;
    std::vector<std::string> lines;
    int underlineLine = -1; // the line holding the mnemonic, and its byte
    int underline = -1;
};

const LayoutCase kLayoutCases[] = {
    { "one two three", DT_WORDBREAK, 75, { "one two", "three" } },
    { "one two three", DT_WORDBREAK, 130, { "one two three" } },
    { "one  two", DT_WORDBREAK, 40, { "one", "two" } }, // the spaces at a break go
    { "unbreakable word", DT_WORDBREAK, 50, { "unbreakable", "word" } }, // a long word stands alone
    { "one two three", 0, 50, { "one two three" } },
    { "a\r\nb\nc\rd", 0, 100, { "a", "b", "c", "d" } },
    { "a\n\nb\n", 0, 100, { "a", "", "b" } },
    { "a\nb", DT_SINGLELINE, 100, { "a\nb" } },
    { "&File", 0, 100, { "File" }, 0, 0 },
    { "Save &As", 0, 100, { "Save As" }, 0, 5 },
    { "a&&b", 0, 100, { "a&b" } },
    { "a&", 0, 100, { "a" } },
    { "&File", DT_NOPREFIX, 100, { "&File" } },
    { "the &end of it", DT_WORDBREAK, 60, { "the", "end of", "it" }, 1, 0 },
    { "abcdefghij", DT_END_ELLIPSIS, 60, { "abc..." } },
    { "abcdefghij", DT_END_ELLIPSIS, 100, { "abcdefghij" } },
    { "abcd", DT_END_ELLIPSIS, 20, { "..." } },
    { "ab&cdefgh", DT_END_ELLIPSIS, 60, { "abc..." }, 0, 2 },
    { "abcd&efgh", DT_END_ELLIPSIS, 60, { "abc..." } },
};

TEST(TextDrawTextLayout, Table)
{
    const gdi::DrawTextMeasure measure = FixedMeasure();
    for (const LayoutCase& t : kLayoutCases) {
        SCOPED_TRACE(testing::Message() << '"' << t.text << "\" format " << t.format << " width " << t.width);
        std::vector<gdi::DrawTextLine> lines = gdi::LayoutDrawText(t.text, t.format, t.width, measure);
        std::vector<std::string> texts;
        for (const auto& line : lines)
            texts.push_back(line.text);
        EXPECT_EQ(texts, t.lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].width, static_cast<int>(lines[i].text.size()) * 10);
            EXPECT_EQ(lines[i].underline, static_cast<int>(i) == t.underlineLine ? t.underline : -1)
                << "line " << i;
        }
    }
}

TEST(TextDrawTextLayout, TabsExpandToStops)
{
    const gdi::DrawTextMeasure measure = FixedMeasure();
    std::vector<std::pair<std::string, int>> pieces;
    int width = gdi::ForEachTextSegment("ab\tc\t\td", DT_EXPANDTABS, measure,
        [&](std::string_view s, int x) { pieces.emplace_back(std::string(s), x); });
    EXPECT_EQ(pieces, (std::vector<std::pair<std::string, int>> { { "ab", 0 }, { "c", 40 }, { "d", 120 } }));
    EXPECT_EQ(width, 130);
    EXPECT_EQ(gdi::ForEachTextSegment("ab\tc", 0, measure, [](std::string_view, int) {}), 40);
}

class TextOutput : public testing::Test {
protected:
    TextOutput()
        : dc(200, 80)
    {
        dc.UseFont("Arial", -20);
        GetTextMetricsA(dc.dc(), &tm);
    }
    SIZE Extent(const char* s)
    {
        SIZE size {};
        GetTextExtentPoint32A(dc.dc(), s, static_cast<int>(strlen(s)), &size);
        return size;
    }
    TextDC dc;
    TEXTMETRICA tm {};
};

TEST_F(TextOutput, DrawTextCalcRect)
{
    const SIZE one = Extent("Hello world");
    RECT rc { 10, 5, 300, 5 };
    EXPECT_EQ(DrawTextA(dc.dc(), "Hello world", -1, &rc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(rc.right, 10 + one.cx);
    EXPECT_EQ(rc.bottom, 5 + tm.tmHeight);

    const SIZE wide = Extent("Hello");
    rc = { 0, 0, wide.cx + 5, 0 };
    EXPECT_EQ(DrawTextA(dc.dc(), "Hello world", -1, &rc, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    EXPECT_EQ(rc.bottom, 2 * tm.tmHeight);
    EXPECT_EQ(rc.right, std::max(wide.cx, Extent("world").cx));
    EXPECT_EQ(dc.InkBox(), (RECT { 0, 0, 0, 0 })); // measuring draws nothing
}

TEST_F(TextOutput, DrawTextPlacesAndClips)
{
    SetBkMode(dc.dc(), OPAQUE);
    SetBkColor(dc.dc(), RGB(0, 0, 255));
    const SIZE size = Extent("Mid");
    RECT rc { 20, 10, 180, 70 };
    const int offset = DrawTextA(dc.dc(), "Mid", 3, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const LONG top = 10 + (60 - tm.tmHeight) / 2;
    EXPECT_EQ(offset, top - 10 + tm.tmHeight);
    // The opaque cell box shows where the line went.
    EXPECT_EQ(dc.InkBox(),
        (RECT { 20 + (160 - size.cx) / 2, top, 20 + (160 - size.cx) / 2 + size.cx, top + tm.tmHeight }));

    dc.Clear();
    rc = { 30, 20, 50, 30 };
    DrawTextA(dc.dc(), "Clipped text", -1, &rc, DT_SINGLELINE);
    EXPECT_EQ(dc.InkBox(), rc);
    dc.Clear();
    DrawTextA(dc.dc(), "Clipped text", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(dc.InkBox().right, rc.right);
}

TEST_F(TextOutput, DrawTextUnderlinesTheMnemonic)
{
    SetTextColor(dc.dc(), RGB(0, 0, 0));
    RECT rc { 0, 0, 200, 80 };
    DrawTextA(dc.dc(), "&Wide", -1, &rc, DT_SINGLELINE);
    const LONG y = tm.tmAscent + 1;
    const SIZE w = Extent("W");
    for (LONG x = 1; x < w.cx - 1; ++x)
        EXPECT_EQ(dc.Pixel(x, y), 0u) << x;
    EXPECT_EQ(dc.Pixel(w.cx + 2, y), 0xFFFFFFu);
}

TEST_F(TextOutput, OpaqueRectAndClipping)
{
    SetBkColor(dc.dc(), RGB(255, 0, 0));
    SetBkMode(dc.dc(), TRANSPARENT);
    RECT box { 10, 10, 60, 30 };
    ASSERT_TRUE(ExtTextOutA(dc.dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));
    EXPECT_EQ(dc.InkBox(0xFFFFFF), box);
    EXPECT_EQ(dc.Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(dc.Pixel(59, 29), 0xFF0000u);

    dc.Clear();
    ASSERT_TRUE(ExtTextOutA(dc.dc(), 0, 0, ETO_CLIPPED, &box, "WWWWWWWW", 8, nullptr));
    RECT ink = dc.InkBox();
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.right, box.right);
    EXPECT_LE(ink.bottom, box.bottom);
    EXPECT_FALSE(ink.left == ink.right);

    EXPECT_FALSE(ExtTextOutA(dc.dc(), 0, 0, 0, nullptr, nullptr, 3, nullptr));
    EXPECT_FALSE(TextOutA(dc.dc(), 0, 0, "x", -1));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
}

TEST_F(TextOutput, SpacingArrayPlacesCharacters)
{
    SetBkMode(dc.dc(), OPAQUE);
    SetBkColor(dc.dc(), RGB(0, 255, 0));
    const INT dx[] = { 30, 30, 30 };
    ExtTextOutA(dc.dc(), 5, 5, 0, nullptr, "iii", 3, dx);
    EXPECT_EQ(dc.InkBox(), (RECT { 5, 5, 95, 5 + tm.tmHeight }));
}

struct AlignCase {
    UINT align;
    int left, top; // where the cell box starts, relative to the reference point, in units below
};

TEST_F(TextOutput, AlignmentTable)
{
    SetBkMode(dc.dc(), OPAQUE);
    SetBkColor(dc.dc(), RGB(0, 0, 255));
    const SIZE size = Extent("Align");
    const LONG x = 100, y = 40;
    const struct {
        UINT align;
        LONG left, top;
    } cases[] = {
        { TA_LEFT | TA_TOP, x, y },
        { TA_RIGHT | TA_TOP, x - size.cx, y },
        { TA_CENTER | TA_TOP, x - size.cx / 2, y },
        { TA_LEFT | TA_BOTTOM, x, y - tm.tmHeight },
        { TA_LEFT | TA_BASELINE, x, y - tm.tmAscent },
        { TA_CENTER | TA_BASELINE, x - size.cx / 2, y - tm.tmAscent },
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << "align " << t.align);
        dc.Clear();
        SetTextAlign(dc.dc(), t.align);
        TextOutA(dc.dc(), x, y, "Align", 5);
        RECT want { t.left, t.top, t.left + size.cx, t.top + tm.tmHeight };
        RECT ink = dc.InkBox();
        EXPECT_NEAR(ink.left, want.left, 1);
        EXPECT_EQ(gdi::Width(ink), size.cx);
        EXPECT_EQ(ink.top, want.top);
        EXPECT_EQ(ink.bottom, want.bottom);
    }
}

TEST_F(TextOutput, UpdateCurrentPosition)
{
    const SIZE ab = Extent("ab");
    SetTextAlign(dc.dc(), TA_UPDATECP);
    MoveToEx(dc.dc(), 10, 20, nullptr);
    TextOutA(dc.dc(), 500, 500, "ab", 2); // x and y are ignored
    TextOutA(dc.dc(), 500, 500, "ab", 2);
    POINT pt {};
    GetCurrentPositionEx(dc.dc(), &pt);
    EXPECT_EQ(pt.x, 10 + 2 * ab.cx);
    EXPECT_EQ(pt.y, 20);
    EXPECT_EQ(dc.InkBox().left >= 10 && dc.InkBox().right <= 10 + 2 * ab.cx + 2, true);

    SetTextAlign(dc.dc(), TA_UPDATECP | TA_RIGHT);
    TextOutA(dc.dc(), 0, 0, "ab", 2);
    GetCurrentPositionEx(dc.dc(), &pt);
    EXPECT_EQ(pt.x, 10 + ab.cx);
}

TEST_F(TextOutput, EscapementTurnsTheBaseline)
{
    LOGFONTA lf = TextDC::MakeLogFont("Arial", -20);
    lf.lfEscapement = 900; // upwards
    dc.UseFont(lf);
    SetBkMode(dc.dc(), OPAQUE);
    SetBkColor(dc.dc(), RGB(0, 0, 255));
    SIZE size {};
    GetTextExtentPoint32A(dc.dc(), "Up", 2, &size); // along the baseline, whatever the angle
    TextOutA(dc.dc(), 50, 70, "Up", 2);
    RECT ink = dc.InkBox();
    // The cell box now lies to the right of x = 50 (the ascent side) and above y = 70.
    EXPECT_NEAR(ink.left, 50, 1);
    EXPECT_NEAR(ink.right, 50 + size.cy, 1);
    EXPECT_NEAR(ink.bottom, 70, 1);
    EXPECT_NEAR(ink.top, 70 - size.cx, 1);
}

// Black text on white as FreeType's coverage gives it: each character's outline rendered alone
// at its pen position on the baseline (pens `advances` apart), coverages of overlapping glyphs
// added, white less the sum.
std::vector<uint32_t> ReferenceText(FT_Face face, int em, std::string_view text,
    const std::vector<int>& advances, POINT pen, int width, int height)
{
    std::vector<int> coverage(static_cast<size_t>(width) * height, 0);
    FT_Set_Pixel_Sizes(face, 0, em);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        EXPECT_EQ(
            FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT), 0);
        FT_Outline& outline = face->glyph->outline;
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        const FT_Pos x0 = box.xMin >> 6, y0 = box.yMin >> 6, x1 = (box.xMax + 63) >> 6,
                     y1 = (box.yMax + 63) >> 6;
        std::vector<uint8_t> pixels(static_cast<size_t>((x1 - x0) * (y1 - y0)), 0);
        FT_Bitmap bitmap {};
        bitmap.rows = static_cast<unsigned>(y1 - y0);
        bitmap.width = static_cast<unsigned>(x1 - x0);
        bitmap.pitch = static_cast<int>(x1 - x0);
        bitmap.buffer = pixels.data();
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        bitmap.num_grays = 256;
        FT_Outline_Translate(&outline, -x0 * 64, -y0 * 64);
        if (outline.n_points > 0) {
            EXPECT_EQ(FT_Outline_Get_Bitmap(face->glyph->library, &outline, &bitmap), 0);
        }
        for (FT_Pos row = 0; row < y1 - y0; ++row) {
            for (FT_Pos col = 0; col < x1 - x0; ++col) {
                const FT_Pos x = pen.x + x0 + col, y = pen.y - y1 + row;
                if (x >= 0 && x < width && y >= 0 && y < height)
                    coverage[static_cast<size_t>(y * width + x)]
                        += pixels[static_cast<size_t>(row * (x1 - x0) + col)];
            }
        }
        pen.x += advances[i];
    }
    std::vector<uint32_t> picture(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i)
        picture[i] = 0x010101u * static_cast<uint32_t>(255 - std::min(255, coverage[i]));
    return picture;
}

// Glyphs of upright text are rendered once and kept. Each lands exactly as FreeType renders its
// outline at the pen, when first drawn, when drawn again from the cache, and after the cache has
// made room for other glyphs; glyphs too large to keep are drawn from their outlines.
TEST_F(TextOutput, GlyphsHaveFreeTypesCoverage)
{
    ReferenceFace ref("Liberation Sans");
    ASSERT_NE(ref.face(), nullptr);
    SetBkMode(dc.dc(), TRANSPARENT);
    SetTextAlign(dc.dc(), TA_BASELINE);
    // Draws the text, with the given advances when there are any (so that glyphs overlap), within
    // the clip rectangle when there is one.
    const auto check = [&](int em, std::string_view text, POINT pen, std::vector<INT> dx = {},
                           std::optional<RECT> clip = std::nullopt) {
        SCOPED_TRACE(testing::Message() << em << " px \"" << text << "\" at " << pen.x << ',' << pen.y);
        dc.UseFont("Arial", -em);
        dc.Clear();
        ExtTextOutA(dc.dc(), pen.x, pen.y, clip ? ETO_CLIPPED : 0, clip ? &*clip : nullptr, text.data(),
            static_cast<UINT>(text.size()), dx.empty() ? nullptr : dx.data());
        for (size_t i = dx.size(); i < text.size(); ++i) {
            INT width = 0;
            GetCharWidth32A(dc.dc(), static_cast<BYTE>(text[i]), static_cast<BYTE>(text[i]), &width);
            dx.push_back(width);
        }
        std::vector<uint32_t> want = ReferenceText(ref.face(), em, text, dx, pen, dc.Width(), dc.Height());
        for (int y = 0; clip && y < dc.Height(); ++y) {
            for (int x = 0; x < dc.Width(); ++x) {
                if (!gdi::Contains(*clip, { x, y }))
                    want[static_cast<size_t>(y * dc.Width() + x)] = 0xFFFFFF;
            }
        }
        int differing = 0;
        for (int y = 0; y < dc.Height(); ++y) {
            for (int x = 0; x < dc.Width(); ++x)
                differing += dc.Pixel(x, y) != want[static_cast<size_t>(y * dc.Width() + x)];
        }
        EXPECT_EQ(differing, 0);
    };
    check(23, "gAVi", { 10, 40 });
    check(23, "gAVi", { 77, 61 }); // from the cache now
    check(23, "WWoW", { 20, 50 }, { 6, 5, 4, 0 }); // overlapping glyphs add up
    check(23, "WiW", { 20, 50 }, { 40, -36, 0 }); // the last reaches back over the first
    check(23, "fjord AVAV", { -9, 30 }, {}, RECT { 3, 14, 71, 27 }); // cut by the clip and the edge
    // Fill the cache past its budget with large glyphs, which pushes the small ones out.
    LOGFONTA large = TextDC::MakeLogFont("Arial", -200);
    for (LONG em = 150; em <= 250; em += 10) {
        large.lfHeight = -em;
        dc.UseFont(large);
        for (char c = '!'; c <= '~'; ++c)
            TextOutA(dc.dc(), 0, 0, &c, 1);
    }
    check(23, "gAVi", { 10, 40 });
    check(400, "W", { -60, 200 }); // too large to keep
}

// Paints the text samples: faces, sizes, styles, decorations, turned text and DrawText.
void PaintSampler(HDC dc)
{
    struct Sample {
        const char* face;
        LONG height;
        LONG weight;
        bool italic, underline, strike;
        const char* text;
    };
    const Sample samples[] = {
        { "Arial", -12, FW_NORMAL, false, false, false, "Arial 12: The quick brown fox" },
        { "Arial", -18, FW_BOLD, false, false, false, "Arial Bold 18" },
        { "Times New Roman", -16, FW_NORMAL, true, false, false, "Times Italic 16" },
        { "Courier New", -14, FW_NORMAL, false, true, false, "Courier underlined" },
        { "MS Sans Serif", -11, FW_NORMAL, false, false, true, "MS Sans Serif struck out" },
        { "Symbol", -16, FW_NORMAL, false, false, false, "abgdp \xA5 \xD6" },
    };
    LONG y = 4;
    for (const Sample& s : samples) {
        LOGFONTA lf = TextDC::MakeLogFont(s.face, s.height, s.weight, s.italic);
        lf.lfUnderline = s.underline;
        lf.lfStrikeOut = s.strike;
        if (std::string(s.face) == "Symbol")
            lf.lfCharSet = SYMBOL_CHARSET;
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        TextOutA(dc, 6, y, s.text, static_cast<int>(strlen(s.text)));
        TEXTMETRICA tm {};
        GetTextMetricsA(dc, &tm);
        y += tm.tmHeight + 2;
        SelectObject(dc, old);
        DeleteObject(font);
    }
    LOGFONTA turned = TextDC::MakeLogFont("Arial", -14);
    turned.lfEscapement = 900;
    HFONT up = CreateFontIndirectA(&turned);
    turned.lfEscapement = 450;
    HFONT slanted = CreateFontIndirectA(&turned);
    HGDIOBJ old = SelectObject(dc, up);
    SetTextColor(dc, RGB(160, 0, 0));
    TextOutA(dc, 260, 150, "Upwards", 7);
    SelectObject(dc, slanted);
    TextOutA(dc, 290, 150, "At 45 degrees", 13);
    SelectObject(dc, old);
    DeleteObject(up);
    DeleteObject(slanted);

    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 64, 128));
    SetBkMode(dc, OPAQUE);
    RECT box { 6, 160, 250, 220 };
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    DrawTextA(dc, "DrawText centres &wrapped words in a box", -1, &box, DT_CENTER | DT_WORDBREAK);
}

// Golden pictures are compared per pixel: anti-aliased edges may move a little between FreeType
// versions, so a pixel counts as different past 64 levels in a channel, and 1% may differ.
TEST(TextGolden, Sampler)
{
    TextDC dc(400, 230);
    PaintSampler(dc.dc());
    const std::string actual = std::string(GDI_OUTPUT_DIR) + "/text-sampler.png";
    ASSERT_TRUE(gdi::WriteDCPng(dc.dc(), actual));
    gdi::Surface golden;
    ASSERT_TRUE(gdi::ReadPng(std::string(GDI_GOLDEN_DIR) + "/text-sampler.png", golden))
        << "no golden picture; the actual one is " << actual;
    ASSERT_EQ(golden.Width(), dc.Width());
    ASSERT_EQ(golden.Height(), dc.Height());
    int differing = 0;
    for (int y = 0; y < dc.Height(); ++y) {
        for (int x = 0; x < dc.Width(); ++x) {
            const uint32_t a = dc.Pixel(x, y), b = golden.At(x, y) & 0xFFFFFF;
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF))
                    > 64) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_LE(differing, dc.Width() * dc.Height() / 100) << "see " << actual;
}

} // namespace
