// Image lists: strips cut into images, masks from a colour or a bitmap, drawing checked pixel by
// pixel (transparent, on a background, mask only, blended), replacing and removing, loading a
// masked strip from the module, tab images, and the drag image over a window.
#include "res/usertest.h"

#include <testkit/DialogTestKit.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <win32/CommCtrl.h>
#include <win32/Modules.h>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A memory DC over a 32x32 colour bitmap, filled blue.
class Canvas {
public:
    Canvas()
        : m_bitmap(CreateBitmap(32, 32, 1, 32, nullptr))
        , m_dc(CreateCompatibleDC(nullptr))
        , m_select(m_dc.Get(), m_bitmap.Get())
    {
        Fill(kBlue);
    }
    HDC Get() const { return m_dc.Get(); }
    void Fill(COLORREF color)
    {
        const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
        const RECT rc { 0, 0, 32, 32 };
        FillRect(Get(), &rc, brush.Get());
    }
    COLORREF At(int x, int y) const { return GetPixel(Get(), x, y); }

private:
    gdi::GdiObject<HBITMAP> m_bitmap;
    gdi::GdiObject<HDC> m_dc;
    gdi::ScopedSelect m_select;
};

// A strip of two 8x8 images: a red 4x4 square on magenta, then solid green.
gdi::GdiObject<HBITMAP> MakeStrip()
{
    gdi::GdiObject<HBITMAP> strip(CreateBitmap(16, 8, 1, 32, nullptr));
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::ScopedSelect select(dc.Get(), strip.Get());
    const auto fill = [&](RECT rc, COLORREF color) {
        const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
        FillRect(dc.Get(), &rc, brush.Get());
    };
    fill({ 0, 0, 8, 8 }, kMagenta);
    fill({ 2, 2, 6, 6 }, kRed);
    fill({ 8, 0, 16, 8 }, kGreen);
    return strip;
}

class ImageListTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_list = ImageList_Create(8, 8, ILC_COLOR24 | ILC_MASK, 2, 2);
        ASSERT_NE(m_list, nullptr);
        const gdi::GdiObject<HBITMAP> strip = MakeStrip();
        ASSERT_EQ(ImageList_AddMasked(m_list, strip.Get(), kMagenta), 0);
    }
    void TearDown() override { ImageList_Destroy(m_list); }
    HIMAGELIST m_list = nullptr;
    Canvas m_canvas;
};

TEST_F(ImageListTest, StripIsCutIntoImagesOfTheListSize)
{
    EXPECT_EQ(ImageList_GetImageCount(m_list), 2);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(m_list, &cx, &cy));
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(cy, 8);
    // A bitmap narrower than one image adds nothing.
    const gdi::GdiObject<HBITMAP> narrow(CreateBitmap(5, 8, 1, 32, nullptr));
    EXPECT_EQ(ImageList_Add(m_list, narrow.Get(), nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(m_list), 2);
    const gdi::GdiObject<HBITMAP> strip = MakeStrip();
    EXPECT_EQ(ImageList_Add(m_list, strip.Get(), nullptr), 2); // answers the first new index
    EXPECT_EQ(ImageList_GetImageCount(m_list), 4);
}

// Where each style draws image 0 (red square on magenta, the magenta masked) at (4, 4) over
// blue: the colour inside the square and outside it.
struct DrawCase {
    const char* name;
    UINT style;
    COLORREF listBackground;
    COLORREF inside, outside;
};

TEST_F(ImageListTest, DrawStylesByPixel)
{
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const auto half = [](COLORREF a, COLORREF b) {
        return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
            (GetBValue(a) + GetBValue(b)) / 2);
    };
    const DrawCase cases[] = {
        { "transparent", ILD_TRANSPARENT, CLR_NONE, kRed, kBlue },
        { "normal without background", ILD_NORMAL, CLR_NONE, kRed, kBlue },
        { "normal on the list's background", ILD_NORMAL, kYellow, kRed, kYellow },
        { "transparent ignores the background", ILD_TRANSPARENT, kYellow, kRed, kBlue },
        { "mask only", ILD_MASK, CLR_NONE, RGB(0, 0, 0), RGB(255, 255, 255) },
        { "image without mask", ILD_IMAGE, CLR_NONE, kRed, RGB(0, 0, 0) },
        { "selected blends the picture", ILD_SELECTED, CLR_NONE, half(kRed, highlight), kBlue },
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_canvas.Fill(kBlue);
        ImageList_SetBkColor(m_list, c.listBackground);
        ASSERT_TRUE(ImageList_Draw(m_list, 0, m_canvas.Get(), 4, 4, c.style));
        EXPECT_EQ(m_canvas.At(4 + 3, 4 + 3), c.inside);
        EXPECT_EQ(m_canvas.At(4 + 0, 4 + 0), c.outside);
        EXPECT_EQ(m_canvas.At(3, 3), kBlue); // nothing outside the image's box
        EXPECT_EQ(m_canvas.At(12, 12), kBlue);
    }
}

TEST_F(ImageListTest, BadIndexesAndHandlesFail)
{
    EXPECT_FALSE(ImageList_Draw(m_list, 2, m_canvas.Get(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(m_list, -1, m_canvas.Get(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(m_canvas.At(0, 0), kBlue);
    const gdi::GdiObject<HBITMAP> strip = MakeStrip();
    EXPECT_FALSE(ImageList_Replace(m_list, 5, strip.Get(), nullptr));
    EXPECT_FALSE(ImageList_Remove(m_list, 2));
    HIMAGELIST gone = ImageList_Create(8, 8, ILC_COLOR24, 1, 1);
    ASSERT_TRUE(ImageList_Destroy(gone));
    EXPECT_FALSE(ImageList_Destroy(gone));
    EXPECT_EQ(ImageList_Add(gone, strip.Get(), nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(gone), 0);
    EXPECT_EQ(ImageList_Create(0, 8, ILC_COLOR24, 1, 1), nullptr);
}

TEST_F(ImageListTest, ReplaceAndRemoveKeepTheOthersInOrder)
{
    // Image 1 (green) becomes the strip's first image with a mask bitmap: the left half masked.
    const gdi::GdiObject<HBITMAP> strip = MakeStrip();
    const gdi::GdiObject<HBITMAP> mask(CreateBitmap(8, 8, 1, 1, nullptr));
    {
        const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
        const gdi::ScopedSelect select(dc.Get(), mask.Get());
        PatBlt(dc.Get(), 0, 0, 8, 8, BLACKNESS);
        PatBlt(dc.Get(), 0, 0, 4, 8, WHITENESS);
    }
    ASSERT_TRUE(ImageList_Replace(m_list, 1, strip.Get(), mask.Get()));
    ASSERT_TRUE(ImageList_Draw(m_list, 1, m_canvas.Get(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(m_canvas.At(1, 1), kBlue); // masked half
    EXPECT_EQ(m_canvas.At(6, 1), kMagenta); // the unmasked half shows the picture as it is
    ASSERT_TRUE(ImageList_Remove(m_list, 0));
    EXPECT_EQ(ImageList_GetImageCount(m_list), 1);
    m_canvas.Fill(kBlue);
    ASSERT_TRUE(ImageList_Draw(m_list, 0, m_canvas.Get(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(m_canvas.At(5, 5), kRed);
    ASSERT_TRUE(ImageList_RemoveAll(m_list));
    EXPECT_EQ(ImageList_GetImageCount(m_list), 0);
}

TEST_F(ImageListTest, IconsBringTheirMask)
{
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_TOOL));
    ASSERT_NE(icon, nullptr);
    const int index = ImageList_AddIcon(m_list, icon);
    EXPECT_EQ(index, 2);
    Canvas reference;
    DrawIconEx(reference.Get(), 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL);
    ASSERT_TRUE(ImageList_Draw(m_list, index, m_canvas.Get(), 0, 0, ILD_TRANSPARENT));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(m_canvas.At(x, y), reference.At(x, y)) << x << ',' << y;
    EXPECT_EQ(ImageList_ReplaceIcon(m_list, 7, icon), -1);
}

TEST(ImageListLoad, MaskColourMakesItsPixelsTransparent)
{
    // The test strip is 8x4: a green image, then a blue one.
    HIMAGELIST list
        = ImageList_LoadBitmap(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TOOLS), 4, 1, kGreen);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    Canvas canvas;
    canvas.Fill(kYellow);
    ImageList_Draw(list, 0, canvas.Get(), 0, 0, ILD_TRANSPARENT);
    ImageList_Draw(list, 1, canvas.Get(), 4, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.At(1, 1), kYellow);
    EXPECT_EQ(canvas.At(5, 1), kBlue);
    ImageList_Destroy(list);
    EXPECT_EQ(ImageList_LoadBitmap(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9999), 4, 1, kGreen), nullptr);
}

class TabImages : public dialogtest::ControlTest { };

TEST_F(TabImages, TabsMakeRoomForTheirImages)
{
    HWND tab = dialogtest::CreateControl(m_parent, WC_TABCONTROLA, 0, { 10, 10, 310, 210 }, 50);
    TCITEMA item {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>("Pictures");
    item.iImage = 0;
    SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    RECT plain;
    SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&plain));
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
    EXPECT_EQ(SendMessageA(tab, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tab, TCM_GETIMAGELIST, 0, 0)), list);
    RECT withImage;
    SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&withImage));
    EXPECT_EQ(gdi::Width(withImage), gdi::Width(plain) + 16 + 3);
    DestroyWindow(tab);
    EXPECT_EQ(ImageList_GetImageCount(list), 0); // the control does not own the list
    EXPECT_TRUE(ImageList_Destroy(list));
}

class DragImage : public dialogtest::ControlTest {
protected:
    COLORREF WindowPixel(int x, int y)
    {
        HDC hdc = GetWindowDC(m_parent);
        const COLORREF color = GetPixel(hdc, x, y);
        ReleaseDC(m_parent, hdc);
        return color;
    }
};

TEST_F(DragImage, ShowsOverTheWindowAndPutsItsPixelsBack)
{
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 1);
    const gdi::GdiObject<HBITMAP> strip = MakeStrip();
    ImageList_AddMasked(list, strip.Get(), kMagenta);
    testkit::PumpMessages();
    const COLORREF face = WindowPixel(100, 100);
    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 2, 2));
    ImageList_Destroy(list); // the drag keeps its own copy
    ASSERT_TRUE(ImageList_DragEnter(m_parent, 100, 100));
    EXPECT_EQ(WindowPixel(101, 101), kRed); // the square's corner sits at the hotspot
    EXPECT_EQ(WindowPixel(98, 98), face); // masked
    POINT at {}, hotspot {};
    EXPECT_NE(ImageList_GetDragImage(&at, &hotspot), nullptr);
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(hotspot.y, 2);
    ASSERT_TRUE(ImageList_DragMove(150, 100));
    EXPECT_EQ(WindowPixel(101, 101), face);
    EXPECT_EQ(WindowPixel(151, 101), kRed);
    ASSERT_TRUE(ImageList_DragShowNolock(FALSE));
    EXPECT_EQ(WindowPixel(151, 101), face);
    ASSERT_TRUE(ImageList_DragShowNolock(TRUE));
    ASSERT_TRUE(ImageList_DragLeave(m_parent));
    EXPECT_EQ(WindowPixel(151, 101), face);
    ImageList_EndDrag();
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(ImageList_DragMove(10, 10));
}

} // namespace
