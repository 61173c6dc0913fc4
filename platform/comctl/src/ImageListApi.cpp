// The image-list calls: each finds its list by handle and hands the work to comctl::ImageList.
#include "ImageList.h"

#include <pravane/kernel/ExportBoundary.h>

#include <win32/CommCtrl.h>

using comctl::ImageList;

namespace {

// Image lists hold pictures up to this size a side.
constexpr int kLargestImage = 1024;

} // namespace

// Exposes image lists as API calls that resolve the handle, check what the class leaves unchecked
// and turn the outcome into the API's return values. An unknown handle yields the call's failure
// value: null, FALSE, 0, -1 or CLR_NONE. Calls that create, add to or draw a list run inside
// kernel::ExportBoundary, which receives that failure value first. New lists go to the handle
// table, and ImageList_Destroy takes them out again and deletes them.
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    return kernel::ExportBoundary(static_cast<HIMAGELIST>(nullptr), [&]() -> HIMAGELIST {
        // Positive sides are a precondition of the class: cutting a strip advances by the width
        // and would not move on with zero.
        if (cx <= 0 || cy <= 0 || cx > kLargestImage || cy > kLargestImage)
            return nullptr;
        // ILC_MASK is the one flag that counts here; colour depth flags change nothing, as images
        // are stored in 32 bits.
        return ImageList::Register(std::make_unique<ImageList>(cx, cy, (flags & ILC_MASK) != 0));
    });
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl)
{
    return kernel::ExportBoundary(FALSE, [&] { return ImageList::Unregister(himl) ? TRUE : FALSE; });
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl)
{
    const ImageList* list = ImageList::Find(himl);
    return list ? list->Count() : 0;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    const ImageList* list = ImageList::Find(himl);
    // Both pointers are required, and neither is written on failure.
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->Width();
    *cy = list->Height();
    return TRUE;
}

// Answers the previous colour. CLR_NONE can mean either that none was set or that the handle is
// unknown.
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    ImageList* list = ImageList::Find(himl);
    return list ? list->SetBkColor(clrBk) : CLR_NONE;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl)
{
    const ImageList* list = ImageList::Find(himl);
    return list ? list->BkColor() : CLR_NONE;
}

int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    return kernel::ExportBoundary(-1, [&] {
        ImageList* list = ImageList::Find(himl);
        return list ? list->Add(hbmImage, hbmMask) : -1;
    });
}

int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    return kernel::ExportBoundary(-1, [&] {
        ImageList* list = ImageList::Find(himl);
        return list ? list->AddMasked(hbmImage, crMask) : -1;
    });
}

BOOL WINAPI ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask)
{
    return kernel::ExportBoundary(FALSE, [&] {
        ImageList* list = ImageList::Find(himl);
        return list && list->Replace(i, hbmImage, hbmMask) ? TRUE : FALSE;
    });
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    return kernel::ExportBoundary(-1, [&] {
        ImageList* list = ImageList::Find(himl);
        if (!list)
            return -1;
        // -1 appends. The index is fixed before SetIcon raises the count: with 5 images the icon
        // goes to 5, and 5 is returned although Count() is then 6. Other bad indices are refused
        // by SetIcon.
        const int index = i == -1 ? list->Count() : i;
        return list->SetIcon(index, hicon) ? index : -1;
    });
}

BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i)
{
    ImageList* list = ImageList::Find(himl);
    if (!list)
        return FALSE;
    // -1 empties the list and succeeds even if it was empty already.
    if (i == -1) {
        list->RemoveAll();
        return TRUE;
    }
    return list->Remove(i) ? TRUE : FALSE;
}

// The bitmaps handed out still belong to the list, so callers must not delete them. The range
// check has to be here because ColorOf and MaskOf index without one.
BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo)
{
    const ImageList* list = ImageList::Find(himl);
    if (!list || !pImageInfo || i < 0 || i >= list->Count())
        return FALSE;
    // Each image is a bitmap of its own, so its rectangle starts at the origin.
    *pImageInfo
        = IMAGEINFO { list->ColorOf(i), list->MaskOf(i), 0, 0, { 0, 0, list->Width(), list->Height() } };
    return TRUE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    // The zero sizes draw the whole image, and the defaults pick the list's background and the
    // highlight colour for blending.
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

BOOL WINAPI ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
    COLORREF rgbFg, UINT fStyle)
{
    return kernel::ExportBoundary(FALSE, [&] {
        const ImageList* list = ImageList::Find(himl);
        return list && list->Draw(hdcDst, i, { x, y }, { dx, dy }, rgbBk, rgbFg, fStyle) ? TRUE : FALSE;
    });
}

// The caller gives the image width and the bitmap gives the height: a 64 by 16 bitmap with cx 16
// becomes four 16 by 16 images.
HIMAGELIST WINAPI ImageList_LoadImageA(
    HINSTANCE hi, LPCSTR lpbmp, int cx, int, COLORREF crMask, UINT uType, UINT uFlags)
{
    return kernel::ExportBoundary(static_cast<HIMAGELIST>(nullptr), [&]() -> HIMAGELIST {
        if (uType != IMAGE_BITMAP || cx <= 0 || cx > kLargestImage)
            return nullptr;
        // LR_SHARED is removed because the guard deletes the bitmap, which must not happen to a
        // shared one.
        const gdi::GdiObject<HBITMAP> bitmap(
            static_cast<HBITMAP>(LoadImageA(hi, lpbmp, IMAGE_BITMAP, 0, 0, uFlags & ~LR_SHARED)));
        BITMAP bm {};
        if (!bitmap || !GetObjectA(bitmap.Get(), sizeof bm, &bm) || bm.bmHeight > kLargestImage)
            return nullptr;
        // CLR_NONE makes a list without masks; CLR_DEFAULT still makes a masked one, keyed on the
        // first pixel.
        const bool masked = crMask != CLR_NONE;
        auto list = std::make_unique<ImageList>(cx, bm.bmHeight, masked);
        // Fails when the bitmap is narrower than cx. The images are copies, so the loaded bitmap
        // can go on return.
        if ((masked ? list->AddMasked(bitmap.Get(), crMask) : list->Add(bitmap.Get(), nullptr)) < 0)
            return nullptr;
        return ImageList::Register(std::move(list));
    });
}
