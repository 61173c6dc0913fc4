// The imaging kit's acquisition add-on: an application of the source manager in the Windows
// folder like any other, with its own session for each call. Results are 0 or a kit code:
// -55 no source manager, -56 the source did not open or no listed source has the name, -57 the
// acquisition failed, -60 the user cancelled, -2 the image received is not a sound DIB.
#pragma once

#include <imagingkit/ImagingKit.h>

#define IMAGINGKIT_TWAIN_API extern "C" __attribute__((visibility("default")))

// 0 when the source manager loads and opens for `window`, else -55.
IMAGINGKIT_TWAIN_API int TwainUsable(HWND window);
// The detail of the last failure, for "%d" in its message: the protocol's condition code, or
// its return code when there is none.
IMAGINGKIT_TWAIN_API int TwainLastDetail();
// Acquires one image from the selected source (the manager's default when none was selected)
// into `image`, a new kit image. Events arrive through `window`'s thread queue.
IMAGINGKIT_TWAIN_API int TwainAcquireOne(HWND window, imagingkit::ImageDescriptor* image);
// Selects the source whose ProductName is `name` for the acquisitions that follow; a null
// name goes back to the manager's default source.
IMAGINGKIT_TWAIN_API int TwainSelectByName(HWND window, const char* name);
// With `names` null, stores the number of sources in *count. Otherwise fills at most
// `capacity` slots of 34 bytes, each name cut at byte 33 and terminated, and stores how many it
// filled; sources beyond the capacity are left out.
IMAGINGKIT_TWAIN_API int TwainListSources(HWND window, char* names, int capacity, int* count);
