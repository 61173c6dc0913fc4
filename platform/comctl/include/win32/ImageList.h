// Image lists: pictures of one size kept side by side, each with an optional mask, drawn
// transparently or on a background, blended for selection, and dragged over a window.
#pragma once

#include <win32/Resources.h>
#include <win32/WinTypes.h>

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_FOCUS ILD_BLEND25
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50

#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};

PLATFORM_API HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
PLATFORM_API BOOL WINAPI ImageList_Destroy(HIMAGELIST himl);
PLATFORM_API int WINAPI ImageList_GetImageCount(HIMAGELIST himl);
PLATFORM_API BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
PLATFORM_API COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
PLATFORM_API COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl);
// Adds as many images as the bitmap is wide (in images); answers the first one's index or -1.
PLATFORM_API int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// Adds the bitmap with a mask made of its pixels of crMask (CLR_DEFAULT: the top-left pixel's).
PLATFORM_API int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
PLATFORM_API BOOL WINAPI ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
// Replaces image i with the icon, or adds it when i is -1; answers its index or -1.
PLATFORM_API int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
// Removes image i, or every image when i is -1.
PLATFORM_API BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i);
PLATFORM_API BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
PLATFORM_API BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
PLATFORM_API BOOL WINAPI ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
    COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);
// An image list of the bitmap resource cut into cx-wide images, masked by crMask unless it is
// CLR_NONE. Only IMAGE_BITMAP is offered.
PLATFORM_API HIMAGELIST WINAPI ImageList_LoadImageA(
    HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType, UINT uFlags);

// Dragging: one drag image for the process, shown over a locked window.
PLATFORM_API BOOL WINAPI ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot);
PLATFORM_API void WINAPI ImageList_EndDrag();
// Positions are relative to the locked window's top-left corner (its frame, not its client).
PLATFORM_API BOOL WINAPI ImageList_DragEnter(HWND hwndLock, int x, int y);
PLATFORM_API BOOL WINAPI ImageList_DragLeave(HWND hwndLock);
PLATFORM_API BOOL WINAPI ImageList_DragMove(int x, int y);
PLATFORM_API BOOL WINAPI ImageList_DragShowNolock(BOOL fShow);
// The drag image list and where the image is; null when no drag runs.
PLATFORM_API HIMAGELIST WINAPI ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot);

#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
#define ImageList_LoadBitmap(hi, lpbmp, cx, cGrow, crMask)                                                   \
    ImageList_LoadImageA(hi, lpbmp, cx, cGrow, crMask, IMAGE_BITMAP, 0)
#define ImageList_LoadImage ImageList_LoadImageA
