// One drawing call on a raster device: the DC's state together with the device's pixels, clip
// and colours, which the raster routines draw through.
#pragma once

#include "DeviceContext.h"
#include "Raster.h"
#include "RasterDevice.h"

#include <optional>

namespace gdi {

// Lives for one call: it brings a DIB section's pixels in when it starts and writes them back
// when it ends.
class Painter {
public:
    Painter(RasterDevice& device, DeviceContext& dc);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    DeviceContext& DC() const { return m_dc; }
    RasterDevice& Raster() const { return m_device; }
    DCState& State() const { return m_dc.State(); }
    const Mapping& Map() const { return m_dc.Map(); }
    Pen& SelectedPen() const { return m_dc.SelectedPen(); }
    Brush& SelectedBrush() const { return m_dc.SelectedBrush(); }

    Surface* Target() const { return m_device.Target(m_dc); }
    POINT Origin() const { return m_device.Origin(); }
    const Region& SurfaceClip() const { return m_device.SurfaceClip(m_dc); }
    Region DeviceClip() const { return m_device.DeviceClip(m_dc); }
    // The bounds of DeviceClip, from the clip kept for the surface.
    RECT DeviceClipBounds() const;
    Pixel ResolveColor(COLORREF color) const { return m_device.ResolveColor(m_dc, color); }

    // Device coordinates, through the clip.
    // Paints an 8-bit coverage mask: 255 takes `color`, lower values blend towards it.
    void PaintCoverage(RECT deviceBox, const uint8_t* alpha, ptrdiff_t stride, COLORREF color,
        const RECT* extraClip = nullptr) const;
    void PaintDeviceRegion(Region region, const Ink& ink) const;
    // Fills a rectangle with a colour (opaque text background), ROP2 ignored.
    void FillDeviceRect(RECT deviceRect, COLORREF color, const RECT* extraClip = nullptr) const;

private:
    RasterDevice& m_device;
    DeviceContext& m_dc;
};

// Paints many coverage masks of one colour within device `bounds` (and `extraClip`), the clip
// and the colour worked out once: text draws each glyph straight onto the target through it.
class CoveragePainter {
public:
    CoveragePainter(
        const Painter& painter, RECT deviceBounds, COLORREF color, const RECT* extraClip = nullptr);

    // Device coordinates; `alpha` holds the rows of `deviceBox`, `stride` bytes apart.
    void Paint(RECT deviceBox, const uint8_t* alpha, ptrdiff_t stride) const;

private:
    Surface* m_target;
    POINT m_origin;
    // Surface coordinates: a rectangle, or a region when the DC's clip is not one.
    RECT m_box {};
    std::optional<Region> m_clip;
    Pixel m_ink;
};

// What a brush paints with in a DC: colours resolved for the target, the pattern anchored at
// the brush origin, the given ROP2. Nothing for the null brush.
std::optional<Ink> MakeBrushInk(const Painter& dc, const Brush& brush, int rop2);

} // namespace gdi
