// The scripted source's pictures: packed DIBs (bottom-up, gray colour tables below 24 bits) in
// movable global blocks.
#pragma once

#include "Script.h"

#include <win32/Memory.h>

namespace scripted {

// The image as a packed DIB; with `lying`, the header claims twice the rows the block holds.
// 0 when memory runs out.
HGLOBAL MakePatternDib(const ScriptImage& image, bool lying);

} // namespace scripted
