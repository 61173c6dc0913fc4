// Paths of enhanced metafiles beyond lines and curves: ellipses, rounded rectangles, arcs,
// chords, pies and text go into the path instead of drawing, and WIDENPATH makes the path the
// outline of what the pen would paint.
#include "EmfBuilder.h"
#include "MetafileDrawCases.h"

#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using metafile_cases::Canvas;
using metafile_cases::kSide;
using namespace emf_builder;

constexpr COLORREF kFill = RGB(0, 90, 200);

// Plays `bytes` onto a white canvas and answers its pixels.
std::vector<uint32_t> Played(const std::vector<uint8_t>& bytes)
{
    HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    EXPECT_TRUE(hemf);
    Canvas canvas;
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, nullptr));
    DeleteEnhMetaFile(hemf);
    return canvas.Pixels();
}

// A metafile that selects a solid brush, builds a path from `figure`'s records and ends it with
// `use` (ABORTPATH: nothing is drawn at all).
std::vector<uint8_t> PathMetafile(const std::function<void(EmfBuilder&)>& figure, uint32_t use)
{
    EmfBuilder b(4);
    b.Ints(EMR_CREATEBRUSHINDIRECT, { 1, BS_SOLID, static_cast<int32_t>(kFill), 0 })
        .Ints(EMR_SELECTOBJECT, { 1 })
        .Ints(EMR_BEGINPATH, {});
    figure(b);
    b.Ints(EMR_ENDPATH, {}).Ints(use, { 0, 0, 0, 0 });
    return b.Finish();
}

int CountOf(const std::vector<uint32_t>& pixels, uint32_t colour)
{
    return static_cast<int>(
        std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == colour; }));
}

constexpr uint32_t kFillPixel = 0x005AC8; // kFill as 0x00RRGGBB

// Each figure fills, as a path, about the area it fills when drawn without a pen, within the same
// box; built and abandoned, it draws nothing.
TEST(EmfPath, BoxFiguresGoIntoThePath)
{
    const struct {
        const char* name;
        uint32_t type;
        std::vector<int32_t> fields;
        void (*direct)(HDC);
    } cases[] = {
        { "ellipse", EMR_ELLIPSE, { 6, 10, 58, 50 }, [](HDC dc) { Ellipse(dc, 6, 10, 58, 50); } },
        { "rounded rectangle", EMR_ROUNDRECT, { 6, 10, 58, 50, 24, 16 },
            [](HDC dc) { RoundRect(dc, 6, 10, 58, 50, 24, 16); } },
        { "chord", EMR_CHORD, { 6, 6, 58, 58, 58, 20, 6, 50 },
            [](HDC dc) { Chord(dc, 6, 6, 58, 58, 58, 20, 6, 50); } },
        { "pie", EMR_PIE, { 6, 6, 58, 58, 58, 32, 32, 6 },
            [](HDC dc) { Pie(dc, 6, 6, 58, 58, 58, 32, 32, 6); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> params;
        for (int32_t v : c.fields)
            EmfBuilder::Put(params, static_cast<uint32_t>(v));
        const auto add = [&](EmfBuilder& b) { b.Raw(c.type, params); };
        EXPECT_EQ(CountOf(Played(PathMetafile(add, EMR_ABORTPATH)), 0xFFFFFF), kSide * kSide);

        const std::vector<uint32_t> filled = Played(PathMetafile(add, EMR_FILLPATH));
        Canvas direct;
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(kFill));
        gdi::ScopedSelect selectBrush(direct.dc(), brush.Get());
        gdi::ScopedSelect noPen(direct.dc(), GetStockObject(NULL_PEN));
        c.direct(direct.dc());
        const int expected = CountOf(direct.Pixels(), kFillPixel);
        EXPECT_NEAR(CountOf(filled, kFillPixel), expected, expected / 12);
        EXPECT_EQ(CountOf(filled, kFillPixel) + CountOf(filled, 0xFFFFFF), kSide * kSide);
    }
}

// Text in a path adds its glyphs' outlines: filled, they cover the pixels the text itself inks.
TEST(EmfPath, TextGoesIntoThePathAsItsOutlines)
{
    const auto text = [](EmfBuilder& b) {
        b.Raw(EMR_EXTCREATEFONTINDIRECTW, FontRecord(-40))
            .Ints(EMR_SELECTOBJECT, { 3 })
            .Ints(EMR_SETBKMODE, { TRANSPARENT });
    };
    EmfBuilder direct(4);
    text(direct);
    direct.Ints(EMR_SETTEXTCOLOR, { static_cast<int32_t>(kFill) }).Raw(EMR_EXTTEXTOUTW, TextRecord(6, 8));
    const std::vector<uint32_t> inked = Played(direct.Finish());

    const std::vector<uint32_t> abandoned = Played(PathMetafile(
        [&](EmfBuilder& b) {
            text(b);
            b.Raw(EMR_EXTTEXTOUTW, TextRecord(6, 8));
        },
        EMR_ABORTPATH));
    EXPECT_EQ(CountOf(abandoned, 0xFFFFFF), kSide * kSide);
    const std::vector<uint32_t> filled = Played(PathMetafile(
        [&](EmfBuilder& b) {
            text(b);
            b.Raw(EMR_EXTTEXTOUTW, TextRecord(6, 8));
        },
        EMR_FILLPATH));
    // Anti-aliased pixels of the drawn text count as ink when at least half covered.
    int both = 0, either = 0;
    for (size_t i = 0; i < filled.size(); ++i) {
        const bool ink = ((inked[i] >> 16) & 0xFF) < 0x80; // red falls from 255 to 0 under the ink
        const bool fill = (filled[i] & 0xFFFFFF) == kFillPixel;
        both += ink && fill;
        either += ink || fill;
    }
    ASSERT_GT(either, 200);
    EXPECT_GT(both * 10, either * 8);
}

// Widened, a line's path is the band its pen paints: filled with a brush of the pen's colour it
// gives the pixels of the line. A pen of one pixel leaves the path as it was.
TEST(EmfPath, WideningMakesThePathThePensOutline)
{
    const auto line = [](EmfBuilder& b) {
        b.Ints(EMR_MOVETOEX, { 8, 12 }).Ints(EMR_LINETO, { 54, 40 }).Ints(EMR_LINETO, { 10, 52 });
    };
    for (const int width : { 1, 7 }) {
        SCOPED_TRACE(width);
        EmfBuilder b(4);
        b.Ints(EMR_CREATEBRUSHINDIRECT, { 1, BS_SOLID, static_cast<int32_t>(kFill), 0 })
            .Ints(EMR_SELECTOBJECT, { 1 })
            .Ints(EMR_CREATEPEN, { 2, PS_SOLID, width, 0, static_cast<int32_t>(RGB(200, 0, 0)) })
            .Ints(EMR_SELECTOBJECT, { 2 })
            .Ints(EMR_BEGINPATH, {});
        line(b);
        b.Ints(EMR_ENDPATH, {}).Ints(EMR_WIDENPATH, {}).Ints(EMR_FILLPATH, { 0, 0, 0, 0 });
        const std::vector<uint32_t> widened = Played(b.Finish());

        Canvas direct;
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(kFill));
        gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, kFill));
        gdi::ScopedSelect selectBrush(direct.dc(), brush.Get());
        if (width > 1) {
            gdi::ScopedSelect selectPen(direct.dc(), pen.Get());
            MoveToEx(direct.dc(), 8, 12, nullptr);
            LineTo(direct.dc(), 54, 40);
            LineTo(direct.dc(), 10, 52);
        } else {
            gdi::ScopedSelect noPen(direct.dc(), GetStockObject(NULL_PEN));
            const POINT open[] = { { 8, 12 }, { 54, 40 }, { 10, 52 } };
            Polygon(direct.dc(), open, 3);
        }
        EXPECT_EQ(widened, direct.Pixels());
    }
}

} // namespace
