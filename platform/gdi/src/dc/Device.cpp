// What every device answers from its capabilities: GetDeviceCaps and the metrics of mapping modes.
#include "Device.h"

#include <algorithm>
#include <cmath>

namespace gdi {

Device::Device(const DeviceCaps& caps)
    : m_caps(caps)
{
}

Device::~Device() = default;

void Device::StateChanged(DeviceContext&, const StateChange&) { }

DeviceMetrics Device::Metrics() const
{
    return { m_caps.width, m_caps.height, static_cast<LONG>(std::lround(m_caps.width * 25.4 / m_caps.dpiX)),
        static_cast<LONG>(std::lround(m_caps.height * 25.4 / m_caps.dpiY)) };
}

int Device::GetDeviceCaps(int index) const
{
    const DeviceMetrics metrics = Metrics();
    // Aspect values: relative pixel width, height and diagonal, scaled as a display reports them.
    const double aspectX = 36.0 * m_caps.dpiY / std::max(m_caps.dpiX, m_caps.dpiY);
    const double aspectY = 36.0 * m_caps.dpiX / std::max(m_caps.dpiX, m_caps.dpiY);
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return m_caps.technology;
    case HORZSIZE:
        return metrics.widthMM;
    case VERTSIZE:
        return metrics.heightMM;
    case HORZRES:
    case PHYSICALWIDTH:
        return m_caps.width;
    case VERTRES:
    case PHYSICALHEIGHT:
        return m_caps.height;
    case LOGPIXELSX:
        return m_caps.dpiX;
    case LOGPIXELSY:
        return m_caps.dpiY;
    case ASPECTX:
        return static_cast<int>(std::lround(aspectX));
    case ASPECTY:
        return static_cast<int>(std::lround(aspectY));
    case ASPECTXY:
        return static_cast<int>(std::lround(std::hypot(aspectX, aspectY)));
    case BITSPIXEL:
        return m_caps.bitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // Devices deeper than 8 bits answer -1; others their colour count.
        return m_caps.bitsPerPixel > 8 ? -1 : 1 << m_caps.bitsPerPixel;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case RASTERCAPS:
        return m_caps.technology == DT_PLOTTER || m_caps.technology == DT_METAFILE
            ? 0
            : RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT
                | RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

} // namespace gdi
