// The raster surfaces behind device contexts, the virtual desktop, display device contexts that
// draw into it, and PNG output: what the window manager and the testkit build on.
#pragma once

#include <win32/GdiTypes.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gdi {

// A pixel as stored in a surface: 0x00RRGGBB, which is a 32-bit BI_RGB DIB pixel in memory.
using Pixel = uint32_t;

inline Pixel PixelFromColorRef(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorRefFromPixel(Pixel p)
{
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// A top-down rectangle of 32-bit pixels. It owns its pixels, or views memory owned elsewhere
// (a 32-bit DIB section, which may be bottom-up: then the stride is negative).
class Surface {
public:
    Surface() = default;
    PLATFORM_API Surface(LONG width, LONG height, Pixel fill = 0);
    // Views pixels owned by the caller; rows are `strideBytes` apart, negative for bottom-up memory.
    PLATFORM_API Surface(LONG width, LONG height, Pixel* firstRow, ptrdiff_t strideBytes);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    PLATFORM_API Surface(Surface&& other) noexcept;
    PLATFORM_API Surface& operator=(Surface&& other) noexcept;

    LONG Width() const { return m_width; }
    LONG Height() const { return m_height; }
    RECT Bounds() const { return { 0, 0, m_width, m_height }; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }

    Pixel* Row(LONG y)
    {
        return reinterpret_cast<Pixel*>(reinterpret_cast<std::byte*>(m_first) + y * m_stride);
    }
    const Pixel* Row(LONG y) const
    {
        return reinterpret_cast<const Pixel*>(reinterpret_cast<const std::byte*>(m_first) + y * m_stride);
    }
    Pixel At(LONG x, LONG y) const { return Row(y)[x]; }

    // Monochrome surfaces (1-bit device bitmaps) hold only black and white.
    bool IsMonochrome() const { return m_monochrome; }
    void SetMonochrome(bool monochrome) { m_monochrome = monochrome; }

    // Copies a rectangle of another surface to (x, y); both rectangles are clipped first.
    PLATFORM_API void CopyFrom(const Surface& src, RECT srcRect, LONG x, LONG y);
    PLATFORM_API void Fill(RECT rc, Pixel color);

private:
    LONG m_width = 0;
    LONG m_height = 0;
    std::vector<Pixel> m_owned;
    Pixel* m_first = nullptr;
    ptrdiff_t m_stride = 0;
    bool m_monochrome = false;
};

// The screen: size and resolution of the virtual desktop. PRAVANE_SCREEN=WxH changes the size,
// PRAVANE_DPI the resolution; both are read once, when the desktop is first used.
struct ScreenMetrics {
    LONG width = 1024;
    LONG height = 768;
    LONG dpi = 96;
};
PLATFORM_API const ScreenMetrics& Screen();

// The desktop surface every window paints into.
PLATFORM_API Surface& Desktop();

class Region;

// Creates a display DC whose device origin is `origin` on the desktop and whose output is
// limited to `visible` (desktop coordinates; null means the whole desktop). The region is
// copied. Delete it with DeleteDC (or ReleaseDC in the window manager).
PLATFORM_API HDC CreateDisplayDC(POINT origin, const Region* visible);
// Moves a display DC (the window moved) and replaces its visible region; FALSE for other DCs.
PLATFORM_API BOOL SetDisplayDCOrigin(HDC hdc, POINT origin, const Region* visible);

// Moves the pixels of `source` (desktop coordinates) by (dx, dy), writing only inside `clip`
// when given. Pixels left behind keep their old values; the caller invalidates them.
PLATFORM_API void ScrollDesktop(const RECT& source, int dx, int dy, const RECT* clip);

// The capabilities a raster device DC reports; a printer or plotter DC draws into a surface of
// width × height like a memory DC.
struct DeviceCaps {
    int technology = DT_RASPRINTER;
    LONG width = 1275; // pixels: letter paper at 150 DPI
    LONG height = 1650;
    LONG dpiX = 150;
    LONG dpiY = 150;
    int bitsPerPixel = 32;
};
PLATFORM_API HDC CreateDeviceDC(const DeviceCaps& caps);

// A recording DC: a Windows metafile DC as CreateMetaFile makes, or an enhanced metafile DC, which
// is recognised and records nothing yet.
PLATFORM_API HDC CreateMetafileKindDC(bool enhanced);

// Writes a rectangle of a surface as an 8-bit RGB PNG. False when the file cannot be written or
// the rectangle is empty after clipping.
PLATFORM_API bool WritePng(const Surface& surface, RECT rc, const std::string& path);
// Writes the whole bitmap a DC draws into (the selected bitmap of a memory DC, the desktop for a
// display DC, clipped to nothing else).
PLATFORM_API bool WriteDCPng(HDC hdc, const std::string& path);
// Reads a PNG into a surface (for comparing with golden pictures). False on any error.
PLATFORM_API bool ReadPng(const std::string& path, Surface& out);

// FillRect and FrameRect take a system colour index + 1 in place of a brush, and DrawEdge draws
// in the 3-D system colours; the window manager, which owns those colours, provides them here.
using SysColorProvider = COLORREF (*)(int index);
PLATFORM_API void SetSysColorProvider(SysColorProvider provider);

// The surface a DC draws into and the DC's device origin on it; null when the DC has none.
PLATFORM_API const Surface* SurfaceOfDC(HDC hdc, POINT* origin = nullptr);

} // namespace gdi
