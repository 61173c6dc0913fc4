// Enhanced metafiles recorded to a size.
#include <tools/MetafileFrame.h>

#include <pravane/gdi/Rects.h>
#include <win32/Strings.h>

namespace tools {

SIZE FrameInDevicePixels(HDC recorder, const RECT& frame)
{
    // By the device's resolution: its size in whole millimetres is rounded (1024 pixels at 96 to
    // the inch are 270.9 mm, given as 271), which would put a frame of 2,000 pixels at 96 to the
    // inch onto 2,002 of them and the bounds past the picture.
    constexpr int kHundredthsPerInch = 2540;
    return { MulDiv(gdi::Width(frame), GetDeviceCaps(recorder, LOGPIXELSX), kHundredthsPerInch),
        MulDiv(gdi::Height(frame), GetDeviceCaps(recorder, LOGPIXELSY), kHundredthsPerInch) };
}

void SetViewportOntoFrame(HDC recorder, const RECT& frame)
{
    const SIZE pixels = FrameInDevicePixels(recorder, frame);
    SetMapMode(recorder, MM_ANISOTROPIC);
    SetViewportOrgEx(recorder, 0, 0, nullptr);
    SetViewportExtEx(recorder, pixels.cx, pixels.cy, nullptr);
}

} // namespace tools
