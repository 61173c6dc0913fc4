// Filled figures: polygons, rectangles, rounded rectangles, ellipses, arcs, pies and chords.
// Each figure is an interior region painted with the brush and an outline painted with the pen;
// the interior leaves out the outline so that every pixel is painted once.
#include "DeviceContext.h"

#include "Brush.h"
#include "Geometry.h"
#include "Pen.h"
#include "Raster.h"
#include "Stroke.h"

#include <win32/GdiDraw.h>

#include <cmath>
#include <functional>
#include <new>
#include <numeric>

using gdi::DeviceContext;
using gdi::Region;

namespace {

void PaintFigure(DeviceContext& dc, Region interior, const gdi::StrokeRegions& outline)
{
    interior = Region::Combine(interior, outline.on, RGN_DIFF);
    interior = Region::Combine(interior, outline.off, RGN_DIFF);
    if (auto ink = gdi::MakeBrushInk(dc, dc.SelectedBrush(), dc.State().rop2))
        dc.PaintDeviceRegion(std::move(interior), *ink);
    gdi::PaintStroke(dc, outline);
}

// The boxes a box figure is built from, in device coordinates.
struct FigureBoxes {
    RECT fill; // the interior's box
    RECT outer; // the outline's outer edge
    RECT inner; // the outline's inner edge
    LONG penWidth;
    bool hasPen;
    RECT window; // rows worth scanning: the clip bounds
};

FigureBoxes BoxesFor(DeviceContext& dc, int left, int top, int right, int bottom)
{
    const POINT a = dc.Map().ToDevice({ left, top });
    const POINT b = dc.Map().ToDevice({ right, bottom });
    const RECT box = gdi::Normalized({ a.x, a.y, b.x, b.y });
    const gdi::Pen& pen = dc.SelectedPen();
    FigureBoxes f {};
    f.window = dc.DeviceClip().Bounds();
    f.hasPen = !pen.IsNull();
    if (!f.hasPen) {
        // Without a pen the figure is one pixel smaller across and down.
        f.fill = { box.left, box.top, box.right - 1, box.bottom - 1 };
        return f;
    }
    const LONG w = gdi::PenDeviceWidth(dc, pen);
    f.penWidth = w;
    f.fill = box;
    if (pen.LineStyle() == PS_INSIDEFRAME || w == 1) {
        f.outer = box;
    } else {
        // The pen is centred on the figure's edge through the first and last pixel columns.
        const LONG lo = w / 2, hi = w - lo;
        f.outer = { box.left - lo, box.top - lo, box.right - 1 + hi, box.bottom - 1 + hi };
    }
    f.inner = gdi::Inflate(f.outer, -w, -w);
    return f;
}

// Outline of a box figure: the outer shape less the inner one, dashed for cosmetic styles along
// the rectangle's own path.
gdi::StrokeRegions BoxOutline(const FigureBoxes& f, const std::function<Region(RECT, const RECT&)>& shape)
{
    gdi::StrokeRegions out;
    if (f.hasPen)
        out.on = Region::Combine(shape(f.outer, f.window), shape(f.inner, f.window), RGN_DIFF);
    return out;
}

// The wedge from the box centre through the arc between the two rays, reaching past the box.
Region Wedge(RECT box, POINT start, POINT end, bool clockwise, const RECT& window)
{
    const RECT wide { box.left - 4, box.top - 4, box.right + 4, box.bottom + 4 };
    const RECT doubled { 2 * wide.left - (wide.left + wide.right) / 2,
        2 * wide.top - (wide.top + wide.bottom) / 2, 2 * wide.right - (wide.left + wide.right) / 2,
        2 * wide.bottom - (wide.top + wide.bottom) / 2 };
    std::vector<gdi::PointF> polygon { { (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0 } };
    for (const gdi::PointF& p : gdi::EllipseArc(doubled, start, end, clockwise))
        polygon.push_back(p);
    if (start.x == end.x && start.y == end.y)
        return Region(doubled); // a full turn
    return gdi::PolygonRegionF(polygon, window);
}

Region EllipseShape(RECT box, const RECT& window)
{
    return gdi::EllipseRegion(box, window);
}

enum class ArcKind { Arc, Pie, Chord };

BOOL DrawArcFigure(
    HDC hdc, ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    const FigureBoxes f = BoxesFor(*dc, left, top, right, bottom);
    const POINT start = dc->Map().ToDevice({ xs, ys });
    const POINT end = dc->Map().ToDevice({ xe, ye });
    const bool clockwise = dc->State().arcDirection == AD_CLOCKWISE;
    const RECT shapeBox = f.hasPen ? f.outer : f.fill;
    const Region wedge = Wedge(shapeBox, start, end, clockwise, f.window);

    gdi::StrokeRegions outline = BoxOutline(f, EllipseShape);
    outline.on = outline.on.Intersect(wedge);
    // The path the pen follows: the ellipse through the middle of the outline.
    const RECT path = f.hasPen ? RECT { f.outer.left + f.penWidth / 2, f.outer.top + f.penWidth / 2,
        f.outer.right - (f.penWidth + 1) / 2, f.outer.bottom - (f.penWidth + 1) / 2 }
                               : f.fill;
    const std::vector<gdi::PointF> arc = gdi::EllipseArc(path, start, end, clockwise);
    const auto round = [](gdi::PointF p) { return POINT { LONG(std::lround(p.x)), LONG(std::lround(p.y)) }; };
    const POINT arcStart = round(arc.front()), arcEnd = round(arc.back());
    const POINT centre { (path.left + path.right) / 2, (path.top + path.bottom) / 2 };
    if (f.hasPen && kind != ArcKind::Arc) {
        std::vector<POINT> lines = kind == ArcKind::Pie ? std::vector<POINT> { arcEnd, centre, arcStart }
                                                        : std::vector<POINT> { arcEnd, arcStart };
        gdi::StrokeRegions radii = gdi::StrokePolyline(lines, false, dc->SelectedPen(), f.penWidth, f.window);
        std::vector<POINT> last;
        gdi::LinePixels(lines.back(), lines.back(), last);
        outline.on = Region::Combine(outline.on, radii.on, RGN_OR);
        outline.on = Region::Combine(outline.on, gdi::PixelRegion(last), RGN_OR);
    }
    if (kind == ArcKind::Arc) {
        // An arc has no interior; its pen is the only thing drawn.
        gdi::PaintStroke(*dc, outline);
        return TRUE;
    }
    Region interior = gdi::EllipseRegion(f.fill, f.window);
    if (kind == ArcKind::Pie) {
        interior = interior.Intersect(Wedge(f.fill, start, end, clockwise, f.window));
    } else {
        interior = interior.Intersect(
            gdi::PolygonRegionF(gdi::EllipseArc(f.fill, start, end, clockwise), f.window));
    }
    PaintFigure(*dc, std::move(interior), outline);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

std::vector<POINT> ToDevice(const DeviceContext& dc, const POINT* points, size_t count)
{
    std::vector<POINT> device(count);
    for (size_t i = 0; i < count; ++i)
        device[i] = dc.Map().ToDevice(points[i]);
    return device;
}

} // namespace

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt)
{
    return PolyPolygon(hdc, apt, &cpt, 1);
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !apt || !asz || csz <= 0)
        return FALSE;
    size_t total = 0;
    for (int i = 0; i < csz; ++i) {
        if (asz[i] < 2)
            return FALSE;
        total += static_cast<size_t>(asz[i]);
    }
    gdi::DrawScope scope(*dc);
    const std::vector<POINT> device = ToDevice(*dc, apt, total);
    const gdi::Pen& pen = dc->SelectedPen();
    const LONG width = gdi::PenDeviceWidth(*dc, pen);
    const RECT window = dc->DeviceClip().Bounds();
    gdi::StrokeRegions outline;
    size_t first = 0;
    for (int i = 0; i < csz; ++i) {
        const auto part = gdi::StrokePolyline(
            { device.data() + first, static_cast<size_t>(asz[i]) }, true, pen, width, window);
        outline.on = Region::Combine(outline.on, part.on, RGN_OR);
        outline.off = Region::Combine(outline.off, part.off, RGN_OR);
        first += asz[i];
    }
    outline.off = Region::Combine(outline.off, outline.on, RGN_DIFF);
    PaintFigure(*dc,
        gdi::PolygonRegion(device, { asz, static_cast<size_t>(csz) }, dc->State().polyFillMode, window),
        outline);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    const FigureBoxes f = BoxesFor(*dc, left, top, right, bottom);
    gdi::StrokeRegions outline;
    const gdi::Pen& pen = dc->SelectedPen();
    if (f.hasPen && f.penWidth == 1 && pen.LineStyle() != PS_SOLID && pen.LineStyle() != PS_INSIDEFRAME) {
        // Dashed outlines follow the rectangle's path so the dashes run round it.
        const POINT path[] = { { f.outer.left, f.outer.top }, { f.outer.right - 1, f.outer.top },
            { f.outer.right - 1, f.outer.bottom - 1 }, { f.outer.left, f.outer.bottom - 1 } };
        outline = gdi::StrokePolyline(path, true, pen, 1, f.window);
    } else {
        outline = BoxOutline(f, [](RECT rc, const RECT&) { return Region(rc); });
    }
    PaintFigure(*dc, Region(f.fill), outline);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    const FigureBoxes f = BoxesFor(*dc, left, top, right, bottom);
    const LONG cw = dc->Map().LengthToDeviceX(width), ch = dc->Map().LengthToDeviceY(height);
    gdi::StrokeRegions outline;
    if (f.hasPen) {
        outline.on = Region::Combine(gdi::RoundRectRegion(f.outer, cw, ch, f.window),
            gdi::RoundRectRegion(f.inner, cw - 2 * f.penWidth, ch - 2 * f.penWidth, f.window), RGN_DIFF);
    }
    PaintFigure(*dc, gdi::RoundRectRegion(f.fill, cw, ch, f.window), outline);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    const FigureBoxes f = BoxesFor(*dc, left, top, right, bottom);
    PaintFigure(*dc, gdi::EllipseRegion(f.fill, f.window), BoxOutline(f, EllipseShape));
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return DrawArcFigure(hdc, ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    return DrawArcFigure(hdc, ArcKind::Pie, left, top, right, bottom, xr1, yr1, xr2, yr2);
}

BOOL WINAPI Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return DrawArcFigure(hdc, ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}
