// Lines and the current position: MoveToEx, LineTo, polylines and Bézier curves.
#include "DeviceContext.h"

#include "Geometry.h"
#include "Pen.h"
#include "Stroke.h"

#include <win32/GdiDraw.h>

#include <new>
#include <vector>

using gdi::DeviceContext;

namespace {

// Strokes logical points with the DC's pen.
void StrokeLogical(DeviceContext& dc, std::span<const POINT> logical, bool closed)
{
    std::vector<POINT> device;
    device.reserve(logical.size());
    for (const POINT& p : logical)
        device.push_back(dc.Map().ToDevice(p));
    // The scope opens after the points are mapped and stays open until the stroke has been
    // painted.
    gdi::DrawScope scope(dc);
    const gdi::Pen& pen = dc.SelectedPen();
    // The stroke is built in device coordinates, so it gets the clip's bounds in the same space.
    const RECT window = dc.DeviceClip().Bounds();
    gdi::PaintStroke(dc, gdi::StrokePolyline(device, closed, pen, gdi::PenDeviceWidth(dc, pen), window));
}

} // namespace

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    // The old position must be handed out before the next line overwrites it; a null lppt means
    // the caller does not want it.
    if (lppt)
        *lppt = dc->State().currentPos;
    dc->State().currentPos = { x, y };
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    const POINT line[] = { dc->State().currentPos, { x, y } };
    StrokeLogical(*dc, line, false);
    // Moves only after the stroke, so running out of memory leaves the current position where it
    // was.
    dc->State().currentPos = { x, y };
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    // The position is the only result here, so unlike in MoveToEx a null lppt is a failure.
    if (!dc || !lppt)
        return FALSE;
    *lppt = dc->State().currentPos;
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    // Fewer than two points make no line. The test also stops negative counts, which would turn
    // huge in the cast to size_t below.
    if (!dc || !apt || cpt < 2)
        return FALSE;
    StrokeLogical(*dc, { apt, static_cast<size_t>(cpt) }, false);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !apt || cpt == 0)
        return FALSE;
    // The current position becomes the first vertex, so a single point from the caller is enough
    // for a line.
    std::vector<POINT> points { dc->State().currentPos };
    points.insert(points.end(), apt, apt + cpt);
    StrokeLogical(*dc, points, false);
    // The last point given becomes the new current position, again only once the stroke is done.
    dc->State().currentPos = apt[cpt - 1];
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI PolyBezier(HDC hdc, const POINT* apt, DWORD cpt)
try {
    // Neither reads nor moves the current position. Valid counts are 4, 7, 10 and so on, because
    // each further curve starts at the end of the one before.
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    // One start point and three points per curve.
    if (!dc || !apt || cpt < 4 || (cpt - 1) % 3 != 0)
        return FALSE;
    StrokeLogical(*dc, gdi::FlattenBeziers({ apt, cpt }), false);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    // The current position supplies the start point, so the caller's count is a multiple of three:
    // 3 points become 4, and 6 become 7.
    if (!dc || !apt || cpt < 3 || cpt % 3 != 0)
        return FALSE;
    std::vector<POINT> points { dc->State().currentPos };
    points.insert(points.end(), apt, apt + cpt);
    // The curves are flattened in logical coordinates; StrokeLogical then maps the resulting
    // points.
    StrokeLogical(*dc, gdi::FlattenBeziers(points), false);
    dc->State().currentPos = apt[cpt - 1];
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}
