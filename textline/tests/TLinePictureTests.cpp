// Effect pictures and character layout: the picture store, each base effect's planes and where
// they reach, the layout square's numbers, and the stored widths left alone.
#include "OutlineRecord.h"

#include <zqtext32/TLine.h>

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>
#include <win32/Memory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using textline::OutlineData;

// A line whose drawing members the tests reach.
class OpenLine : public DTLine {
public:
    using DTLine::AddPicture;
    using DTLine::CreateEffectPicture;
    using DTLine::CreateLayoutMatrix;
    using DTLine::DTLine;
    using DTLine::FreePicture;
    using DTLine::GetPicturePlane;
    using DTLine::m_aDrawWidths;
    using DTLine::m_matLayout;
    using DTLine::m_nPictures;
    using DTLine::m_rcCell;
    using DTLine::m_rcLayout;
    using DTLine::m_szLayout;

    // The identity layout: pictures come out in the record's own units.
    void IdentityLayout()
    {
        const float identity[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
        std::copy(std::begin(identity), std::end(identity), m_matLayout);
        m_rcLayout = { 1000, 1000, 21000, 21000 };
        m_szLayout = { 18000, 18000 };
    }
    void SetEffect(int effect, int p1, int p2)
    {
        m_effect.nEffect = effect;
        m_effect.nParam1 = p1;
        m_effect.nParam2 = p2;
        EffectDef();
    }
    // The planes in the store, in store order.
    std::vector<int> Planes()
    {
        std::vector<int> planes;
        std::vector<HGLOBAL> taken;
        while (m_nPictures) {
            const int plane = m_aPictureKeys[0];
            planes.push_back(plane);
            taken.push_back(GetPicturePlane(plane));
        }
        for (size_t i = 0; i < taken.size(); ++i)
            AddPicture(taken[i], planes[i]);
        return planes;
    }
    // The bounds of a stored plane's points.
    RECT Bounds(int plane)
    {
        kernel::GlobalMemory picture(GetPicturePlane(plane));
        const std::optional<OutlineData> outline = textline::LoadOutline(picture.Get());
        RECT rc { 0, 0, 0, 0 };
        if (!outline || outline->points.empty())
            return rc;
        rc = { outline->points[0].x, outline->points[0].y, outline->points[0].x, outline->points[0].y };
        for (const POINT& pt : outline->points) {
            rc.left = std::min(rc.left, pt.x);
            rc.top = std::min(rc.top, pt.y);
            rc.right = std::max(rc.right, pt.x);
            rc.bottom = std::max(rc.bottom, pt.y);
        }
        return rc;
    }
};

kernel::GlobalMemory Box(RECT rc)
{
    return kernel::GlobalMemory(textline::StoreOutline(textline::RectangleOutline(rc)));
}

TEST(TLinePictures, StoreHoldsTenAndHandsOutByPlane)
{
    OpenLine line;
    std::vector<HGLOBAL> blocks;
    for (int i = 0; i < 10; ++i) {
        blocks.push_back(GlobalAlloc(GMEM_MOVEABLE, 4));
        EXPECT_EQ(line.AddPicture(blocks.back(), i % 5), 0);
    }
    kernel::GlobalMemory eleventh(GlobalAlloc(GMEM_MOVEABLE, 4));
    EXPECT_EQ(line.AddPicture(eleventh.Get(), 1), 1);
    EXPECT_EQ(line.AddPicture(nullptr, 1), 1);
    EXPECT_EQ(line.m_nPictures, 10);
    EXPECT_EQ(line.GetPicturePlane(7), nullptr);
    EXPECT_EQ(line.m_nPictures, 10);
    // The first of a plane, and the later ones move up.
    EXPECT_EQ(line.GetPicturePlane(2), blocks[2]);
    EXPECT_EQ(line.GetPicturePlane(2), blocks[7]);
    EXPECT_EQ(line.m_nPictures, 8);
    GlobalFree(blocks[2]);
    GlobalFree(blocks[7]);
    line.FreePicture();
    EXPECT_EQ(line.m_nPictures, 0);
}

struct PlaneCase {
    int effect, p1, p2;
    std::vector<int> planes; // in the order they are stored
};

TEST(TLinePictures, EveryEffectMakesItsPlanes)
{
    const PlaneCase cases[] = {
        { 0, 20, 20, { 1 } },
        { 11, 20, 20, { 1, 2 } },
        { 2, 20, 20, { 1, 2 } },
        { 72, 20, 20, { 1, 2 } },
        { 13, 20, 20, { 1 } },
        { 14, 20, 20, { 1 } },
        { 5, 20, 20, { 1, 2 } },
        { 86, 20, 20, { 1, 2 } },
        { 7, 20, 20, { 6, 5, 4, 3, 2, 1 } },
        { 7, 0, 20, { 6, 5, 2, 1 } }, // no side without p1
        { 7, 20, 0, { 4, 3, 2, 1 } }, // no top or bottom without p2
        { 88, 20, 20, { 1, 3, 2 } },
        { 9, 20, 20, { 1, 2, 3 } },
        { 79, 20, 20, { 1, 2, 3 } },
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.effect);
        OpenLine line;
        line.SetEffect(c.effect, c.p1, c.p2);
        line.IdentityLayout();
        kernel::GlobalMemory box = Box({ 0, 2000, 5000, 8000 });
        EXPECT_EQ(line.CreateEffectPicture(box.Get()), 1);
        EXPECT_EQ(line.Planes(), c.planes);
    }
    OpenLine line;
    line.m_effect.nEffect = -1; // a base outside 0..9
    kernel::GlobalMemory box = Box({ 0, 0, 10, 10 });
    EXPECT_EQ(line.CreateEffectPicture(box.Get()), 0);
}

TEST(TLinePictures, WhereTheEffectsReach)
{
    const RECT glyph { 0, 2000, 4000, 8000 };
    {
        SCOPED_TRACE("a forward shadow mirrors the glyph about y = o1");
        OpenLine line;
        line.SetEffect(11, 0, -50); // p3 = 85: o1 = 750
        line.IdentityLayout();
        kernel::GlobalMemory box = Box(glyph);
        line.CreateEffectPicture(box.Get());
        const RECT shadow = line.Bounds(2);
        EXPECT_EQ(shadow.top, 1500 - 8000);
        EXPECT_EQ(shadow.bottom, 1500 - 2000);
    }
    {
        SCOPED_TRACE("a turn by p1 = 100 is a quarter turn");
        OpenLine line;
        line.SetEffect(33, 100, 0); // p3 = p4 = 0: about the frame's right bottom
        line.m_rcEm = { 0, 2000, 10000, 8000 };
        line.IdentityLayout();
        kernel::GlobalMemory box = Box(glyph);
        line.CreateEffectPicture(box.Get());
        const RECT turned = line.Bounds(1);
        EXPECT_EQ(gdi::Width(turned), 6000);
        EXPECT_EQ(gdi::Height(turned), 4000);
    }
    {
        SCOPED_TRACE("a layer is the glyph moved by p1 and p2 fiftieths");
        OpenLine line;
        line.SetEffect(2, 10, 10);
        line.IdentityLayout();
        kernel::GlobalMemory box = Box(glyph);
        line.CreateEffectPicture(box.Get());
        const RECT layer = line.Bounds(2);
        EXPECT_EQ(layer.left, 200);
        EXPECT_EQ(layer.top, 1800);
    }
}

TEST(TLinePictures, DrawingLeavesTheStoredWidths)
{
    // Plane 1 thinner than 2: drawing uses no widths at all, yet the stored ones stay.
    OpenLine line("Ab");
    line.SetEffect(72, 40, 0);
    line.m_aWidths[1] = 1;
    line.m_aWidths[2] = 151;
    const auto stored = line.m_aWidths;
    kernel::GlobalMemory box = Box({ 0, 0, 5000, 5000 });
    line.IdentityLayout();
    line.CreateEffectPicture(box.Get());
    EXPECT_EQ(line.m_aDrawWidths[1], 0);
    // The diffusion ring: (40 + 100) * 4200 / 200 + 0 + 300.
    EXPECT_EQ(line.m_aDrawWidths[2], 3240);
    EXPECT_EQ(line.m_aWidths, stored);

    // Laying out runs the effect too, and leaves them as well.
    RECT rc { 0, 0, 400, 100 };
    line.CreateLayoutMatrix(nullptr, &rc, nullptr, box.Get(), 0);
    EXPECT_EQ(line.m_aWidths, stored);

    line.m_aWidths[1] = 60000; // widths the host may set do not wrap
    line.CreateEffectPicture(box.Get());
    EXPECT_EQ(line.m_aDrawWidths[2], 2940 + 60000 + 300);
    line.FreePicture();
}

TEST(TLinePictures, TurnsOutsideTheDialogsRangeStayFinite)
{
    for (int p1 : { 5000, -5000, 101 }) {
        SCOPED_TRACE(p1);
        OpenLine line("Hi");
        line.SetEffect(3, p1, 0);
        kernel::GlobalMemory box = Box({ 0, 2000, 4000, 8000 });
        RECT rc { 0, 0, 400, 100 };
        line.CreateLayoutMatrix(nullptr, &rc, nullptr, box.Get(), 1);
        for (float v : line.m_matLayout)
            EXPECT_TRUE(std::isfinite(v));
        line.CreateEffectPicture(box.Get());
        const RECT turned = line.Bounds(1);
        EXPECT_LT(std::abs(turned.left), 100000);
    }
}

TEST(TLineLayout, JustifiedSingleCharacterFillsTheArea)
{
    OpenLine line("I");
    line.m_nAlign = 0;
    kernel::GlobalMemory record
        = Box({ 0, line.m_rcEm.top, static_cast<LONG>(line.m_aAdvance[0]), line.m_rcEm.bottom });
    RECT rc { 0, 0, 1000, 100 };
    EXPECT_EQ(line.CreateLayoutMatrix(nullptr, &rc, nullptr, record.Get(), 0), 1);
    EXPECT_EQ(line.m_rcLayout.left, 1000);
    EXPECT_EQ(line.m_rcLayout.right, 21000);
    EXPECT_EQ(line.m_rcCell.left, 2000);
    EXPECT_EQ(line.m_rcCell.top, 2000);
    EXPECT_NEAR(line.m_rcCell.right, 20000, 2);
    EXPECT_NEAR(line.m_rcCell.bottom, 20000, 2);
}

TEST(TLineLayout, LeftAlignedBlockTakesTheFullHeightAtTheLeft)
{
    OpenLine line("II");
    line.m_nAlign = TLA_LEFT | TLA_VCENTER;
    const LONG advance = static_cast<LONG>(line.m_aAdvance[0]);
    const LONG height = gdi::Height(line.m_rcEm);
    const LONG blockWidth = 2 * advance + 500; // two cells and one spacing of 5 %
    kernel::GlobalMemory record = Box({ 0, line.m_rcEm.top, advance, line.m_rcEm.bottom });
    // A target four times wider than the block.
    RECT rc { 0, 0, 4 * blockWidth, height };
    line.CreateLayoutMatrix(nullptr, &rc, nullptr, record.Get(), 0);
    EXPECT_EQ(line.m_rcCell.left, 2000);
    EXPECT_EQ(line.m_rcCell.top, 2000);
    EXPECT_NEAR(line.m_rcCell.bottom, 20000, 2);
    EXPECT_NEAR(line.m_szLayout.cx, 18000 / 4, 2);
    // The second cell starts one advance and one spacing further on.
    line.CreateLayoutMatrix(nullptr, &rc, nullptr, record.Get(), 1);
    EXPECT_NEAR(line.m_rcCell.left, 2000 + (advance + 500) * 4500 / blockWidth, 5);
}

} // namespace
