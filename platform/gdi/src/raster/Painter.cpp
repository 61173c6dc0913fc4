// Raster drawing calls under way: the DIB-section bracket, coverage masks, regions and
// rectangles painted through the clip, and the inks brushes paint with.
#include "Painter.h"

#include "Brush.h"
#include "CoverageBlend.h"

#include <algorithm>

namespace gdi {

// Drawing happens between BeginDraw, called when a Painter is constructed, and EndDraw, called
// when it is destroyed, so pixels must be painted while the Painter is alive. Callers give device
// coordinates; the painting routines add Origin() to reach surface coordinates, in which the clip
// and the target's rows are addressed, then pass the work to PaintRegion, PaintRect or
// BlendCoverage. Without a target they paint nothing. MakeBrushInk prepares the ink for brush
// fills from the DC's current colours, background mode and brush origin.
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

// Subtracts the origin from the surface clip's bounds: with an origin of x = 100, a clip from 120
// to 200 becomes 20 to 100. Empty bounds are returned unshifted.
RECT Painter::DeviceClipBounds() const
{
    const RECT bounds = SurfaceClip().Bounds();
    return IsEmpty(bounds) ? bounds : Offset(bounds, -Origin().x, -Origin().y);
}

void Painter::PaintCoverage(
    RECT deviceBox, const uint8_t* alpha, ptrdiff_t stride, COLORREF color, const RECT* extraClip) const
{
    CoveragePainter(*this, deviceBox, color, extraClip).Paint(deviceBox, alpha, stride);
}

// The region is taken by value because it is shifted to surface coordinates in place.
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

CoveragePainter::CoveragePainter(
    const Painter& painter, RECT deviceBounds, COLORREF color, const RECT* extraClip)
    : m_target(painter.Target())
    , m_origin(painter.Origin())
    , m_ink(painter.ResolveColor(color))
{
    // The null target is kept, and Paint tests it before using the box or clip left unset here.
    if (!m_target)
        return;
    if (extraClip)
        deviceBounds = Intersect(deviceBounds, *extraClip);
    const RECT bounds = Offset(deviceBounds, m_origin.x, m_origin.y);
    const Region& surfaceClip = painter.SurfaceClip();
    // An unset m_clip tells Paint that m_box is the whole clip, which saves walking bands for each
    // mask.
    if (surfaceClip.Complexity() == SIMPLEREGION)
        m_box = Intersect(surfaceClip.Bounds(), bounds);
    else
        m_clip = surfaceClip.Intersect(bounds);
}

void CoveragePainter::Paint(RECT deviceBox, const uint8_t* alpha, ptrdiff_t stride) const
{
    if (!m_target || !alpha)
        return;
    const RECT box = Offset(deviceBox, m_origin.x, m_origin.y);
    const bool mono = m_target->IsMonochrome();
    const auto paint = [&](RECT part) {
        for (LONG y = part.top; y < part.bottom; ++y) {
            // Clipping must also skip into the mask: for a part starting 3 pixels right of the
            // box, on its third row with a stride of 16, the offset is 2 * 16 + 3 = 35.
            const uint8_t* src = alpha + (y - box.top) * stride + (part.left - box.left);
            BlendCoverage(m_target->Row(y) + part.left, src, Width(part), m_ink, mono);
        }
    };
    if (!m_clip) {
        paint(Intersect(m_box, box));
        return;
    }
    // Bands run from top to bottom, so those above the box are skipped and the first one at or
    // below its bottom ends the walk.
    for (const Band& band : m_clip->Bands()) {
        if (band.bottom <= box.top)
            continue;
        if (band.top >= box.bottom)
            break;
        const LONG top = std::max(band.top, box.top), bottom = std::min(band.bottom, box.bottom);
        for (const Span& span : band.spans)
            paint(Intersect({ span.left, top, span.right, bottom }, box));
    }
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
                // Gaps between hatch lines are marked unpainted only in TRANSPARENT mode;
                // otherwise the mask is dropped below, and an empty mask means that the whole tile
                // paints.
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
        // A copy, since the pixels may be recoloured for this DC while the brush keeps its own.
        std::vector<Pixel> pixels = brush.Pattern();
        if (brush.IsMonochromePattern()) {
            const Pixel fore = dc.ResolveColor(s.textColor);
            const Pixel back = dc.ResolveColor(s.bkColor);
            // Zero pixels take the text colour and nonzero ones the background colour, as in
            // monochrome-to-colour blits.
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
