// A raster device of two colours, made through the device seam.
#include <testkit/TwoColourDevice.h>

#include <platform/GdiSurface.h>
#include <win32/Gdi.h>

namespace testkit {

TwoColourDevice::TwoColourDevice(int width, int height, int technology)
    : m_width(width)
    , m_height(height)
{
    gdi::DeviceCaps caps;
    caps.technology = technology;
    caps.width = width;
    caps.height = height;
    caps.dpiX = caps.dpiY = 96;
    caps.bitsPerPixel = 1;
    m_dc = gdi::CreateDeviceDC(caps);
    if (!m_dc)
        return;
    const RECT all { 0, 0, width, height };
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

TwoColourDevice::~TwoColourDevice()
{
    if (m_dc)
        DeleteDC(m_dc);
}

int TwoColourDevice::BlackPixels() const
{
    int black = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            black += GetPixel(m_dc, x, y) == RGB(0, 0, 0);
    return black;
}

} // namespace testkit
