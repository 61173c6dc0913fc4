// Lines, shapes, rectangle fills and frames, pixels and flood fills.
#pragma once

#include <win32/GdiTypes.h>

PLATFORM_API BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI LineTo(HDC hdc, int x, int y);
PLATFORM_API BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
PLATFORM_API BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt);
PLATFORM_API BOOL WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt);
PLATFORM_API BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt);
PLATFORM_API BOOL WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz);
PLATFORM_API BOOL WINAPI PolyBezier(HDC hdc, const POINT* apt, DWORD cpt);
PLATFORM_API BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt);
PLATFORM_API BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
PLATFORM_API BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
PLATFORM_API BOOL WINAPI Pie(
    HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
PLATFORM_API BOOL WINAPI Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
PLATFORM_API int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATFORM_API int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATFORM_API BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc);
PLATFORM_API BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc);
PLATFORM_API BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
PLATFORM_API COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
PLATFORM_API BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color);
PLATFORM_API COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
PLATFORM_API BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color);
PLATFORM_API BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);
