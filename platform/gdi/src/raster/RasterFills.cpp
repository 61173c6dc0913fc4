// Raster rectangle fills and frames, focus rectangles, 3-D edges, single pixels, flood fills and
// painted regions.
#include "RasterDevice.h"

#include "Brush.h"
#include "Edges.h"
#include "Geometry.h"
#include "Painter.h"
#include "Stroke.h"

#include <win32/GdiDraw.h>

#include <optional>
#include <vector>

namespace gdi {
namespace {

// The surface pixel under a logical point; null where the DC may not draw.
Pixel* PixelAt(const Painter& dc, POINT logical)
{
    const POINT p = dc.Map().ToDevice(logical);
    const POINT s { p.x + dc.Origin().x, p.y + dc.Origin().y };
    Surface* target = dc.Target();
    if (!target || !dc.SurfaceClip().Contains(s.x, s.y))
        return nullptr;
    return target->Row(s.y) + s.x;
}

// The ink of a brush argument: a brush, or a system colour.
std::optional<Ink> BrushArgumentInk(const Painter& dc, const BrushArgument& argument)
{
    if (argument.brush)
        return MakeBrushInk(dc, *argument.brush, R2_COPYPEN);
    return Ink::Solid(dc.ResolveColor(argument.color), R2_COPYPEN);
}

// Paints a logical region with an ink made for the call.
template <class MakeInk>
bool PaintLogicalRegion(Painter& dc, const Region& region, MakeInk&& makeInk)
{
    Surface* target = dc.Target();
    if (!target)
        return true;
    std::optional<Ink> ink = makeInk(dc);
    if (!ink)
        return true;
    Region shape = ToDeviceRegion(dc.Map(), region);
    shape.Offset(dc.Origin().x, dc.Origin().y);
    PaintRegion(*target, dc.SurfaceClip(), shape, *ink);
    return true;
}

} // namespace

bool RasterDevice::FillRect(DeviceContext& context, const RECT& rc, const BrushArgument& brush)
{
    Painter dc(*this, context);
    if (auto ink = BrushArgumentInk(dc, brush))
        dc.PaintDeviceRegion(Region(dc.Map().ToDeviceRect(rc)), *ink);
    return true;
}

bool RasterDevice::FrameRect(DeviceContext& context, const RECT& rc, const BrushArgument& brush)
{
    Painter dc(*this, context);
    if (auto ink = BrushArgumentInk(dc, brush))
        dc.PaintDeviceRegion(Frame(dc.Map().ToDeviceRect(rc)), *ink);
    return true;
}

bool RasterDevice::InvertRect(DeviceContext& context, const RECT& rc)
{
    Painter dc(*this, context);
    dc.PaintDeviceRegion(Region(dc.Map().ToDeviceRect(rc)), Ink::Solid(0, R2_NOT));
    return true;
}

bool RasterDevice::DrawFocusRect(DeviceContext& context, const RECT& rc)
{
    Painter dc(*this, context);
    // A dotted frame drawn by inverting every other pixel, so that drawing it again erases it.
    std::vector<Pixel> checker { 0xFFFFFF, 0, 0, 0xFFFFFF };
    const POINT origin = dc.Origin();
    dc.PaintDeviceRegion(
        Frame(dc.Map().ToDeviceRect(rc)), Ink::Pattern(std::move(checker), 2, 2, origin, R2_XORPEN));
    return true;
}

bool RasterDevice::DrawEdge(DeviceContext& context, RECT& rc, UINT edge, UINT flags)
{
    Painter dc(*this, context);
    // Each border is one device pixel.
    const EdgeLayout layout = LayoutEdge(dc.Map().ToDeviceRect(rc), edge, flags);
    for (const EdgeFill& fill : layout.fills)
        dc.PaintDeviceRegion(Region(fill.rect), Ink::Solid(dc.ResolveColor(fill.color), R2_COPYPEN));
    const POINT a = dc.Map().ToLogical({ layout.inside.left, layout.inside.top });
    const POINT b = dc.Map().ToLogical({ layout.inside.right, layout.inside.bottom });
    rc = { a.x, a.y, b.x, b.y };
    return true;
}

COLORREF RasterDevice::SetPixel(DeviceContext& context, POINT point, COLORREF color)
{
    Painter dc(*this, context);
    Pixel* pixel = PixelAt(dc, point);
    if (!pixel)
        return CLR_INVALID;
    *pixel = dc.ResolveColor(color);
    return ColorRefFromPixel(*pixel);
}

COLORREF RasterDevice::GetPixel(DeviceContext& context, POINT point)
{
    Painter dc(*this, context);
    const Pixel* pixel = PixelAt(dc, point);
    return pixel ? ColorRefFromPixel(*pixel) : CLR_INVALID;
}

bool RasterDevice::ExtFloodFill(DeviceContext& context, POINT point, COLORREF color, UINT type)
{
    Painter dc(*this, context);
    Surface* target = dc.Target();
    const POINT p = dc.Map().ToDevice(point);
    const POINT start { p.x + dc.Origin().x, p.y + dc.Origin().y };
    const Region& clip = dc.SurfaceClip();
    if (!target || !clip.Contains(start.x, start.y))
        return false;
    const Pixel key = dc.ResolveColor(color);
    // Inside the fill: not the border colour, or the surface colour, and not yet visited.
    const auto fillable = [&](LONG px, LONG py) {
        const bool match = target->At(px, py) == key;
        return type == FLOODFILLBORDER ? !match : match;
    };
    if (!fillable(start.x, start.y))
        return false;
    const RECT bounds = Intersect(clip.Bounds(), target->Bounds());
    const LONG width = bounds.right - bounds.left;
    std::vector<uint8_t> seen(static_cast<size_t>(width) * (bounds.bottom - bounds.top), 0);
    const auto visited = [&](LONG px, LONG py) -> uint8_t& {
        return seen[static_cast<size_t>(py - bounds.top) * width + (px - bounds.left)];
    };
    const auto ok = [&](LONG px, LONG py) {
        return px >= bounds.left && px < bounds.right && py >= bounds.top && py < bounds.bottom
            && !visited(px, py) && clip.Contains(px, py) && fillable(px, py);
    };
    // Span fill: take the whole run around a seed, then seed the rows above and below.
    std::vector<POINT> pixels;
    std::vector<POINT> stack { start };
    while (!stack.empty()) {
        const POINT seed = stack.back();
        stack.pop_back();
        if (!ok(seed.x, seed.y))
            continue;
        LONG left = seed.x, right = seed.x;
        while (ok(left - 1, seed.y))
            --left;
        while (ok(right + 1, seed.y))
            ++right;
        for (LONG px = left; px <= right; ++px) {
            visited(px, seed.y) = 1;
            pixels.push_back({ px, seed.y });
            stack.push_back({ px, seed.y - 1 });
            stack.push_back({ px, seed.y + 1 });
        }
    }
    Region area = PixelRegion(std::move(pixels));
    area.Offset(-dc.Origin().x, -dc.Origin().y);
    if (auto ink = MakeBrushInk(dc, dc.SelectedBrush(), R2_COPYPEN))
        dc.PaintDeviceRegion(std::move(area), *ink);
    return true;
}

bool RasterDevice::PaintRgn(DeviceContext& context, const Region& region)
{
    Painter dc(*this, context);
    return PaintLogicalRegion(
        dc, region, [](Painter& p) { return MakeBrushInk(p, p.SelectedBrush(), p.State().rop2); });
}

bool RasterDevice::FillRgn(DeviceContext& context, const Region& region, const Brush& brush)
{
    Painter dc(*this, context);
    return PaintLogicalRegion(
        dc, region, [&brush](Painter& p) { return MakeBrushInk(p, brush, R2_COPYPEN); });
}

bool RasterDevice::InvertRgn(DeviceContext& context, const Region& region)
{
    Painter dc(*this, context);
    return PaintLogicalRegion(dc, region, [](Painter&) { return std::optional(Ink::Solid(0, R2_NOT)); });
}

bool RasterDevice::FrameRgn(DeviceContext& context, const Region& region, const Brush& brush, SIZE frame)
{
    return FillRgn(context, RegionFrame(region, frame), brush);
}

} // namespace gdi
