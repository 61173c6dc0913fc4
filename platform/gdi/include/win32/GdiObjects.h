// GDI objects: pens, brushes, stock objects, selection and queries, palettes.
#pragma once

#include <win32/GdiTypes.h>

PLATFORM_API HGDIOBJ WINAPI GetStockObject(int i);
PLATFORM_API HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
PLATFORM_API BOOL WINAPI DeleteObject(HGDIOBJ ho);
PLATFORM_API int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
PLATFORM_API DWORD WINAPI GetObjectType(HGDIOBJ h);
PLATFORM_API HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
PLATFORM_API BOOL WINAPI UnrealizeObject(HGDIOBJ h);

PLATFORM_API HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
PLATFORM_API HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen);
// Solid-colour brushes only; PS_USERSTYLE takes 1 to 16 lengths (dash, gap, ...), not all zero,
// in logical units for a geometric pen and pixels for a cosmetic one; other styles take none.
PLATFORM_API HPEN WINAPI ExtCreatePen(
    DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle);
PLATFORM_API HBRUSH WINAPI CreateSolidBrush(COLORREF color);
PLATFORM_API HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color);
PLATFORM_API HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm);
PLATFORM_API HBRUSH WINAPI CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage);
PLATFORM_API HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush);

PLATFORM_API HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal);
PLATFORM_API HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
PLATFORM_API UINT WINAPI RealizePalette(HDC hdc);
PLATFORM_API UINT WINAPI GetPaletteEntries(
    HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
PLATFORM_API UINT WINAPI SetPaletteEntries(
    HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries);
PLATFORM_API UINT WINAPI GetSystemPaletteEntries(
    HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
PLATFORM_API COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color);
PLATFORM_API UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color);

#define GetObject GetObjectA
