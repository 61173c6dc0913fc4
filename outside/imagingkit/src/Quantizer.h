// Colour reduction: a palette chosen for an image by median cut, the nearest palette entry of a
// colour, and an image mapped onto a palette with or without Floyd-Steinberg error diffusion.
#pragma once

#include "PixelRows.h"

#include <array>
#include <vector>

namespace imagingkit {

// At most `count` colours (1..256) for the image's pixels: the image's own colours when it has
// no more than that, else the means of the boxes of a median cut of its colours.
std::vector<Rgb> MedianCutPalette(const ImageDescriptor& image, int count);

// The nearest entry of a palette (squared distance; the first of equals), with a cache of the
// colours asked before.
class NearestColor {
public:
    explicit NearestColor(std::span<const Rgb> palette);
    BYTE Find(Rgb color);

private:
    BYTE Search(Rgb color) const;

    std::vector<Rgb> m_byGreen; // the palette ordered by green, to search outwards from a green
    std::vector<BYTE> m_indexByGreen;
    struct CacheSlot {
        uint32_t key = 0; // 0x01RRGGBB once filled
        BYTE index = 0;
    };
    std::vector<CacheSlot> m_cache;
};

enum class Dither { None, FloydSteinberg };

// Writes into `target` (1, 4 or 8 bits, the size of `source`) the index of each source pixel's
// colour in `palette` (at most the target's table). The two may share their pixels when their
// depths agree: each row is read whole before it is written.
void MapToPalette(
    const ImageDescriptor& source, ImageDescriptor& target, std::span<const Rgb> palette, Dither dither);

} // namespace imagingkit
