// Device-context helpers: metafile detection, capabilities, mapping set-up and read-back,
// clipping by a rectangle in logical units, and widening regions.
#include <jv32/Drawing.h>

#include "DeviceCaps.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

bool IsMetafileObject(HDC dc)
{
    DWORD type = GetObjectType(dc);
    return type == OBJ_METADC || type == OBJ_ENHMETADC;
}

int SignOf(int64_t v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

} // namespace

namespace jv32 {

int DeviceCapsOrScreen(HDC dc, int index)
{
    if (dc && !IsMetafileDC(dc))
        return GetDeviceCaps(dc, index);
    const gdi::GdiObject<HDC> screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    return screen ? GetDeviceCaps(screen.Get(), index) : 0;
}

} // namespace jv32

int IsMetafileDC(HDC dc)
{
    int technology = GetDeviceCaps(dc, TECHNOLOGY);
    return technology == DT_METAFILE || (technology == DT_RASDISPLAY && IsMetafileObject(dc)) ? 1 : 0;
}

int GetDeviceTechnology(HDC dc)
{
    int technology = GetDeviceCaps(dc, TECHNOLOGY);
    return technology == DT_RASDISPLAY && IsMetafileObject(dc) ? DT_METAFILE : technology;
}

int SetDrawingMap(HDC dc, int mapMode, RECT* viewport, RECT* window)
{
    if (!dc)
        return 0;
    if (mapMode != 0)
        SetMapMode(dc, mapMode);
    // Extents are 16-bit on the devices these mappings were made for: halve the window until it
    // fits, and scale the viewport by the same factor.
    int64_t factor = 1;
    if (window) {
        int64_t cx = static_cast<int64_t>(window->right) - window->left;
        int64_t cy = static_cast<int64_t>(window->bottom) - window->top;
        while (std::llabs(cx) > 0x7FFF || std::llabs(cy) > 0x7FFF) {
            cx /= 2;
            cy /= 2;
            factor *= 2;
        }
        SetWindowOrgEx(dc, window->left, window->top, nullptr);
        SetWindowExtEx(dc, static_cast<int>(cx), static_cast<int>(cy), nullptr);
    }
    if (viewport) {
        int64_t cx = (static_cast<int64_t>(viewport->right) - viewport->left) / factor;
        int64_t cy = (static_cast<int64_t>(viewport->bottom) - viewport->top) / factor;
        SetViewportOrgEx(dc, viewport->left, viewport->top, nullptr);
        SetViewportExtEx(dc, static_cast<int>(cx), static_cast<int>(cy), nullptr);
    }
    return 1;
}

int GetDCSetings(HDC dc, int* mapMode, RECT* viewport, RECT* window)
{
    if (!dc || IsMetafileDC(dc) || (!mapMode && !viewport && !window))
        return 0;
    if (mapMode)
        *mapMode = GetMapMode(dc);
    auto read = [dc](RECT* out, BOOL (*origin)(HDC, LPPOINT), BOOL (*extent)(HDC, LPSIZE)) {
        if (!out)
            return;
        POINT org;
        SIZE ext;
        if (origin(dc, &org) && extent(dc, &ext))
            *out = { org.x, org.y, org.x + ext.cx, org.y + ext.cy };
        else
            *out = {};
    };
    read(viewport, GetViewportOrgEx, GetViewportExtEx);
    read(window, GetWindowOrgEx, GetWindowExtEx);
    return 1;
}

int InterClipRect(HDC dc, int left, int top, int right, int bottom, RECT* viewport, RECT* window)
{
    SIZE viewportExt { 1, 1 };
    SIZE windowExt { 1, 1 };
    bool fromContext = !IsMetafileDC(dc);
    if (viewport)
        viewportExt = { gdi::Width(*viewport), gdi::Height(*viewport) };
    else if (fromContext)
        GetViewportExtEx(dc, &viewportExt);
    if (window)
        windowExt = { gdi::Width(*window), gdi::Height(*window) };
    else if (fromContext)
        GetWindowExtEx(dc, &windowExt);
    // A mirrored mapping turns the rectangle round on the device; put its sides back in order.
    if (SignOf(static_cast<int64_t>(right) - left) * SignOf(windowExt.cx) * SignOf(viewportExt.cx) < 0)
        std::swap(left, right);
    if (SignOf(static_cast<int64_t>(bottom) - top) * SignOf(windowExt.cy) * SignOf(viewportExt.cy) < 0)
        std::swap(top, bottom);
    return IntersectClipRect(dc, left, top, right, bottom);
}

int InflateRgn(HRGN region, int dx, int dy)
{
    const gdi::GdiObject<HRGN> original(CreateRectRgn(0, 0, 0, 0));
    const gdi::GdiObject<HRGN> moved(CreateRectRgn(0, 0, 0, 0));
    if (!original.Get() || !moved.Get() || CombineRgn(original.Get(), region, nullptr, RGN_COPY) == ERROR)
        return ERROR;
    const POINT kOffsets[] = { { dx, dy }, { -dx, dy }, { -dx, -dy }, { dx, -dy } };
    int result = ERROR;
    for (const POINT& offset : kOffsets) {
        CombineRgn(moved.Get(), original.Get(), nullptr, RGN_COPY);
        OffsetRgn(moved.Get(), offset.x, offset.y);
        result = CombineRgn(region, region, moved.Get(), RGN_OR);
        if (result == ERROR)
            return ERROR;
    }
    return result;
}
