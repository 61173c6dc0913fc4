// Packed DIB pixels mirrored in place: upside down, left to right, or both (a half-turn).
#pragma once

#include <pravane/gdi/PackedDib.h>

#include <span>

namespace metagfx {

enum class Mirror { None, UpsideDown, LeftToRight, HalfTurn };

// Mirrors the rows of `bits` (laid out as `info` says) in place, each pixel kept within its
// row's bytes. Run-length data is left as it is.
void MirrorPixels(const gdi::DibInfo& info, std::span<std::byte> bits, Mirror mirror);

} // namespace metagfx
