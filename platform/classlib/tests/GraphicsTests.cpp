// Graphics wrappers: the class library's own drawing members, selection through temporary
// wrappers, and handle ownership.
#include "WindowFixtures.h"

TEST(Graphics, SolidFillsAndThreeDimensionalFrames)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
    CBitmap* previous = dc.SelectObject(&bitmap);
    ASSERT_NE(previous, nullptr);

    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    dc.FillSolidRect(0, 0, 8, 8, white);
    dc.Draw3dRect(1, 1, 6, 6, red, blue);
    const struct {
        int x, y;
        COLORREF want;
    } pixels[] = {
        { 1, 1, red },
        { 5, 1, red },
        { 1, 5, red }, // top and left edges
        { 6, 1, blue },
        { 6, 6, blue },
        { 1, 6, blue }, // right and bottom edges
        { 3, 3, white },
        { 0, 0, white },
        { 7, 7, white },
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(testing::Message() << p.x << ',' << p.y);
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.want);
    }
    EXPECT_EQ(dc.GetBkColor(), blue); // the fills go through the background colour

    // Selecting back answers the bitmap as a wrapper that does not own it.
    CBitmap* ours = dc.SelectObject(previous);
    EXPECT_EQ(ours->m_hObject, bitmap.m_hObject);
    AfxDeleteTempObjects();
    BITMAP info {};
    EXPECT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
}

TEST(Graphics, ObjectsDeleteWhatTheyOwnOnly)
{
    HBRUSH kept = nullptr;
    {
        CBrush owned(RGB(1, 2, 3));
        CBrush borrowed;
        kept = static_cast<HBRUSH>(owned.m_hObject);
        borrowed.Attach(::CreateSolidBrush(RGB(4, 5, 6)));
        HBRUSH detached = static_cast<HBRUSH>(borrowed.Detach());
        EXPECT_NE(::GetObjectType(detached), 0u);
        ::DeleteObject(detached);
    }
    EXPECT_EQ(::GetObjectType(kept), 0u); // deleted with its owner
}
