// A screen whose pixels are not square, for code that reads ASPECTX and ASPECTY: a raster display
// device of its own, `dpiX` by `dpiY` dots per inch, that draws into a surface of width x height.
#pragma once

#include <win32/WinTypes.h>

namespace testkit {

class PLATFORM_API UnevenScreen {
public:
    UnevenScreen(int width, int height, int dpiX, int dpiY);
    UnevenScreen(const UnevenScreen&) = delete;
    UnevenScreen& operator=(const UnevenScreen&) = delete;
    ~UnevenScreen();

    // Null when the device could not be made.
    HDC dc() const { return m_hdc; }

private:
    HDC m_hdc;
};

} // namespace testkit
