// The raster device: the 32-bit pixels a display, memory, printer or plotter DC draws into, the
// clip it draws through, and its drawing calls, which the Raster*.cpp files implement with the
// raster engine (regions, strokes, inks, ROPs, the text rasteriser).
#pragma once

#include "Device.h"

#include <optional>

namespace gdi {

class RasterDevice final : public Device {
public:
    // Where the pixels are.
    enum class Output {
        Desktop, // the desktop surface at an origin, within a visible region (display DCs)
        SelectedBitmap, // the bitmap selected in the DC (memory DCs)
        OwnSurface, // a page of the device's size (printers and plotters)
    };
    RasterDevice(Output output, const DeviceCaps& caps);

    // Display DCs: the DC's device origin on the desktop and the part of the desktop it may draw
    // in (desktop coordinates; none means all of it).
    void SetDisplay(POINT origin, std::optional<Region> visibleOnDesktop);
    // Maps device coordinates of the DC to surface coordinates (non-zero for display DCs).
    POINT Origin() const { return m_origin; }
    // The pixels a DC on this device draws into; null for a memory DC without a bitmap.
    Surface* Target(const DeviceContext& dc);
    // The effective clip in surface coordinates: the clip region, the visible region and the
    // surface bounds together.
    const Region& SurfaceClip(const DeviceContext& dc);
    // Colour resolution: PALETTEINDEX through the DC's palette, black or white on a monochrome
    // target.
    Pixel ResolveColor(const DeviceContext& dc, COLORREF color);
    // Brings a DIB section's pixels in before drawing or reading, writes them back after; calls
    // may nest, and only the outermost pair moves pixels.
    void BeginDraw(const DeviceContext& dc);
    void EndDraw(const DeviceContext& dc);

    DeviceCaps CompatibleCaps() const override { return Caps(); }
    RasterDevice* Raster() override { return this; }
    Region DeviceClip(const DeviceContext& dc) override;
    COLORREF NearestColor(const DeviceContext& dc, COLORREF color) override;
    COLORREF GetPixel(DeviceContext& dc, POINT point) override;

    bool LineTo(DeviceContext& dc, POINT to) override;
    bool Polyline(DeviceContext& dc, std::span<const POINT> points) override;
    bool PolylineTo(DeviceContext& dc, std::span<const POINT> points) override;
    bool PolyBezier(DeviceContext& dc, std::span<const POINT> points) override;
    bool PolyBezierTo(DeviceContext& dc, std::span<const POINT> points) override;

    bool PolyPolygon(DeviceContext& dc, std::span<const POINT> points, std::span<const INT> counts) override;
    bool Rectangle(DeviceContext& dc, const RECT& box) override;
    bool RoundRect(DeviceContext& dc, const RECT& box, SIZE corner) override;
    bool Ellipse(DeviceContext& dc, const RECT& box) override;
    bool ArcFigure(DeviceContext& dc, ArcKind kind, const RECT& box, POINT start, POINT end) override;

    bool FillRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush) override;
    bool FrameRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush) override;
    bool InvertRect(DeviceContext& dc, const RECT& rc) override;
    bool DrawFocusRect(DeviceContext& dc, const RECT& rc) override;
    bool DrawEdge(DeviceContext& dc, RECT& rc, UINT edge, UINT flags) override;
    COLORREF SetPixel(DeviceContext& dc, POINT point, COLORREF color) override;
    bool ExtFloodFill(DeviceContext& dc, POINT start, COLORREF color, UINT type) override;

    bool PaintRgn(DeviceContext& dc, const Region& region) override;
    bool FillRgn(DeviceContext& dc, const Region& region, const Brush& brush) override;
    bool InvertRgn(DeviceContext& dc, const Region& region) override;
    bool FrameRgn(DeviceContext& dc, const Region& region, const Brush& brush, SIZE frame) override;

    bool PatBlt(DeviceContext& dc, const BlitBox& box, DWORD rop) override;
    bool StretchBlt(DeviceContext& dc, const BlitBox& dest, DeviceContext& src, const BlitBox& source,
        DWORD rop) override;
    bool MaskBlt(DeviceContext& dc, const BlitBox& dest, DeviceContext* src, POINT source, const Bitmap& mask,
        POINT maskAt, DWORD rop4) override;
    bool StretchDIBits(DeviceContext& dc, const BlitBox& dest, const BlitBox& source, const DibSource& dib,
        DWORD rop) override;
    bool SetDIBitsToDevice(DeviceContext& dc, const BlitBox& dest, POINT source, UINT startScan, UINT lines,
        const DibSource& dib) override;

    bool OutputText(DeviceContext& dc, POINT at, UINT options, const RECT* rect, const TextString& text,
        const INT* dx) override;
    void MnemonicUnderline(DeviceContext& dc, POINT from, POINT to, int ascent, const RECT* clip) override;

private:
    Output m_output;
    Surface m_ownSurface; // printers and plotters draw here
    POINT m_origin { 0, 0 };
    std::optional<Region> m_visible; // device coordinates; display DCs only
    Region m_surfaceClip;
    bool m_surfaceClipValid = false;
    unsigned m_surfaceClipGeneration = 0; // the DC's clip generation m_surfaceClip was made for
    int m_drawDepth = 0;
};

// Holds the drawing of a whole metafile playback in a raster DC's pixels: a DIB section's bits
// are written once, when the playback ends (or its bitmap leaves the DC), not after every record.
// A callback that reads the bits themselves between records sees them as they were before.
class HeldDrawing {
public:
    explicit HeldDrawing(HDC hdc);
    ~HeldDrawing();
    HeldDrawing(const HeldDrawing&) = delete;
    HeldDrawing& operator=(const HeldDrawing&) = delete;

private:
    HDC m_hdc;
    RasterDevice* m_device = nullptr;
};

} // namespace gdi
