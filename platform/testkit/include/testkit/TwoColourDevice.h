// A raster device of two colours for tests of code that draws differently on a display of two
// colours: its DC reports the technology given (a display unless told otherwise) and 1 bit per
// pixel, which the screen's own DCs never do (they are always 32 bits). Whatever is drawn lands
// black or white by its brightness.
#pragma once

#include <win32/GdiTypes.h>
#include <win32/WinTypes.h>

namespace testkit {

class PLATFORM_API TwoColourDevice {
public:
    // White, width x height pixels; dc() is null when no device of that size can be made.
    TwoColourDevice(int width, int height, int technology = DT_RASDISPLAY);
    TwoColourDevice(const TwoColourDevice&) = delete;
    TwoColourDevice& operator=(const TwoColourDevice&) = delete;
    ~TwoColourDevice();

    HDC dc() const { return m_dc; }
    int BlackPixels() const;

private:
    HDC m_dc;
    int m_width;
    int m_height;
};

} // namespace testkit
