// Pictures both metafile forms carry: what a blit reads from a source DC, packed as a DIB for
// the record, and a monochrome bitmap made back from a 1-bit DIB when a record is played.
#pragma once

#include "Device.h"

#include <win32/Gdi.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gdi {

// The pixels a blit reads from a source DC with pixels, top-down: the box as the source's
// mapping places it, at the source's size. A monochrome source shows the recording DC's text
// colour for black and background colour for white, as a colour target would. None when the
// source has no pixels or the box is empty or too large.
std::optional<std::vector<Pixel>> ReadBlitSource(
    const DeviceContext& dc, DeviceContext& src, const BlitBox& box, LONG& width, LONG& height);

// A masked blit of `width` × `height` pixels as two pictures over whatever the destination
// holds: each pixel's result is (D AND keep) XOR flip, worked out from its source pixel (read
// from `source` in the source DC at that size; black without a source) under the ROP its mask
// bit picks, bits outside the mask picking the background ROP. A pixel whose source lies off the
// source's surface keeps the destination, as the raster device leaves it. None when a ROP reads
// the pattern, which no picture can stand for, or the source maps to another size.
struct MaskedBlitPictures {
    std::vector<Pixel> keep;
    std::vector<Pixel> flip;
    bool keepsAll = true; // keep is white: its blit changes nothing
    bool flipsNone = true; // flip is black: its blit changes nothing
};
std::optional<MaskedBlitPictures> SplitMaskedBlit(const DeviceContext& dc, DeviceContext* src, POINT source,
    LONG width, LONG height, const Bitmap& mask, POINT maskAt, DWORD rop4);

// Packed DIBs (40-byte header, bottom-up rows) of top-down pixels: 24-bit, or 1-bit with a
// black-then-white table where nonzero pixels are 1 bits.
// Where their rows start: after the 40-byte header, and the two-colour table of the 1-bit one.
constexpr uint32_t kPackedDib24HeaderBytes = 40;
constexpr uint32_t kPackedDib1HeaderBytes = 48;
std::vector<uint8_t> PackDib24(std::span<const Pixel> pixels, LONG width, LONG height);
std::vector<uint8_t> PackDib1(std::span<const Pixel> pixels, LONG width, LONG height);

// A monochrome bitmap of a 1-bit DIB whose header (with its table) is `header`: 1 bits where
// the picture shows its table's second colour, so that it takes the text and background colours
// where it is drawn. Null when the picture is not 1-bit or its rows are not all there.
HBITMAP MonochromeBitmapFromDib(std::span<const uint8_t> header, std::span<const uint8_t> bits);

} // namespace gdi
