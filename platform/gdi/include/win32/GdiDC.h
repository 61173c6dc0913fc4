// Device contexts: creation, device capabilities, saved states, attributes and mapping modes.
#pragma once

#include <win32/GdiTypes.h>

struct DEVMODEA;

PLATFORM_API HDC WINAPI CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const DEVMODEA* pdm);
PLATFORM_API HDC WINAPI CreateCompatibleDC(HDC hdc);
PLATFORM_API BOOL WINAPI DeleteDC(HDC hdc);
PLATFORM_API int WINAPI GetDeviceCaps(HDC hdc, int index);
PLATFORM_API int WINAPI SaveDC(HDC hdc);
PLATFORM_API BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC);

PLATFORM_API COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF WINAPI GetTextColor(HDC hdc);
PLATFORM_API COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF WINAPI GetBkColor(HDC hdc);
PLATFORM_API int WINAPI SetBkMode(HDC hdc, int mode);
PLATFORM_API int WINAPI GetBkMode(HDC hdc);
PLATFORM_API UINT WINAPI SetTextAlign(HDC hdc, UINT align);
PLATFORM_API UINT WINAPI GetTextAlign(HDC hdc);
PLATFORM_API int WINAPI SetTextCharacterExtra(HDC hdc, int extra);
PLATFORM_API int WINAPI GetTextCharacterExtra(HDC hdc);
PLATFORM_API BOOL WINAPI SetTextJustification(HDC hdc, int extra, int count);
PLATFORM_API DWORD WINAPI SetMapperFlags(HDC hdc, DWORD flags);
PLATFORM_API int WINAPI SetROP2(HDC hdc, int rop2);
PLATFORM_API int WINAPI GetROP2(HDC hdc);
PLATFORM_API int WINAPI SetPolyFillMode(HDC hdc, int mode);
PLATFORM_API int WINAPI GetPolyFillMode(HDC hdc);
PLATFORM_API int WINAPI SetStretchBltMode(HDC hdc, int mode);
PLATFORM_API int WINAPI GetStretchBltMode(HDC hdc);
PLATFORM_API int WINAPI SetArcDirection(HDC hdc, int dir);
PLATFORM_API int WINAPI GetArcDirection(HDC hdc);
PLATFORM_API BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt);

PLATFORM_API int WINAPI SetMapMode(HDC hdc, int mode);
PLATFORM_API int WINAPI GetMapMode(HDC hdc);
PLATFORM_API BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
PLATFORM_API BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PLATFORM_API BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE lpsize);
PLATFORM_API BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
PLATFORM_API BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PLATFORM_API BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE lpsize);
PLATFORM_API BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz);
PLATFORM_API BOOL WINAPI ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz);
PLATFORM_API BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c);
PLATFORM_API BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c);

// World transforms: a 2-D affine map applied before the mapping mode, in GM_ADVANCED only.
#define GM_COMPATIBLE 1
#define GM_ADVANCED 2
#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3

typedef struct tagXFORM {
    FLOAT eM11;
    FLOAT eM12;
    FLOAT eM21;
    FLOAT eM22;
    FLOAT eDx;
    FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;

PLATFORM_API int WINAPI SetGraphicsMode(HDC hdc, int iMode);
PLATFORM_API int WINAPI GetGraphicsMode(HDC hdc);
PLATFORM_API BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* lpxf);
PLATFORM_API BOOL WINAPI GetWorldTransform(HDC hdc, LPXFORM lpxf);
PLATFORM_API BOOL WINAPI ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode);

#define CreateDC CreateDCA
