// The back end of a device context: what the device is, what it answers about itself, and the
// drawing calls the exports hand it. A raster device turns the calls into pixels; a recording
// device writes them down.
//
// The DC keeps the attribute state (selected objects, colours, modes, text settings, brush
// origin, current position, mapping, clip region) and the saved states, the same for every
// device; the device keeps what depends on its kind: capabilities, where its output goes, and
// how the DC's mapping and clip reach that output. Exports check their arguments and turn
// handles into objects; the device gets each call with the caller's logical coordinates,
// unmapped, and reads the DC's state as it needs.
#pragma once

#include "Mapping.h"
#include "TextString.h"
#include <platform/GdiRegion.h>

#include <platform/GdiSurface.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace gdi {

class Bitmap;
class Brush;
class DeviceContext;
class ObjectBase;
class RasterDevice;
struct DibFormat;

// The figures on the ellipse of a box between two rays.
enum class ArcKind { Arc, Pie, Chord };

// A brush argument after its handle was checked: a brush, or the solid colour FillRect and
// FrameRect take as a system colour index in place of one.
struct BrushArgument {
    const Brush* brush = nullptr;
    COLORREF color = 0; // when there is no brush
};

// A blit rectangle as callers give it: an origin and a signed size, in logical units.
struct BlitBox {
    int x;
    int y;
    int width;
    int height;
};

inline RECT BoxRect(const BlitBox& box)
{
    return { box.x, box.y, box.x + box.width, box.y + box.height };
}

// The picture of a DIB call: the caller's header and bits, and the format checked from them.
struct DibSource {
    const BITMAPINFO* info;
    UINT usage;
    const DibFormat& format;
    const uint8_t* bits;
};

// The state calls a DC tells its device about after applying them, so that a recording device
// can write them down in the order they were made.
enum class StateCall {
    SaveDC,
    RestoreDC, // args: the level as given
    TextColor, // args: the value as given, for each attribute call below
    BkColor,
    BkMode,
    TextAlign,
    TextCharacterExtra,
    TextJustification, // args: extra, count
    MapperFlags,
    Rop2,
    PolyFillMode,
    StretchBltMode,
    ArcDirection,
    MapMode,
    WindowOrg, // args: x, y, for each origin, extent and offset call below
    WindowExt,
    ViewportOrg,
    ViewportExt,
    OffsetWindowOrg,
    OffsetViewportOrg,
    ScaleWindowExt, // args: x numerator, x denominator, y numerator, y denominator
    ScaleViewportExt,
    MoveTo, // args: x, y
    IntersectClipRect, // args: left, top, right, bottom
    ExcludeClipRect,
    OffsetClipRgn, // args: x, y
    ClipRegion, // the clip region was replaced or combined: the result is the DC's clip
    SelectObject, // object: the pen, brush, font or palette selected
    RealizePalette,
    WorldTransform, // xform: the transform set
    ModifyWorldTransform, // args: the mode; xform: the transform given
};

// A state call as the caller made it: its arguments and the object it selected.
struct StateChange {
    StateCall call;
    std::array<int, 4> args {};
    const ObjectBase* object = nullptr;
    XFORM xform {};
};

// Exported for the tests, which put DCs on devices of their own.
class PLATFORM_API Device {
public:
    explicit Device(const DeviceCaps& caps);
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const DeviceCaps& Caps() const { return m_caps; }
    // Size in pixels and millimetres, which the fixed mapping modes scale by.
    DeviceMetrics Metrics() const;
    int GetDeviceCaps(int index) const;
    // The capabilities of a memory DC made compatible with a DC on this device.
    virtual DeviceCaps CompatibleCaps() const = 0;
    // The device as a raster device, whose pixels blits and pictures can read; null when the
    // device has no pixels.
    virtual RasterDevice* Raster() = 0;

    // What the DC can reach, in device units: the device's area within the DC's clip region
    // (and, for a window, its visible region). GetClipBox and the visibility tests read it.
    virtual Region DeviceClip(const DeviceContext& dc) = 0;
    // GetNearestColor: the colour the device would show for `color`.
    virtual COLORREF NearestColor(const DeviceContext& dc, COLORREF color) = 0;
    virtual COLORREF GetPixel(DeviceContext& dc, POINT point) = 0;

    // Lines. LineTo and the -To calls start at the DC's current position; the caller moves it.
    virtual bool LineTo(DeviceContext& dc, POINT to) = 0;
    virtual bool Polyline(DeviceContext& dc, std::span<const POINT> points) = 0;
    virtual bool PolylineTo(DeviceContext& dc, std::span<const POINT> points) = 0;
    virtual bool PolyBezier(DeviceContext& dc, std::span<const POINT> points) = 0;
    virtual bool PolyBezierTo(DeviceContext& dc, std::span<const POINT> points) = 0;

    // Figures: outlined with the pen, filled with the brush. Boxes come as the caller gave them.
    virtual bool PolyPolygon(DeviceContext& dc, std::span<const POINT> points, std::span<const INT> counts)
        = 0;
    virtual bool Rectangle(DeviceContext& dc, const RECT& box) = 0;
    virtual bool RoundRect(DeviceContext& dc, const RECT& box, SIZE corner) = 0;
    virtual bool Ellipse(DeviceContext& dc, const RECT& box) = 0;
    virtual bool ArcFigure(DeviceContext& dc, ArcKind kind, const RECT& box, POINT start, POINT end) = 0;

    // Rectangles, edges and pixels.
    virtual bool FillRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush) = 0;
    virtual bool FrameRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush) = 0;
    virtual bool InvertRect(DeviceContext& dc, const RECT& rc) = 0;
    virtual bool DrawFocusRect(DeviceContext& dc, const RECT& rc) = 0;
    // Draws the edge and leaves in `rc` the rectangle inside it, for BF_ADJUST.
    virtual bool DrawEdge(DeviceContext& dc, RECT& rc, UINT edge, UINT flags) = 0;
    virtual COLORREF SetPixel(DeviceContext& dc, POINT point, COLORREF color) = 0;
    virtual bool ExtFloodFill(DeviceContext& dc, POINT start, COLORREF color, UINT type) = 0;

    // Regions, in logical units.
    virtual bool PaintRgn(DeviceContext& dc, const Region& region) = 0;
    virtual bool FillRgn(DeviceContext& dc, const Region& region, const Brush& brush) = 0;
    virtual bool InvertRgn(DeviceContext& dc, const Region& region) = 0;
    virtual bool FrameRgn(DeviceContext& dc, const Region& region, const Brush& brush, SIZE frame) = 0;

    // Block transfers. A source DC is read through its own mapping.
    virtual bool PatBlt(DeviceContext& dc, const BlitBox& box, DWORD rop) = 0;
    virtual bool StretchBlt(
        DeviceContext& dc, const BlitBox& dest, DeviceContext& src, const BlitBox& source, DWORD rop)
        = 0;
    // The mask is monochrome; `src` is null when neither ROP of the ROP4 reads the source.
    virtual bool MaskBlt(DeviceContext& dc, const BlitBox& dest, DeviceContext* src, POINT source,
        const Bitmap& mask, POINT maskAt, DWORD rop4)
        = 0;
    // `source` counts rows from the top of the picture.
    virtual bool StretchDIBits(
        DeviceContext& dc, const BlitBox& dest, const BlitBox& source, const DibSource& dib, DWORD rop)
        = 0;
    // The bits hold only scans [startScan, startScan + lines); `source` counts rows from the top.
    virtual bool SetDIBitsToDevice(DeviceContext& dc, const BlitBox& dest, POINT source, UINT startScan,
        UINT lines, const DibSource& dib)
        = 0;

    // ExtTextOut: text with the DC's font, colours, alignment and spacing; `dx` holds one logical
    // advance per byte (or unit) when given. With TA_UPDATECP the device moves the current
    // position.
    virtual bool OutputText(
        DeviceContext& dc, POINT at, UINT options, const RECT* rect, const TextString& text, const INT* dx)
        = 0;
    // DrawText's mnemonic underline: a bar in the text colour under the characters from `from`
    // to `to` of a line drawn from its top at `from`, whose ascent is `ascent`; within `clip`
    // when given. Logical units.
    virtual void MnemonicUnderline(DeviceContext& dc, POINT from, POINT to, int ascent, const RECT* clip) = 0;

    // A state call the DC has applied; devices that only draw ignore it.
    virtual void StateChanged(DeviceContext& dc, const StateChange& change);

private:
    DeviceCaps m_caps;
};

} // namespace gdi
