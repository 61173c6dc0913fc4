// Enhanced metafiles recorded to a size: the frame a tool declares and the viewport its records
// draw into must agree, or readers place the picture in a corner of the frame or in one pixel.
#pragma once

#include <win32/Gdi.h>

namespace tools {

// The frame (in 0.01 mm) in pixels of the recording's reference device.
SIZE FrameInDevicePixels(HDC recorder, const RECT& frame);

// Sets MM_ANISOTROPIC and the viewport onto the whole frame, so that a window set afterwards fills
// the picture at whatever size a reader plays it.
void SetViewportOntoFrame(HDC recorder, const RECT& frame);

} // namespace tools
