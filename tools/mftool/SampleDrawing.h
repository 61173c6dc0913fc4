// The sample picture mftool records: lines, shapes, text, a bitmap and clipping.
#pragma once

#include <win32/Gdi.h>

namespace mftool {

// The picture's window in logical units, and its size in 1/2540 inch for a placeable header.
constexpr RECT kSampleWindow { 0, 0, 4000, 3000 };

// Records the picture on a metafile DC (or draws it on any DC): the window and map mode first.
void DrawSample(HDC dc);

} // namespace mftool
