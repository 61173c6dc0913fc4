// Raster drawing calls under way: the DIB-section bracket, coverage masks, regions and
// rectangles painted through the clip, and the inks brushes paint with.
#include "Painter.h"

#include "Brush.h"

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// x / 255 for x < 65536, without a division.
constexpr unsigned Div255(unsigned x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// Paints one row of coverage: 255 takes `ink`, lower values blend towards it, 0 leaves the pixel
// as it is; a monochrome target takes the ink where the coverage is at least half. The blend
// runs over every pixel without a branch (for 0 and 255 it gives exactly the pixel and the ink),
// so that the compiler can do several pixels at once.
void BlendCoverage(Pixel* __restrict row, const uint8_t* __restrict cover, LONG count, Pixel ink, bool mono)
{
    if (mono) {
        for (LONG x = 0; x < count; ++x) {
            if (cover[x] >= 128)
                row[x] = ink;
        }
        return;
    }
    const unsigned ir = (ink >> 16) & 0xFF, ig = (ink >> 8) & 0xFF, ib = ink & 0xFF;
    for (LONG x = 0; x < count; ++x) {
        const unsigned a = cover[x], na = 255 - a;
        const Pixel d = row[x];
        const Pixel r = Div255(((d >> 16) & 0xFF) * na + ir * a + 127);
        const Pixel g = Div255(((d >> 8) & 0xFF) * na + ig * a + 127);
        const Pixel b = Div255((d & 0xFF) * na + ib * a + 127);
        // An uncovered pixel keeps its top byte too.
        const Pixel kept = a == 0 ? d & 0xFF000000 : 0;
        row[x] = kept | r << 16 | g << 8 | b;
    }
}

} // namespace

Painter::Painter(RasterDevice& device, DeviceContext& dc)
    : m_device(device)
    , m_dc(dc)
{
    m_device.BeginDraw(m_dc);
}

Painter::~Painter()
{
    m_device.EndDraw(m_dc);
}

void Painter::PaintCoverage(
    RECT deviceBox, const uint8_t* alpha, ptrdiff_t stride, COLORREF color, const RECT* extraClip) const
{
    Surface* target = Target();
    if (!target || !alpha)
        return;
    const POINT origin = Origin();
    Region clip = SurfaceClip().Intersect(Offset(deviceBox, origin.x, origin.y));
    if (extraClip)
        clip = clip.Intersect(Offset(*extraClip, origin.x, origin.y));
    const Pixel ink = ResolveColor(color);
    const bool mono = target->IsMonochrome();
    ForEachSpan(clip, [&](LONG y, LONG left, LONG right) {
        const uint8_t* src = alpha + (y - origin.y - deviceBox.top) * stride - deviceBox.left - origin.x;
        BlendCoverage(target->Row(y) + left, src + left, right - left, ink, mono);
    });
}

void Painter::PaintDeviceRegion(Region region, const Ink& ink) const
{
    Surface* target = Target();
    if (!target || region.IsEmpty())
        return;
    region.Offset(Origin().x, Origin().y);
    PaintRegion(*target, SurfaceClip(), region, ink);
}

void Painter::FillDeviceRect(RECT deviceRect, COLORREF color, const RECT* extraClip) const
{
    Surface* target = Target();
    if (!target)
        return;
    RECT rc = Normalized(deviceRect);
    if (extraClip)
        rc = Intersect(rc, *extraClip);
    PaintRect(*target, SurfaceClip(), Offset(rc, Origin().x, Origin().y),
        Ink::Solid(ResolveColor(color), R2_COPYPEN));
}

std::optional<Ink> MakeBrushInk(const Painter& dc, const Brush& brush, int rop2)
{
    const DCState& s = dc.State();
    // The brush origin is in device coordinates of the DC; patterns repeat from it on the surface.
    const POINT origin { s.brushOrg.x + dc.Origin().x, s.brushOrg.y + dc.Origin().y };
    switch (brush.Style()) {
    case BS_NULL:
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
        std::vector<Pixel> pixels = brush.Pattern();
        if (brush.IsMonochromePattern()) {
            const Pixel fore = dc.ResolveColor(s.textColor);
            const Pixel back = dc.ResolveColor(s.bkColor);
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
