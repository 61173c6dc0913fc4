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

// The nearest entry of a palette (squared distance; the first of equals). Colour space is cut
// into cubes of 8 levels a side; each cube, when first asked, lists the entries that can be the
// nearest to some colour in it, so a search looks at a few entries instead of all.
class NearestColor {
public:
    explicit NearestColor(std::span<const Rgb> palette);
    BYTE Find(Rgb color);

private:
    struct Candidate {
        int nearestPoint; // squared distance from the entry to the cube's nearest point
        BYTE index;
    };
    const std::vector<Candidate>& CandidatesOf(size_t cube);

    std::vector<Rgb> m_palette;
    std::vector<std::vector<Candidate>> m_candidates; // by cube, nearest first; empty until asked
    std::vector<bool> m_listed;
};

enum class Dither { None, FloydSteinberg };

// Writes into `target` (1, 4 or 8 bits, the size of `source`) the index of each source pixel's
// colour in `palette` (at most the target's table). The two may share their pixels when their
// depths agree: each row is read whole before it is written.
void MapToPalette(
    const ImageDescriptor& source, ImageDescriptor& target, std::span<const Rgb> palette, Dither dither);

} // namespace imagingkit
