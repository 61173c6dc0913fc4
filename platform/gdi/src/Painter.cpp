// Raster drawing calls under way: the DIB-section bracket, coverage masks, regions and
// rectangles painted through the clip, and the inks brushes paint with.
#include "Painter.h"

#include "Brush.h"

#include <algorithm>

namespace gdi {

// Brackets raster drawing on a device and paints masks, regions and rectangles while the bracket
// is open. The constructor calls BeginDraw and the destructor EndDraw, so a Painter has to live as
// long as the drawing it covers. The paint methods take device coordinates, add the DC's origin to
// reach the surface and limit the result to the surface clip. MakeBrushInk turns a brush and the
// DC's colours into the Ink that region painting uses.
Painter::Painter(RasterDevice& device, DeviceContext& dc)
    : m_device(device)
    , m_dc(dc)
{
    m_device.BeginDraw(m_dc);
}

Painter::~Painter()
{
    // Running in the destructor, this closes the bracket on early returns and exceptions too.
    m_device.EndDraw(m_dc);
}

// Blends a colour into the surface through an 8-bit mask whose first byte belongs to the top-left
// pixel of deviceBox. Both deviceBox and extraClip are in device coordinates.
void Painter::PaintCoverage(
    RECT deviceBox, const uint8_t* alpha, ptrdiff_t stride, COLORREF color, const RECT* extraClip) const
{
    Surface* target = Target();
    if (!target || !alpha)
        return;
    const POINT origin = Origin();
    Region clip = SurfaceClip().Intersect(OffsetRectBy(deviceBox, origin.x, origin.y));
    if (extraClip)
        clip = clip.Intersect(OffsetRectBy(*extraClip, origin.x, origin.y));
    const Pixel ink = ResolveColor(color);
    const bool mono = target->IsMonochrome();
    ForEachSpan(clip, [&](LONG y, LONG left, LONG right) {
        // Shifts the mask row so that a surface x can index it. With origin (100,50) and a box at
        // (10,5), surface pixel (112,57) reads row 2, column 2.
        const uint8_t* src = alpha + (y - origin.y - deviceBox.top) * stride - deviceBox.left - origin.x;
        Pixel* row = target->Row(y);
        for (LONG x = left; x < right; ++x) {
            const unsigned a = src[x];
            if (a == 0)
                continue;
            // A monochrome surface cannot hold a blend, so coverage from 128 up becomes ink and
            // less leaves the pixel alone.
            if (a == 255 || mono) {
                if (a >= 128 || !mono)
                    row[x] = ink;
                continue;
            }
            const Pixel d = row[x];
            Pixel out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const unsigned dc = (d >> shift) & 0xFF, ic = (ink >> shift) & 0xFF;
                // Adding 127 rounds the division to the nearest value: 255 over 0 at coverage 128
                // gives (32640 + 127) / 255 = 128.
                out |= ((dc * (255 - a) + ic * a + 127) / 255) << shift;
            }
            row[x] = out;
        }
    });
}

void Painter::PaintDeviceRegion(Region region, const Ink& ink) const
{
    Surface* target = Target();
    if (!target || region.IsEmpty())
        return;
    // The region was passed by value, so shifting it to surface coordinates leaves the caller's
    // copy unchanged.
    region.Offset(Origin().x, Origin().y);
    PaintRegion(*target, SurfaceClip(), region, ink);
}

void Painter::FillDeviceRect(RECT deviceRect, COLORREF color, const RECT* extraClip) const
{
    Surface* target = Target();
    if (!target)
        return;
    // Corners are put in order first, because the intersection below needs an ordered rectangle.
    RECT rc = NormalizedRect(deviceRect);
    if (extraClip)
        rc = IntersectRects(rc, *extraClip);
    PaintRect(*target, SurfaceClip(), OffsetRectBy(rc, Origin().x, Origin().y),
        Ink::Solid(ResolveColor(color), R2_COPYPEN));
}

std::optional<Ink> MakeBrushInk(const Painter& dc, const Brush& brush, int rop2)
{
    const DCState& s = dc.State();
    // The brush origin is in device coordinates of the DC; patterns repeat from it on the surface.
    const POINT origin { s.brushOrg.x + dc.Origin().x, s.brushOrg.y + dc.Origin().y };
    switch (brush.Style()) {
    case BS_NULL:
        // No ink tells the caller to paint nothing, which is not an error.
        return std::nullopt;
    case BS_HATCHED: {
        std::vector<Pixel> pixels(64);
        std::vector<uint8_t> opaque(64, 1);
        const Pixel fore = dc.ResolveColor(brush.Color());
        const Pixel back = dc.ResolveColor(s.bkColor);
        for (LONG y = 0; y < 8; ++y) {
            for (LONG x = 0; x < 8; ++x) {
                const bool line = HatchBit(brush.Hatch(), x, y);
                pixels[y * 8 + x] = line ? fore : back;
                // In transparent mode the gaps between hatch lines are masked out, so the
                // destination shows through; in opaque mode they take the background colour and no
                // mask is passed.
                if (!line && s.bkMode == TRANSPARENT)
                    opaque[y * 8 + x] = 0;
            }
        }
        return Ink::Pattern(std::move(pixels), 8, 8, origin, rop2,
            s.bkMode == TRANSPARENT ? std::move(opaque) : std::vector<uint8_t>());
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
        // A copy, because the pixels may be recoloured below for this DC while the brush keeps its
        // own.
        std::vector<Pixel> pixels = brush.Pattern();
        if (brush.IsMonochromePattern()) {
            const Pixel fore = dc.ResolveColor(s.textColor);
            const Pixel back = dc.ResolveColor(s.bkColor);
            // In a monochrome pattern, nonzero pixels take the background colour and zero pixels
            // the text colour, both read from the DC at the time of the call.
            for (Pixel& p : pixels)
                p = p ? back : fore;
        } else if (Surface* target = dc.Target(); target && target->IsMonochrome()) {
            for (Pixel& p : pixels)
                p = dc.ResolveColor(ColorRefFromPixel(p));
        }
        return Ink::Pattern(std::move(pixels), brush.PatternWidth(), brush.PatternHeight(), origin, rop2);
    }
    default:
        return Ink::Solid(dc.ResolveColor(brush.Color()), rop2);
    }
}

} // namespace gdi
