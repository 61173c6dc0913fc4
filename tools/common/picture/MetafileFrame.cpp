// Enhanced metafiles recorded to a size.
#include <tools/MetafileFrame.h>

#include <pravane/gdi/Rects.h>
#include <win32/Strings.h>

namespace tools {

SIZE FrameInDevicePixels(HDC recorder, const RECT& frame)
{
    return {
        MulDiv(gdi::Width(frame), GetDeviceCaps(recorder, HORZRES), GetDeviceCaps(recorder, HORZSIZE) * 100),
        MulDiv(gdi::Height(frame), GetDeviceCaps(recorder, VERTRES), GetDeviceCaps(recorder, VERTSIZE) * 100)
    };
}

void SetViewportOntoFrame(HDC recorder, const RECT& frame)
{
    const SIZE pixels = FrameInDevicePixels(recorder, frame);
    SetMapMode(recorder, MM_ANISOTROPIC);
    SetViewportOrgEx(recorder, 0, 0, nullptr);
    SetViewportExtEx(recorder, pixels.cx, pixels.cy, nullptr);
}

} // namespace tools
