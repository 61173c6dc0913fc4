// Repainting windows: update regions, WM_PAINT, device contexts for windows, scrolling.
#pragma once

#include <win32/WinTypes.h>

// BeginPaint fills this and EndPaint takes it back, so the same structure has to live across the
// painting. rcPaint bounds the area to redraw, in client coordinates; a nonzero fErase leaves
// erasing the background to the caller.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// RedrawWindow
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// Adds to the update region rather than painting at once; WM_PAINT follows when the queue holds
// nothing more urgent. A null rectangle stands for the whole client area.
PLATFORM_API BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
PLATFORM_API BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect);
PLATFORM_API BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
PLATFORM_API BOOL WINAPI UpdateWindow(HWND hWnd);
PLATFORM_API BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);

// GetDCEx
#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_NORESETATTRS 0x00000004L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_PARENTCLIP 0x00000020L
#define DCX_EXCLUDERGN 0x00000040L
#define DCX_INTERSECTRGN 0x00000080L
#define DCX_EXCLUDEUPDATE 0x00000100L
#define DCX_INTERSECTUPDATE 0x00000200L
#define DCX_LOCKWINDOWUPDATE 0x00000400L
#define DCX_VALIDATE 0x00200000L

// ScrollWindowEx
#define SW_SCROLLCHILDREN 0x0001
// These flags share the SW_ prefix and small numbers with the ShowWindow commands: SW_INVALIDATE
// and SW_SHOWMINIMIZED are both 2, so a mix-up compiles unnoticed.
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

PLATFORM_API BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
PLATFORM_API BOOL WINAPI ValidateRgn(HWND hWnd, HRGN hRgn);
// Ask for the update region before BeginPaint, which empties it.
PLATFORM_API int WINAPI GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);

PLATFORM_API HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
PLATFORM_API BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// Device contexts that draw on the desktop surface, limited to the visible part of the window.
PLATFORM_API HDC WINAPI GetDC(HWND hWnd);
PLATFORM_API HDC WINAPI GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
PLATFORM_API HDC WINAPI GetWindowDC(HWND hWnd);
// Gives back a context from GetDC, GetDCEx or GetWindowDC; one from BeginPaint goes back through
// EndPaint instead.
PLATFORM_API int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
PLATFORM_API HWND WINAPI WindowFromDC(HDC hDC);

PLATFORM_API BOOL WINAPI ScrollWindow(
    HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
PLATFORM_API int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
    HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags);
