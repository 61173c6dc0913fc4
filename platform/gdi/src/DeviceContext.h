// The device context: its kind, the surface it draws into, its attribute state, saved states,
// clipping, and the raster entries that drawing and text go through.
#pragma once

#include "GdiObject.h"
#include "Mapping.h"

#include <platform/GdiRegion.h>
#include <platform/GdiSurface.h>

#include <optional>
#include <vector>

namespace gdi {

class Bitmap;
class Brush;
class Pen;
class Palette;
class Ink;

enum class DCKind {
    Display, // draws into the desktop at an origin, limited to a visible region
    Memory, // draws into its selected bitmap
    Device, // a printer or plotter: its own surface, its own capabilities
    Metafile, // recognised only: OBJ_METADC
    EnhMetafile, // recognised only: OBJ_ENHMETADC
};

// Everything SaveDC saves and RestoreDC brings back.
struct DCState {
    ObjectRef pen;
    ObjectRef brush;
    ObjectRef font;
    ObjectRef bitmap;
    ObjectRef palette;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = 0;
    int charExtra = 0;
    int justifyExtra = 0; // SetTextJustification: extra space spread over the break characters
    int justifyCount = 0;
    DWORD mapperFlags = 0;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    POINT brushOrg { 0, 0 };
    POINT currentPos { 0, 0 };
    Mapping mapping;
    std::optional<Region> clip; // device coordinates; none means unclipped
};

class DeviceContext {
public:
    DeviceContext(DCKind kind, DeviceCaps caps);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // The DC behind a handle, or null when the handle is stale or not a DC.
    static DeviceContext* FromHandle(HDC hdc);
    // Registers a new DC and returns its handle (null when the table is full).
    static HDC Register(std::unique_ptr<DeviceContext> dc);
    static std::unique_ptr<DeviceContext> Unregister(HDC hdc);

    HDC Handle() const { return m_handle; }
    DCKind Kind() const { return m_kind; }
    bool IsRecording() const { return m_kind == DCKind::Metafile || m_kind == DCKind::EnhMetafile; }
    const DeviceCaps& Caps() const { return m_caps; }
    DeviceMetrics Metrics() const;
    int GetDeviceCaps(int index) const;

    DCState& State() { return m_state; }
    const DCState& State() const { return m_state; }
    Mapping& Map() { return m_state.mapping; }
    const Mapping& Map() const { return m_state.mapping; }
    int Save();
    bool Restore(int savedDC);

    // Selected objects (never null for pen and brush; the bitmap only on memory DCs).
    Pen& SelectedPen() const;
    Brush& SelectedBrush() const;
    Bitmap* SelectedBitmap() const;
    Palette& SelectedPalette() const;
    HGDIOBJ SelectedFont() const { return m_state.font.Handle(); }
    // Selects an object of any kind but regions; returns the previous one, null on failure.
    HGDIOBJ Select(GdiObject& object);

    // Where the pixels go: null for the recording kinds. The origin maps device coordinates of
    // this DC to surface coordinates (non-zero for display DCs).
    Surface* Target();
    POINT Origin() const { return m_origin; }
    void SetDisplay(POINT origin, std::optional<Region> visibleOnDesktop);
    // The effective clip in surface coordinates: the clip region, the visible region and the
    // surface bounds together.
    const Region& SurfaceClip();
    // The clip region and visible region in device coordinates (GetClipBox, RectVisible).
    Region DeviceClip();
    void ClipChanged() { m_surfaceClipValid = false; }
    // Brings a DIB section's pixels in before drawing or reading, writes them back after.
    void BeginDraw();
    void EndDraw();

    // Colour resolution: PALETTEINDEX through the selected palette, black or white on a
    // monochrome target.
    Pixel ResolveColor(COLORREF color);

    // Raster entries shared with the text engine (device coordinates, through the clip).
    // Paints an 8-bit coverage mask: 255 takes `color`, lower values blend towards it.
    void PaintCoverage(RECT deviceBox, const uint8_t* alpha, ptrdiff_t stride, COLORREF color,
        const RECT* extraClip = nullptr);
    // Paints set bits of a 1-bit mask (most significant bit first) in `color`.
    void PaintBitMask(RECT deviceBox, const uint8_t* bits, ptrdiff_t stride, COLORREF color,
        const RECT* extraClip = nullptr);
    // Paints a region given in device coordinates through the clip.
    void PaintDeviceRegion(Region region, const Ink& ink);
    // Fills a device rectangle with a colour (opaque text background), ROP2 ignored.
    void FillDeviceRect(RECT deviceRect, COLORREF color, const RECT* extraClip = nullptr);

private:
    DCKind m_kind;
    DeviceCaps m_caps;
    HDC m_handle = nullptr;
    DCState m_state;
    std::vector<DCState> m_saved;
    Surface m_ownSurface; // device DCs draw here
    POINT m_origin { 0, 0 };
    std::optional<Region> m_visible; // device coordinates; display DCs only
    Region m_surfaceClip;
    bool m_surfaceClipValid = false;
    int m_drawDepth = 0;
};

// The capabilities of the screen, which display and memory DCs report.
DeviceCaps ScreenCaps();

// RAII form of BeginDraw/EndDraw for one drawing call.
class DrawScope {
public:
    explicit DrawScope(DeviceContext& dc)
        : m_dc(dc)
    {
        m_dc.BeginDraw();
    }
    ~DrawScope() { m_dc.EndDraw(); }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

private:
    DeviceContext& m_dc;
};

} // namespace gdi
