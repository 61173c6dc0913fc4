// The raster device: its surfaces, its clip in surface coordinates, colour resolution and the
// DIB-section synchronisation around drawing calls and playbacks.
#include "RasterDevice.h"

#include "Bitmap.h"
#include "DeviceContext.h"
#include "Palette.h"
#include "Raster.h"

namespace gdi {

RasterDevice::RasterDevice(Output output, const DeviceCaps& caps)
    : Device(caps)
    , m_output(output)
{
    if (output == Output::OwnSurface) {
        // Paper starts white; a one-bit device draws in black and white only.
        m_ownSurface = Surface(caps.width, caps.height, 0xFFFFFF);
        m_ownSurface.SetMonochrome(caps.bitsPerPixel == 1);
    }
}

Surface* RasterDevice::Target(const DeviceContext& dc)
{
    switch (m_output) {
    case Output::Desktop:
        return &Desktop();
    case Output::SelectedBitmap:
        return dc.SelectedBitmap() ? &dc.SelectedBitmap()->Pixels() : nullptr;
    case Output::OwnSurface:
        return &m_ownSurface;
    }
    return nullptr;
}

void RasterDevice::SetDisplay(POINT origin, std::optional<Region> visibleOnDesktop)
{
    m_origin = origin;
    if (visibleOnDesktop)
        visibleOnDesktop->Offset(-origin.x, -origin.y);
    m_visible = std::move(visibleOnDesktop);
    m_surfaceClipValid = false;
}

Region RasterDevice::DeviceClip(const DeviceContext& dc)
{
    Surface* target = Target(dc);
    const RECT bounds = target ? Offset(target->Bounds(), -m_origin.x, -m_origin.y) : RECT { 0, 0, 0, 0 };
    Region clip(bounds);
    if (m_visible)
        clip = clip.Intersect(*m_visible);
    if (dc.State().clip)
        clip = clip.Intersect(*dc.State().clip);
    return clip;
}

const Region& RasterDevice::SurfaceClip(const DeviceContext& dc)
{
    if (!m_surfaceClipValid || m_surfaceClipGeneration != dc.ClipGeneration()) {
        m_surfaceClip = DeviceClip(dc);
        m_surfaceClip.Offset(m_origin.x, m_origin.y);
        m_surfaceClipValid = true;
        m_surfaceClipGeneration = dc.ClipGeneration();
    }
    return m_surfaceClip;
}

void RasterDevice::BeginDraw(const DeviceContext& dc)
{
    if (m_drawDepth++ == 0) {
        if (Bitmap* b = dc.SelectedBitmap(); b && b->IsMirrored())
            b->SyncIn();
    }
}

void RasterDevice::EndDraw(const DeviceContext& dc)
{
    Bitmap* b = dc.SelectedBitmap();
    if (--m_drawDepth > 0) {
        if (b)
            b->HoldBack();
    } else if (b && b->IsMirrored()) {
        b->SyncOut();
    }
}

HeldDrawing::HeldDrawing(HDC hdc)
    : m_hdc(hdc)
{
    if (DeviceContext* dc = DeviceContext::FromHandle(hdc); dc && (m_device = dc->GetDevice().Raster()))
        m_device->BeginDraw(*dc);
}

HeldDrawing::~HeldDrawing()
{
    // A callback may have deleted the DC meanwhile; its bitmap was written back as it left.
    DeviceContext* dc = m_device ? DeviceContext::FromHandle(m_hdc) : nullptr;
    if (dc && dc->GetDevice().Raster() == m_device)
        m_device->EndDraw(*dc);
}

Pixel RasterDevice::ResolveColor(const DeviceContext& dc, COLORREF color)
{
    const Pixel p = PaletteColor(dc.SelectedPalette(), color);
    Surface* target = Target(dc);
    return target && target->IsMonochrome() ? ToMonochrome(p) : p;
}

COLORREF RasterDevice::NearestColor(const DeviceContext& dc, COLORREF color)
{
    return ColorRefFromPixel(ResolveColor(dc, color));
}

} // namespace gdi
