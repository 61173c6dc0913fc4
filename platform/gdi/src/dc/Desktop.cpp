// The virtual desktop: its size and resolution, its surface, display DCs, scrolling, and the
// device and recording DC kinds.
#include <platform/GdiSurface.h>
#include <platform/ScreenDepth.h>

#include "Bitmap.h"
#include "DeviceContext.h"
#include "ObjectBase.h"
#include "EmfRecorder.h"
#include "WmfRecorder.h"
#include "Raster.h"
#include "RasterDevice.h"
#include "RegionObject.h"

#include <pravane/kernel/ExportBoundary.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace gdi {
namespace {

ScreenMetrics ReadScreenMetrics()
{
    ScreenMetrics m;
    if (const char* size = std::getenv("PRAVANE_SCREEN")) {
        long w = 0, h = 0;
        if (std::sscanf(size, "%ldx%ld", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
            m.width = w;
            m.height = h;
        }
    }
    if (const char* dpi = std::getenv("PRAVANE_DPI")) {
        const long v = std::strtol(dpi, nullptr, 10);
        if (v >= 48 && v <= 600)
            m.dpi = v;
    }
    return m;
}

std::atomic<int> g_screenBits { 32 };

// A display DC's visible region: a copy of the one given, or none for the whole desktop.
std::optional<Region> VisibleCopy(const Region* visible)
{
    return visible ? std::optional<Region>(*visible) : std::nullopt;
}

} // namespace

const ScreenMetrics& Screen()
{
    static const ScreenMetrics metrics = ReadScreenMetrics();
    return metrics;
}

Surface& Desktop()
{
    // Classic desktop background until the window manager paints it.
    static Surface* desktop = new Surface(Screen().width, Screen().height, 0x008080);
    return *desktop;
}

void SetScreenBitsPerPixel(int bits)
{
    if (bits >= 1 && bits <= 32)
        g_screenBits = bits;
}

int ScreenBitsPerPixel()
{
    return g_screenBits;
}

DeviceCaps ScreenCaps()
{
    return { DT_RASDISPLAY, Screen().width, Screen().height, Screen().dpi, Screen().dpi, g_screenBits };
}

HDC CreateDisplayDC(POINT origin, const Region* visible)
{
    auto device = std::make_unique<RasterDevice>(RasterDevice::Output::Desktop, ScreenCaps());
    device->SetDisplay(origin, VisibleCopy(visible));
    return CreateDeviceContext(DCKind::Display, std::move(device));
}

BOOL SetDisplayDCOrigin(HDC hdc, POINT origin, const Region* visible)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || dc->Kind() != DCKind::Display)
        return FALSE;
    dc->GetDevice().Raster()->SetDisplay(origin, VisibleCopy(visible));
    return TRUE;
}

void ScrollDesktop(const RECT& source, int dx, int dy, const RECT* clip)
{
    Surface& desktop = Desktop();
    RECT src = Intersect(Normalized(source), desktop.Bounds());
    RECT dst = Offset(src, dx, dy);
    if (clip)
        dst = Intersect(dst, Normalized(*clip));
    dst = Intersect(dst, desktop.Bounds());
    if (IsEmpty(dst))
        return;
    desktop.CopyFrom(desktop, Offset(dst, -dx, -dy), dst.left, dst.top);
}

HDC CreateDeviceDC(const DeviceCaps& caps)
{
    return kernel::ExportBoundary(static_cast<HDC>(nullptr), [&]() -> HDC {
        if (caps.width <= 0 || caps.height <= 0 || caps.width > kMaxBitmapSide || caps.height > kMaxBitmapSide
            || uint64_t(caps.width) * uint64_t(caps.height) > kMaxBitmapPixels || caps.dpiX <= 0
            || caps.dpiY <= 0 || caps.bitsPerPixel <= 0 || caps.bitsPerPixel > 32)
            return nullptr;
        auto device = std::make_unique<RasterDevice>(RasterDevice::Output::OwnSurface, caps);
        return CreateDeviceContext(DCKind::Device, std::move(device));
    });
}

HDC CreateMetafileKindDC(bool enhanced)
{
    if (!enhanced)
        return CreateDeviceContext(DCKind::Metafile, std::make_unique<WmfRecorder>(std::string()));
    return CreateDeviceContext(
        DCKind::EnhMetafile, std::make_unique<EmfRecorder>(std::string(), std::nullopt, std::u16string()));
}

} // namespace gdi
