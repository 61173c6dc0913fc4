// World transforms: the advanced graphics mode, setting and combining transforms, points mapped
// through them and the mapping mode, figures drawn under them, and enhanced metafiles placed in
// a rectangle whatever mapping their records set.
#include "EmfBuilder.h"
#include "MetafileDrawCases.h"

#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

using metafile_cases::Canvas;
using metafile_cases::kSide;
using namespace emf_builder;

bool SameXform(const XFORM& a, const XFORM& b)
{
    const FLOAT x[] = { a.eM11, a.eM12, a.eM21, a.eM22, a.eDx, a.eDy };
    const FLOAT y[] = { b.eM11, b.eM12, b.eM21, b.eM22, b.eDx, b.eDy };
    for (int i = 0; i < 6; ++i) {
        if (std::fabs(x[i] - y[i]) > 1e-5f)
            return false;
    }
    return true;
}

TEST(WorldTransform, ModesTransformsAndTheirCombinations)
{
    Canvas canvas;
    HDC dc = canvas.dc();
    const XFORM identity { 1, 0, 0, 1, 0, 0 };
    const XFORM shift { 1, 0, 0, 1, 10, 20 };
    const XFORM twice { 2, 0, 0, 2, 0, 0 };
    EXPECT_FALSE(SetWorldTransform(dc, &shift)) << "the compatible mode takes none";
    EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_EQ(SetGraphicsMode(dc, 3), 0);
    const XFORM singular { 1, 2, 2, 4, 0, 0 };
    EXPECT_FALSE(SetWorldTransform(dc, &singular));
    ASSERT_TRUE(SetWorldTransform(dc, &shift));
    EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), 0) << "only the identity leaves the advanced mode";

    // Left multiplication applies the given transform first, right multiplication after.
    XFORM got {};
    ASSERT_TRUE(ModifyWorldTransform(dc, &twice, MWT_LEFTMULTIPLY));
    GetWorldTransform(dc, &got);
    EXPECT_TRUE(SameXform(got, XFORM { 2, 0, 0, 2, 10, 20 }));
    ASSERT_TRUE(ModifyWorldTransform(dc, &twice, MWT_RIGHTMULTIPLY));
    GetWorldTransform(dc, &got);
    EXPECT_TRUE(SameXform(got, XFORM { 4, 0, 0, 4, 20, 40 }));

    // The world transform comes before the mapping mode, and a saved state keeps it.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    SetViewportOrgEx(dc, 5, 5, nullptr);
    const XFORM turn { 0, 1, -1, 0, 100, 0 }; // a quarter turn, then 100 along x
    const int saved = SaveDC(dc);
    ASSERT_TRUE(SetWorldTransform(dc, &turn));
    POINT p { 10, 4 };
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, (100 - 4) / 2 + 5);
    EXPECT_EQ(p.y, 10 / 2 + 5);
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 4);
    RestoreDC(dc, saved);
    GetWorldTransform(dc, &got);
    EXPECT_TRUE(SameXform(got, XFORM { 4, 0, 0, 4, 20, 40 }));

    ASSERT_TRUE(ModifyWorldTransform(dc, nullptr, MWT_IDENTITY));
    GetWorldTransform(dc, &got);
    EXPECT_TRUE(SameXform(got, identity));
    EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), GM_ADVANCED);

    // A Windows metafile has no record for them.
    HDC wmf = CreateMetaFileA(nullptr);
    EXPECT_EQ(SetGraphicsMode(wmf, GM_ADVANCED), 0);
    DeleteMetaFile(CloseMetaFile(wmf));
}

// Scaled and moved, figures draw as the same figures given in the mapped coordinates; turned, they
// keep their shape (a circle turned is the same circle, to a few edge pixels).
TEST(WorldTransform, FiguresFollowTheTransform)
{
    // An ellipse in `box` and a rounded rectangle under it, with a pen and corners `unit` wide.
    const auto draw = [](HDC dc, const XFORM* world, RECT box, int unit) {
        gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, unit, RGB(200, 0, 0)));
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(0, 120, 0)));
        gdi::ScopedSelect selectPen(dc, pen.Get());
        gdi::ScopedSelect selectBrush(dc, brush.Get());
        if (world) {
            SetGraphicsMode(dc, GM_ADVANCED);
            SetWorldTransform(dc, world);
        }
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        RoundRect(dc, box.left, box.bottom + unit, box.right, box.bottom + 4 * unit, 2 * unit, 2 * unit);
    };
    {
        Canvas direct, transformed;
        draw(direct.dc(), nullptr, { 8, 6, 48, 26 }, 4);
        const XFORM world { 2, 0, 0, 2, 4, 2 };
        draw(transformed.dc(), &world, { 2, 2, 22, 12 }, 2);
        EXPECT_EQ(transformed.Pixels(), direct.Pixels());
    }
    {
        Canvas direct, turned;
        draw(direct.dc(), nullptr, { 12, 12, 52, 52 }, 3);
        const double a = 0.5; // radians, about the circle's centre
        const FLOAT c = static_cast<FLOAT>(std::cos(a)), s = static_cast<FLOAT>(std::sin(a));
        const XFORM world { c, s, -s, c, static_cast<FLOAT>(32 - 32 * c + 32 * s),
            static_cast<FLOAT>(32 - 32 * s - 32 * c) };
        draw(turned.dc(), &world, { 12, 12, 52, 52 }, 3);
        // Within 23 pixels of the centre only the circle is drawn (the rounded rectangle lies
        // further out however it turns): its interior matches exactly, its pen and fill areas
        // closely.
        int interiorDiffers = 0, red[2] = {}, green[2] = {};
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double r = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
                const uint32_t p[2] = { direct.Pixel(x, y), turned.Pixel(x, y) };
                interiorDiffers += r < 15 && p[0] != p[1];
                for (int i = 0; r < 23 && i < 2; ++i) {
                    red[i] += p[i] == 0xC80000u;
                    green[i] += p[i] == 0x007800u;
                }
            }
        }
        EXPECT_EQ(interiorDiffers, 0);
        EXPECT_NEAR(green[1], green[0], green[0] / 20);
        EXPECT_NEAR(red[1], red[0], red[0] / 8);
    }
}

// A metafile that sets its own mapping is still drawn into the rectangle asked for: its window of
// 100 × 100 units over a 64-pixel viewport makes a 64-pixel picture, which the frame (also 64
// pixels) maps onto a 32-pixel rectangle at (16, 16). Its saved states bring its own mapping back.
TEST(WorldTransform, AMetafilesOwnMappingComposesWithItsPlacement)
{
    EmfBuilder b(1);
    b.Ints(EMR_SELECTOBJECT, { static_cast<int32_t>(ENHMETA_STOCK_OBJECT | BLACK_BRUSH) })
        .Ints(EMR_SELECTOBJECT, { static_cast<int32_t>(ENHMETA_STOCK_OBJECT | NULL_PEN) })
        .Ints(EMR_SETMAPMODE, { MM_ANISOTROPIC })
        .Ints(EMR_SETWINDOWEXTEX, { 100, 100 })
        .Ints(EMR_SETVIEWPORTEXTEX, { 64, 64 })
        .Ints(EMR_SAVEDC, {})
        .Ints(EMR_SETWINDOWEXTEX, { 10, 10 })
        .Ints(EMR_RESTOREDC, { -1 })
        .Ints(EMR_RECTANGLE, { 0, 0, 52, 52 }); // a little over the top-left quarter
    const std::vector<uint8_t> bytes = b.Finish();
    HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_TRUE(hemf);
    Canvas canvas;
    const RECT placed { 16, 16, 48, 48 };
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, &placed));
    EXPECT_EQ(canvas.Pixel(16, 16), 0u);
    EXPECT_EQ(canvas.Pixel(31, 31), 0u);
    EXPECT_EQ(canvas.Pixel(33, 33), 0xFFFFFFu);
    EXPECT_EQ(canvas.Pixel(15, 15), 0xFFFFFFu);
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
    EXPECT_EQ(GetGraphicsMode(canvas.dc()), GM_COMPATIBLE);

    // A transform record composes with the placement too: moved by 50 units, the square starts
    // at the picture's centre.
    EmfBuilder moved(1);
    const XFORM shift { 1, 0, 0, 1, 50, 50 };
    std::vector<uint8_t> xform;
    for (FLOAT v : { shift.eM11, shift.eM12, shift.eM21, shift.eM22, shift.eDx, shift.eDy })
        EmfBuilder::Put(xform, std::bit_cast<uint32_t>(v));
    moved.Ints(EMR_SELECTOBJECT, { static_cast<int32_t>(ENHMETA_STOCK_OBJECT | BLACK_BRUSH) })
        .Ints(EMR_SETMAPMODE, { MM_ANISOTROPIC })
        .Ints(EMR_SETWINDOWEXTEX, { 100, 100 })
        .Ints(EMR_SETVIEWPORTEXTEX, { 64, 64 })
        .Raw(EMR_SETWORLDTRANSFORM, xform)
        .Ints(EMR_RECTANGLE, { 0, 0, 50, 50 });
    const std::vector<uint8_t> movedBytes = moved.Finish();
    HENHMETAFILE hemfMoved = SetEnhMetaFileBits(static_cast<UINT>(movedBytes.size()), movedBytes.data());
    ASSERT_TRUE(hemfMoved);
    Canvas second;
    EXPECT_TRUE(PlayEnhMetaFile(second.dc(), hemfMoved, &placed));
    EXPECT_EQ(second.Pixel(31, 31), 0xFFFFFFu);
    EXPECT_EQ(second.Pixel(40, 40), 0u);
    DeleteEnhMetaFile(hemfMoved);
    DeleteEnhMetaFile(hemf);
}

} // namespace
