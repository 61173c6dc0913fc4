// The drawing owners: objects deleted when their owner ends and kept when handed over, the
// previous object selected back, and a DC's state restored.
#include "GdiTestUtil.h"

#include <pravane/gdi/Guards.h>

#include <utility>

namespace {

// GetObjectType answers 0 for a handle whose object is gone.
bool Exists(HGDIOBJ object)
{
    return GetObjectType(object) != 0;
}

TEST(GdiObjectGuard, DeletesWhatItOwns)
{
    HGDIOBJ brush = nullptr;
    HGDIOBJ replaced = nullptr;
    HGDIOBJ dc = nullptr;
    {
        gdi::GdiObject<HBRUSH> owner(CreateSolidBrush(RGB(1, 2, 3)));
        replaced = owner.Get();
        owner.Reset(CreateSolidBrush(RGB(4, 5, 6)));
        brush = owner.Get();
        EXPECT_FALSE(Exists(replaced));
        gdi::GdiObject<HDC> memory(CreateCompatibleDC(nullptr));
        dc = memory.Get();
        EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    }
    EXPECT_FALSE(Exists(brush));
    EXPECT_FALSE(Exists(dc));
}

TEST(GdiObjectGuard, DetachAndMovesHandTheObjectOver)
{
    gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    const HPEN raw = pen.Get();
    gdi::GdiObject<HPEN> moved(std::move(pen));
    EXPECT_FALSE(pen);
    gdi::GdiObject<HPEN> assigned;
    assigned = std::move(moved);
    gdi::GdiObject<HPEN>& same = assigned;
    assigned = std::move(same); // a self-move keeps the object
    ASSERT_EQ(assigned.Get(), raw);
    EXPECT_TRUE(Exists(raw));
    const HPEN detached = assigned.Detach();
    EXPECT_FALSE(assigned);
    EXPECT_TRUE(Exists(detached));
    EXPECT_TRUE(DeleteObject(detached));
}

TEST_F(MemoryDCTest, ScopedSelectPutsThePreviousObjectBack)
{
    const HGDIOBJ before = GetCurrentObject(m_dc, OBJ_BRUSH);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    {
        gdi::GdiObject<HBRUSH> blue(CreateSolidBrush(RGB(0, 0, 255)));
        gdi::ScopedSelect select(m_dc, blue);
        EXPECT_EQ(select.Previous(), before);
        EXPECT_EQ(GetCurrentObject(m_dc, OBJ_BRUSH), blue.Get());
        // Whatever is selected meanwhile, the scope ends with the brush it found.
        SelectObject(m_dc, red);
    }
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_BRUSH), before);
    EXPECT_TRUE(DeleteObject(red));

    // Nothing selected, nothing given back.
    gdi::ScopedSelect none(m_dc, static_cast<HGDIOBJ>(nullptr));
    EXPECT_EQ(none.Previous(), nullptr);
}

TEST_F(MemoryDCTest, ScopedSelectLetsTheOwnerDeleteItsObject)
{
    HGDIOBJ pen = nullptr;
    {
        // Declared first, ended last: the pen is deselected before its owner deletes it.
        gdi::GdiObject<HPEN> owner(CreatePen(PS_SOLID, 3, RGB(0, 255, 0)));
        gdi::ScopedSelect select(m_dc, owner);
        pen = owner.Get();
    }
    EXPECT_FALSE(Exists(pen));
}

TEST_F(MemoryDCTest, ScopedSaveDCRestoresTheState)
{
    SetTextColor(m_dc, RGB(1, 1, 1));
    const HGDIOBJ font = GetCurrentObject(m_dc, OBJ_FONT);
    {
        gdi::ScopedSaveDC saved(m_dc);
        ASSERT_TRUE(saved);
        SetTextColor(m_dc, RGB(2, 2, 2));
        SelectObject(m_dc, GetStockObject(ANSI_FIXED_FONT));
        IntersectClipRect(m_dc, 0, 0, 4, 4);
        SaveDC(m_dc); // a later save is dropped with it
    }
    EXPECT_EQ(GetTextColor(m_dc), RGB(1, 1, 1));
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), font);
    RECT clip {};
    EXPECT_EQ(GetClipBox(m_dc, &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, kSize);
    EXPECT_EQ(RestoreDC(m_dc, -1), FALSE);

    gdi::ScopedSaveDC stale(nullptr);
    EXPECT_FALSE(stale);
}

} // namespace
