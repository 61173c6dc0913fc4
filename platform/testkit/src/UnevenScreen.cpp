// A screen of non-square pixels.
#include <testkit/UnevenScreen.h>

#include <platform/GdiSurface.h>
#include <win32/GdiDC.h>

namespace testkit {

UnevenScreen::UnevenScreen(int width, int height, int dpiX, int dpiY)
{
    gdi::DeviceCaps caps;
    caps.technology = DT_RASDISPLAY;
    caps.width = width;
    caps.height = height;
    caps.dpiX = dpiX;
    caps.dpiY = dpiY;
    m_hdc = gdi::CreateDeviceDC(caps);
}

UnevenScreen::~UnevenScreen()
{
    if (m_hdc)
        DeleteDC(m_hdc);
}

} // namespace testkit
