// Mapping modes: fixed modes from the device size, window and viewport with negative extents,
// and the isotropic adjustment.
#include "GdiTestUtil.h"

namespace {

// Runs logical points through a memory DC's mapping and checks the device points, the extents the
// DC reports and the way back. The table test applies each row in turn to the same DC, and a
// second test covers offsets, scaling, refused or ignored extents and a fill through a mirrored
// axis. The expected values follow device = (logical - windowOrg) * viewportExt / windowExt +
// viewportOrg: in the mirrored row, x is (20 - 10) * -200 / 100 + 200 = 180.
struct MappingCase {
    const char* name;
    int mode;
    POINT windowOrg;
    SIZE windowExt;
    POINT viewportOrg;
    SIZE viewportExt;
    POINT logical;
    POINT device;
    SIZE viewportExtAfter; // what the DC reports after the isotropic adjustment
};

// The screen is 1024×768 pixels, 271×203 mm.
constexpr MappingCase kCases[] = {
    { "text", MM_TEXT, { 0, 0 }, { 0, 0 }, { 10, 20 }, { 0, 0 }, { 5, 5 }, { 15, 25 }, { 1, 1 } },
    { "lometric y up", MM_LOMETRIC, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 100, -100 }, { 38, 38 },
        { 1024, -768 } },
    { "anisotropic mirrored x", MM_ANISOTROPIC, { 10, 0 }, { 100, 100 }, { 200, 0 }, { -200, 50 }, { 20, 40 },
        { 180, 20 }, { -200, 50 } },
    { "anisotropic both reversed", MM_ANISOTROPIC, { 0, 0 }, { -10, -10 }, { 0, 0 }, { 20, 20 }, { 3, 4 },
        { -6, -8 }, { 20, 20 } },
    { "isotropic shrinks x", MM_ISOTROPIC, { 0, 0 }, { 100, 100 }, { 0, 0 }, { 200, -100 }, { 50, 50 },
        { 50, -50 }, { 100, -100 } },
    { "isotropic shrinks y, keeps sign", MM_ISOTROPIC, { 0, 0 }, { 1000, 500 }, { 0, 0 }, { -100, 100 },
        { 1000, 500 }, { -100, 50 }, { -100, 50 } },
};

TEST_F(MemoryDCTest, MappingModesTable)
{
    for (const MappingCase& t : kCases) {
        SCOPED_TRACE(t.name);
        // Passing through MM_TEXT puts the extents back to 1:1, so a row does not inherit those of
        // the row before.
        SetMapMode(m_dc, MM_TEXT);
        SetMapMode(m_dc, t.mode);
        SetWindowOrgEx(m_dc, t.windowOrg.x, t.windowOrg.y, nullptr);
        SetViewportOrgEx(m_dc, t.viewportOrg.x, t.viewportOrg.y, nullptr);
        // A zero window extent marks the rows whose mode supplies its own extents. For
        // MM_ISOTROPIC the window goes first, as the viewport is fitted to it: 200 by -100 over
        // 100 by 100 shrinks to 100 by -100.
        if (t.windowExt.cx != 0) {
            EXPECT_TRUE(SetWindowExtEx(m_dc, t.windowExt.cx, t.windowExt.cy, nullptr));
            EXPECT_TRUE(SetViewportExtEx(m_dc, t.viewportExt.cx, t.viewportExt.cy, nullptr));
        }
        SIZE vp;
        GetViewportExtEx(m_dc, &vp);
        EXPECT_EQ(vp.cx, t.viewportExtAfter.cx);
        EXPECT_EQ(vp.cy, t.viewportExtAfter.cy);
        POINT p = t.logical;
        ASSERT_TRUE(LPtoDP(m_dc, &p, 1));
        EXPECT_EQ(p.x, t.device.x);
        EXPECT_EQ(p.y, t.device.y);
        ASSERT_TRUE(DPtoLP(m_dc, &p, 1));
        // The way back starts from a rounded pixel. In the MM_LOMETRIC row a pixel is about 2.65
        // units, so 38 returns near 100.6 rather than 100.
        EXPECT_NEAR(p.x, t.logical.x, 3);
        EXPECT_NEAR(p.y, t.logical.y, 3);
    }
}

TEST_F(MemoryDCTest, OffsetsScalingAndIgnoredExtents)
{
    SetMapMode(m_dc, MM_ANISOTROPIC);
    SetWindowExtEx(m_dc, 10, 10, nullptr);
    SetViewportExtEx(m_dc, 10, 10, nullptr);
    // A zero extent is refused and the 10 by 10 window stays, which the sums below rely on.
    EXPECT_FALSE(SetWindowExtEx(m_dc, 0, 5, nullptr));
    POINT previous;
    OffsetViewportOrgEx(m_dc, 3, 4, &previous);
    OffsetViewportOrgEx(m_dc, 3, 4, &previous);
    // The second call reports the origin left by the first; the origin itself is now (6, 8).
    EXPECT_EQ(previous.x, 3);
    OffsetWindowOrgEx(m_dc, 1, 1, nullptr);
    SIZE before;
    ScaleViewportExtEx(m_dc, 3, 1, -1, 1, &before);
    EXPECT_EQ(before.cx, 10);
    POINT p { 2, 2 };
    LPtoDP(m_dc, &p, 1);
    // The viewport extent is now 30 by -10 and the window origin (1, 1), so x is (2 - 1) * 30 / 10
    // + 6 = 9 and y is (2 - 1) * -10 / 10 + 8 = 7.
    EXPECT_EQ(p.x, 6 + 3);
    EXPECT_EQ(p.y, 8 - 1);

    // Fixed modes keep their extents.
    SetMapMode(m_dc, MM_TEXT);
    // The call succeeds but changes nothing, so success alone does not show that the extent was
    // taken.
    EXPECT_TRUE(SetWindowExtEx(m_dc, 5, 5, nullptr));
    SIZE ext;
    GetWindowExtEx(m_dc, &ext);
    EXPECT_EQ(ext.cx, 1);

    // Drawing goes through the mapping: a mirrored axis still fills the right pixels.
    SetMapMode(m_dc, MM_ANISOTROPIC);
    SetViewportOrgEx(m_dc, kSize, 0, nullptr);
    SetWindowOrgEx(m_dc, 0, 0, nullptr);
    SetWindowExtEx(m_dc, 1, 1, nullptr);
    SetViewportExtEx(m_dc, -1, 1, nullptr);
    RECT rc { 0, 0, 4, 4 };
    FillRect(m_dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Logical x from 0 to 4 runs leftward from kSize, covering columns kSize - 4 to kSize - 1. Two
    // opposite corners and a count of 4 * 4 pin the square down.
    EXPECT_EQ(Px(kSize - 1, 0), 0u);
    EXPECT_EQ(Px(kSize - 4, 3), 0u);
    EXPECT_EQ(Count(0), 16);
}

} // namespace
