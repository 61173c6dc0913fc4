// The ruler library's record and the messages its rulers send to the host window.
#pragma once

#include <windows.h>

#define RULEBAR32_API extern "C" __attribute__((visibility("default")))

// Sides of the two rulers.
#define VX_RULER_LEFT 1
#define VX_RULER_RIGHT 2
#define VX_RULER_TOP 3
#define VX_RULER_BOTTOM 4

// Sent to the parent window, both parameters 0.
#define WM_RULER_DBLCLK (WM_USER + 666)
#define WM_RULER_CORNERRCLICK (WM_USER + 669)
#define WM_RULER_ZEROMOVED (WM_USER + 671)

// One ruler set: filled by the caller, kept by the library. Scales are pixels per 1000 units,
// 32-bit on every platform.
typedef struct tagVX_RULER {
    HWND hwndHorizontal;
    HWND hwndVertical;
    HWND hwndCorner;
    RECT area;
    BYTE horizontalSide;
    BYTE verticalSide;
    int thickness;
    int bevel;
    LONG xScale;
    LONG yScale;
    int border;
    int uprightLabels;
    LOGFONTA font;
    POINT zero;
    POINT lastMark;
} VX_RULER;

// In every call, `ruler` is the corner window that VX_CreateRuler(Indirect) gives.
RULEBAR32_API HWND VX_CreateRuler(HWND parent, RECT* area, int thickness, int bevel, LONG xScale, LONG yScale,
    POINT* zero, BYTE horizontalSide, BYTE verticalSide, int border, int uprightLabels, const char* faceName,
    int id);
RULEBAR32_API HWND VX_CreateRulerIndirect(HWND parent, VX_RULER* record, int id);
RULEBAR32_API int VX_MoveRuler(HWND ruler, RECT* area, int repaint);
RULEBAR32_API void VX_DestroyRuler(HWND ruler);
RULEBAR32_API void VX_ShowRulerMark(HWND ruler, POINT* point);
RULEBAR32_API int VX_GetRulerZero(HWND ruler, POINT* zero);
RULEBAR32_API void VX_SetRulerZero(HWND ruler, POINT* point, BYTE side);
RULEBAR32_API void VX_ShiftRulerZero(HWND ruler, SIZE* delta, BYTE side);
RULEBAR32_API void VX_ScrollRuler(HWND ruler, SIZE* delta, BYTE side);
RULEBAR32_API int VX_RulerScaling(HWND ruler, LONG xScale, LONG yScale);
RULEBAR32_API void VX_UpdateRuler(HWND ruler, BYTE side, int update);
RULEBAR32_API LRESULT CALLBACK VX_RulerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
RULEBAR32_API LRESULT CALLBACK VX_RulerFaceProc(HWND face, UINT message, WPARAM wParam, LPARAM lParam);
RULEBAR32_API int CALLBACK VX_FontProc(
    const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM record);
