// Raster lines: polylines and Bézier curves stroked with the pen.
#include "RasterDevice.h"

#include "Geometry.h"
#include "Painter.h"
#include "Pen.h"
#include "Stroke.h"

#include <vector>

namespace gdi {
namespace {

// Strokes logical points with the DC's pen.
void StrokeLogical(RasterDevice& device, DeviceContext& context, std::span<const POINT> logical, bool closed)
{
    std::vector<POINT> points;
    points.reserve(logical.size());
    for (const POINT& p : logical)
        points.push_back(context.Map().ToDevice(p));
    Painter dc(device, context);
    const Pen& pen = dc.SelectedPen();
    const RECT window = dc.DeviceClip().Bounds();
    if (points.size() == 2 && !closed && PaintThinSegment(dc, points[0], points[1], window))
        return;
    const LONG width = PenDeviceWidth(dc, pen);
    if (!PaintSolidStroke(dc, points, closed, width, window))
        PaintStroke(dc, StrokePolyline(points, closed, pen, width, window));
}

// The current position followed by the given points.
std::vector<POINT> FromCurrentPosition(const DeviceContext& dc, std::span<const POINT> points)
{
    std::vector<POINT> all { dc.State().currentPos };
    all.insert(all.end(), points.begin(), points.end());
    return all;
}

} // namespace

bool RasterDevice::LineTo(DeviceContext& dc, POINT to)
{
    const POINT line[] = { dc.State().currentPos, to };
    StrokeLogical(*this, dc, line, false);
    return true;
}

bool RasterDevice::Polyline(DeviceContext& dc, std::span<const POINT> points)
{
    StrokeLogical(*this, dc, points, false);
    return true;
}

bool RasterDevice::PolylineTo(DeviceContext& dc, std::span<const POINT> points)
{
    StrokeLogical(*this, dc, FromCurrentPosition(dc, points), false);
    return true;
}

bool RasterDevice::PolyBezier(DeviceContext& dc, std::span<const POINT> points)
{
    StrokeLogical(*this, dc, FlattenBeziers(points), false);
    return true;
}

bool RasterDevice::PolyBezierTo(DeviceContext& dc, std::span<const POINT> points)
{
    StrokeLogical(*this, dc, FlattenBeziers(FromCurrentPosition(dc, points)), false);
    return true;
}

} // namespace gdi
