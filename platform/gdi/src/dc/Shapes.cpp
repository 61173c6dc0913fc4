// Filled figures: polygons, rectangles, rounded rectangles, ellipses, arcs, pies and chords.
#include "DeviceContext.h"

#include <win32/GdiDraw.h>

#include <pravane/kernel/ExportBoundary.h>

using gdi::DeviceContext;

namespace {

BOOL DrawArcFigure(
    HDC hdc, gdi::ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        return dc
                && dc->GetDevice().ArcFigure(*dc, kind, { left, top, right, bottom }, { xs, ys }, { xe, ye })
            ? TRUE
            : FALSE;
    });
}

} // namespace

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt)
{
    return PolyPolygon(hdc, apt, &cpt, 1);
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !apt || !asz || csz <= 0)
            return FALSE;
        size_t total = 0;
        for (int i = 0; i < csz; ++i) {
            if (asz[i] < 2)
                return FALSE;
            total += static_cast<size_t>(asz[i]);
        }
        return dc->GetDevice().PolyPolygon(*dc, { apt, total }, { asz, static_cast<size_t>(csz) }) ? TRUE
                                                                                                   : FALSE;
    });
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        return dc && dc->GetDevice().Rectangle(*dc, { left, top, right, bottom }) ? TRUE : FALSE;
    });
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        return dc && dc->GetDevice().RoundRect(*dc, { left, top, right, bottom }, { width, height }) ? TRUE
                                                                                                     : FALSE;
    });
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        return dc && dc->GetDevice().Ellipse(*dc, { left, top, right, bottom }) ? TRUE : FALSE;
    });
}

BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return DrawArcFigure(hdc, gdi::ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    return DrawArcFigure(hdc, gdi::ArcKind::Pie, left, top, right, bottom, xr1, yr1, xr2, yr2);
}

BOOL WINAPI Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return DrawArcFigure(hdc, gdi::ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}
