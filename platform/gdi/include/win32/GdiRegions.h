// Regions and the clipping region of a device context.
#pragma once

#include <win32/GdiTypes.h>

// Declares the calls that create regions, combine and query them, install them as a device
// context's clip and paint through them. The creation calls hand back a new handle, which the
// caller releases with DeleteObject, whereas CombineRgn writes into a destination region that must
// already exist. Selecting a clip copies the region, so the caller still owns its handle
// afterwards.
PLATFORM_API HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2);
PLATFORM_API HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect);
PLATFORM_API HRGN WINAPI CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
PLATFORM_API HRGN WINAPI CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode);
PLATFORM_API HRGN WINAPI CreateEllipticRgn(int x1, int y1, int x2, int y2);
PLATFORM_API HRGN WINAPI CreateEllipticRgnIndirect(const RECT* lprect);
PLATFORM_API HRGN WINAPI CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
PLATFORM_API int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
PLATFORM_API BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2);
PLATFORM_API int WINAPI OffsetRgn(HRGN hrgn, int x, int y);
PLATFORM_API BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y);
PLATFORM_API BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprect);
PLATFORM_API int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc);
PLATFORM_API BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
// A null buffer asks for the byte count needed; a second call with a buffer of that size fills it.
PLATFORM_API DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData);

PLATFORM_API int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn);
PLATFORM_API int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
PLATFORM_API int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int WINAPI OffsetClipRgn(HDC hdc, int x, int y);
PLATFORM_API int WINAPI GetClipBox(HDC hdc, LPRECT lprect);
// Returns 1 when a clip was copied into hrgn, 0 when the context has none and -1 on failure, not a
// complexity code as GetClipBox does.
PLATFORM_API int WINAPI GetClipRgn(HDC hdc, HRGN hrgn);
PLATFORM_API BOOL WINAPI PtVisible(HDC hdc, int x, int y);
PLATFORM_API BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect);

PLATFORM_API BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn);
PLATFORM_API BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
PLATFORM_API BOOL WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);
PLATFORM_API BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn);
