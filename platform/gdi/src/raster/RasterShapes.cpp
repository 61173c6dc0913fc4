// Raster figures: polygons, rectangles, rounded rectangles, ellipses, arcs, pies and chords.
// Each figure is an interior region painted with the brush and an outline painted with the pen;
// the interior leaves out the outline so that every pixel is painted once.
#include "RasterDevice.h"

#include "Brush.h"
#include "FigurePolygons.h"
#include "Geometry.h"
#include "Painter.h"
#include "Pen.h"
#include "Stroke.h"

#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

namespace gdi {
namespace {

// `from` less the spans in `cut` (sorted, apart), as pieces left to right.
size_t SubtractSpans(Span from, std::span<const Span> cut, Span* pieces)
{
    size_t count = 0;
    for (const Span& c : cut) {
        if (c.left >= c.right || c.right <= from.left || c.left >= from.right)
            continue;
        if (c.left > from.left)
            pieces[count++] = { from.left, c.left };
        from.left = c.right;
    }
    if (from.left < from.right)
        pieces[count++] = from;
    return count;
}

// Paints spans of device row y through a rectangular surface clip.
void PaintSpans(
    Surface& target, const RECT& clip, POINT origin, const Ink& ink, LONG y, std::span<const Span> spans)
{
    for (const Span& s : spans) {
        const LONG left = std::max(s.left + origin.x, clip.left),
                   right = std::min(s.right + origin.x, clip.right);
        if (left < right)
            ink.Apply(target.Row(y + origin.y), y + origin.y, left, right);
    }
}

// The interior less the outline under a rectangular clip, painted row by row without building
// their difference. False when the clip needs the region path.
bool PaintInteriorBySpans(Painter& dc, const Region& interior, const Region& outline)
{
    Surface* target = dc.Target();
    if (!target || dc.SurfaceClip().Complexity() != SIMPLEREGION)
        return false;
    const std::optional<Ink> brush = MakeBrushInk(dc, dc.SelectedBrush(), dc.State().rop2);
    if (!brush)
        return true;
    const RECT clip = dc.SurfaceClip().Bounds();
    const POINT origin = dc.Origin();
    const std::vector<Band>& cuts = outline.Bands();
    auto cut = cuts.begin();
    std::vector<Span> pieces;
    for (const Band& band : interior.Bands()) {
        for (LONG y = std::max(band.top, clip.top - origin.y);
             y < std::min(band.bottom, clip.bottom - origin.y); ++y) {
            while (cut != cuts.end() && cut->bottom <= y)
                ++cut;
            const std::span<const Span> row = cut != cuts.end() && cut->top <= y
                ? std::span<const Span>(cut->spans)
                : std::span<const Span>();
            pieces.resize(row.size() + 1);
            for (const Span& s : band.spans)
                PaintSpans(*target, clip, origin, *brush, y,
                    { pieces.data(), SubtractSpans(s, row, pieces.data()) });
        }
    }
    return true;
}

void PaintFigure(Painter& dc, Region interior, const StrokeRegions& outline)
{
    if (!outline.off.IsEmpty() || !PaintInteriorBySpans(dc, interior, outline.on)) {
        for (const Region* pen : { &outline.on, &outline.off }) {
            if (!pen->IsEmpty())
                interior = Region::Combine(interior, *pen, RGN_DIFF);
        }
        if (auto ink = MakeBrushInk(dc, dc.SelectedBrush(), dc.State().rop2))
            dc.PaintDeviceRegion(std::move(interior), *ink);
    }
    PaintStroke(dc, outline);
}

// Polygons whose brush and pen both paint over what is there (R2_COPYPEN) under a rectangular
// clip, painted straight from their rows: the interior, then the outline over it, which leaves
// what the interior less the outline and then the outline would. False when the regions are
// needed.
bool PaintPolygonsBySpans(
    Painter& dc, std::span<const POINT> device, std::span<const INT> counts, LONG width, const RECT& window)
{
    Surface* target = dc.Target();
    if (!target || dc.State().rop2 != R2_COPYPEN || dc.SurfaceClip().Complexity() != SIMPLEREGION
        || (!dc.SelectedPen().IsNull() && !PaintsStrokeDirectly(dc)))
        return false;
    size_t total = 0;
    for (const INT count : counts) {
        if (count < 0)
            return false;
        total += static_cast<size_t>(count);
    }
    if (total > device.size())
        return false;
    if (const std::optional<Ink> brush = MakeBrushInk(dc, dc.SelectedBrush(), R2_COPYPEN)) {
        SpanPainter interior(*target, dc.SurfaceClip().Bounds(), dc.Origin(), *brush);
        ScanPolygon(device, counts, dc.State().polyFillMode, window, interior);
    }
    if (dc.SelectedPen().IsNull())
        return true;
    size_t first = 0;
    for (const INT count : counts) {
        PaintSolidStroke(dc, device.subspan(first, static_cast<size_t>(count)), true, width, window);
        first += static_cast<size_t>(count);
    }
    return true;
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

FigureBoxes BoxesFor(const Painter& dc, int left, int top, int right, int bottom)
{
    const RECT box = dc.Map().ToDeviceRect(RECT { left, top, right, bottom });
    const Pen& pen = dc.SelectedPen();
    FigureBoxes f {};
    f.window = dc.DeviceClip().Bounds();
    f.hasPen = !pen.IsNull();
    if (!f.hasPen) {
        // Without a pen the figure is one pixel smaller across and down.
        f.fill = { box.left, box.top, box.right - 1, box.bottom - 1 };
        return f;
    }
    const LONG w = PenDeviceWidth(dc, pen);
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
StrokeRegions BoxOutline(const FigureBoxes& f, const std::function<Region(RECT, const RECT&)>& shape)
{
    StrokeRegions out;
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
    std::vector<PointF> polygon { { (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0 } };
    for (const PointF& p : EllipseArc(doubled, start, end, clockwise))
        polygon.push_back(p);
    if (start.x == end.x && start.y == end.y)
        return Region(doubled); // a full turn
    return PolygonRegionF(polygon, window);
}

Region EllipseShape(RECT box, const RECT& window)
{
    return EllipseRegion(box, window);
}

// An ellipse with a solid outline under a rectangular clip, painted row by row as the region
// path would paint it: the outline is the outer ellipse less the inner one, the interior the
// filled ellipse less the outline. False when the regions are needed.
bool PaintEllipseBySpans(Painter& dc, const FigureBoxes& f)
{
    Surface* target = dc.Target();
    if (!target || dc.SurfaceClip().Complexity() != SIMPLEREGION)
        return false;
    const std::optional<Ink> brush = MakeBrushInk(dc, dc.SelectedBrush(), dc.State().rop2);
    const Ink pen = Ink::Solid(dc.ResolveColor(dc.SelectedPen().Color()), dc.State().rop2);
    const RECT clip = dc.SurfaceClip().Bounds();
    const POINT origin = dc.Origin();
    const auto paint = [&](const Ink& ink, LONG y, std::span<const Span> spans) {
        PaintSpans(*target, clip, origin, ink, y, spans);
    };
    const LONG top = std::max(f.hasPen ? std::min(f.fill.top, f.outer.top) : f.fill.top, clip.top - origin.y);
    const LONG bottom = std::min(
        f.hasPen ? std::max(f.fill.bottom, f.outer.bottom) : f.fill.bottom, clip.bottom - origin.y);
    for (LONG y = top; y < bottom; ++y) {
        Span outline[2] {};
        size_t outlineCount = 0;
        if (f.hasPen) {
            const Span inner = EllipseRow(f.inner, y);
            outlineCount = SubtractSpans(EllipseRow(f.outer, y), { &inner, 1 }, outline);
        }
        if (brush) {
            Span interior[3];
            const size_t count = SubtractSpans(EllipseRow(f.fill, y), { outline, outlineCount }, interior);
            paint(*brush, y, { interior, count });
        }
        if (f.hasPen)
            paint(pen, y, { outline, outlineCount });
    }
    return true;
}

// Under a turned or sheared world transform a box is no longer a box: such figures are drawn as
// their polygons, flattened at the drawn size.
bool IsTurned(const DeviceContext& dc)
{
    return !dc.Map().world.IsAxisAligned();
}

std::vector<POINT> ToDevice(const Painter& dc, std::span<const POINT> points)
{
    std::vector<POINT> device(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        device[i] = dc.Map().ToDevice(points[i]);
    return device;
}

} // namespace

bool RasterDevice::ArcFigure(
    DeviceContext& context, ArcKind kind, const RECT& box, POINT logicalStart, POINT logicalEnd)
{
    if (IsTurned(context)) {
        const std::vector<POINT> polygon = ArcPolygon(kind, box, logicalStart, logicalEnd,
            context.State().arcDirection == AD_CLOCKWISE, FigureDetail(context.Map()));
        const INT count = static_cast<INT>(polygon.size());
        return kind == ArcKind::Arc ? Polyline(context, polygon)
                                    : PolyPolygon(context, polygon, { &count, 1 });
    }
    Painter dc(*this, context);
    const FigureBoxes f = BoxesFor(dc, box.left, box.top, box.right, box.bottom);
    const POINT start = dc.Map().ToDevice(logicalStart);
    const POINT end = dc.Map().ToDevice(logicalEnd);
    const bool clockwise = dc.State().arcDirection == AD_CLOCKWISE;
    const RECT shapeBox = f.hasPen ? f.outer : f.fill;
    const Region wedge = Wedge(shapeBox, start, end, clockwise, f.window);

    StrokeRegions outline = BoxOutline(f, EllipseShape);
    outline.on = outline.on.Intersect(wedge);
    // The path the pen follows: the ellipse through the middle of the outline.
    const RECT path = f.hasPen ? RECT { f.outer.left + f.penWidth / 2, f.outer.top + f.penWidth / 2,
        f.outer.right - (f.penWidth + 1) / 2, f.outer.bottom - (f.penWidth + 1) / 2 }
                               : f.fill;
    const std::vector<PointF> arc = EllipseArc(path, start, end, clockwise);
    const auto round = [](PointF p) { return POINT { LONG(std::lround(p.x)), LONG(std::lround(p.y)) }; };
    const POINT arcStart = round(arc.front()), arcEnd = round(arc.back());
    const POINT centre { (path.left + path.right) / 2, (path.top + path.bottom) / 2 };
    if (f.hasPen && kind != ArcKind::Arc) {
        std::vector<POINT> lines = kind == ArcKind::Pie ? std::vector<POINT> { arcEnd, centre, arcStart }
                                                        : std::vector<POINT> { arcEnd, arcStart };
        StrokeRegions radii = StrokePolyline(lines, false, dc.SelectedPen(), f.penWidth, f.window);
        std::vector<POINT> last;
        LinePixels(lines.back(), lines.back(), last);
        outline.on = Region::Combine(outline.on, radii.on, RGN_OR);
        outline.on = Region::Combine(outline.on, PixelRegion(last), RGN_OR);
    }
    if (kind == ArcKind::Arc) {
        // An arc has no interior; its pen is the only thing drawn.
        PaintStroke(dc, outline);
        return true;
    }
    Region interior = EllipseRegion(f.fill, f.window);
    if (kind == ArcKind::Pie) {
        interior = interior.Intersect(Wedge(f.fill, start, end, clockwise, f.window));
    } else {
        interior = interior.Intersect(PolygonRegionF(EllipseArc(f.fill, start, end, clockwise), f.window));
    }
    PaintFigure(dc, std::move(interior), outline);
    return true;
}

bool RasterDevice::PolyPolygon(
    DeviceContext& context, std::span<const POINT> points, std::span<const INT> counts)
{
    Painter dc(*this, context);
    const std::vector<POINT> device = ToDevice(dc, points);
    const Pen& pen = dc.SelectedPen();
    const LONG width = PenDeviceWidth(dc, pen);
    const RECT window = dc.DeviceClip().Bounds();
    if (PaintPolygonsBySpans(dc, device, counts, width, window))
        return true;
    StrokeRegions outline;
    size_t first = 0;
    for (const INT count : counts) {
        const auto part
            = StrokePolyline({ device.data() + first, static_cast<size_t>(count) }, true, pen, width, window);
        outline.on = Region::Combine(outline.on, part.on, RGN_OR);
        outline.off = Region::Combine(outline.off, part.off, RGN_OR);
        first += count;
    }
    outline.off = Region::Combine(outline.off, outline.on, RGN_DIFF);
    PaintFigure(dc, PolygonRegion(device, counts, dc.State().polyFillMode, window), outline);
    return true;
}

bool RasterDevice::Rectangle(DeviceContext& context, const RECT& box)
{
    if (IsTurned(context)) {
        const POINT corners[] = { { box.left, box.top }, { box.right, box.top }, { box.right, box.bottom },
            { box.left, box.bottom } };
        const INT count = 4;
        return PolyPolygon(context, corners, { &count, 1 });
    }
    Painter dc(*this, context);
    const FigureBoxes f = BoxesFor(dc, box.left, box.top, box.right, box.bottom);
    StrokeRegions outline;
    const Pen& pen = dc.SelectedPen();
    if (f.hasPen && f.penWidth == 1 && pen.LineStyle() != PS_SOLID && pen.LineStyle() != PS_INSIDEFRAME) {
        // Dashed outlines follow the rectangle's path so the dashes run round it.
        const POINT path[] = { { f.outer.left, f.outer.top }, { f.outer.right - 1, f.outer.top },
            { f.outer.right - 1, f.outer.bottom - 1 }, { f.outer.left, f.outer.bottom - 1 } };
        outline = StrokePolyline(path, true, pen, 1, f.window);
    } else {
        outline = BoxOutline(f, [](RECT rc, const RECT&) { return Region(rc); });
    }
    PaintFigure(dc, Region(f.fill), outline);
    return true;
}

bool RasterDevice::RoundRect(DeviceContext& context, const RECT& box, SIZE corner)
{
    if (IsTurned(context)) {
        const std::vector<POINT> polygon = RoundRectPolygon(box, corner, FigureDetail(context.Map()));
        const INT count = static_cast<INT>(polygon.size());
        return PolyPolygon(context, polygon, { &count, 1 });
    }
    Painter dc(*this, context);
    const FigureBoxes f = BoxesFor(dc, box.left, box.top, box.right, box.bottom);
    const LONG cw = dc.Map().LengthToDeviceX(corner.cx), ch = dc.Map().LengthToDeviceY(corner.cy);
    StrokeRegions outline;
    if (f.hasPen) {
        outline.on = Region::Combine(RoundRectRegion(f.outer, cw, ch, f.window),
            RoundRectRegion(f.inner, cw - 2 * f.penWidth, ch - 2 * f.penWidth, f.window), RGN_DIFF);
    }
    PaintFigure(dc, RoundRectRegion(f.fill, cw, ch, f.window), outline);
    return true;
}

bool RasterDevice::Ellipse(DeviceContext& context, const RECT& box)
{
    if (IsTurned(context)) {
        const std::vector<POINT> polygon = EllipsePolygon(box, FigureDetail(context.Map()));
        const INT count = static_cast<INT>(polygon.size());
        return PolyPolygon(context, polygon, { &count, 1 });
    }
    Painter dc(*this, context);
    const FigureBoxes f = BoxesFor(dc, box.left, box.top, box.right, box.bottom);
    if (!PaintEllipseBySpans(dc, f))
        PaintFigure(dc, EllipseRegion(f.fill, f.window), BoxOutline(f, EllipseShape));
    return true;
}

} // namespace gdi
