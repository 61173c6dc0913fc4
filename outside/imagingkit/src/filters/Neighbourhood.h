// Work over each sample's 3 x 3 neighbourhood, the picture's edge pixels standing for those
// beyond it.
#pragma once

#include "Samples.h"

#include <array>

namespace imagingkit::filters {

// A 3 x 3 kernel, rows from the top, and the divisor of the weighted sum (not 0).
struct Kernel3 {
    std::array<int, 9> weights;
    int divisor;
};

// Each sample becomes the weighted sum of its neighbourhood over the divisor, rounded to the
// nearest level and clamped.
Samples Convolve(const Samples& samples, const Kernel3& kernel);

// Each sample becomes what `pick` makes of the nine samples of its neighbourhood (rows from the
// top), channel by channel.
template <typename Pick>
Samples PickFromNeighbourhood(const Samples& samples, Pick pick)
{
    Samples result { samples.width, samples.height, samples.channels, {} };
    result.values.resize(samples.values.size());
    const int channels = samples.channels;
    std::array<BYTE, 9> nine {};
    for (LONG y = 0; y < samples.height; ++y) {
        const BYTE* rows[3] = { samples.Row(y > 0 ? y - 1 : 0), samples.Row(y),
            samples.Row(y + 1 < samples.height ? y + 1 : y) };
        BYTE* out = result.Row(y);
        for (LONG x = 0; x < samples.width; ++x) {
            const size_t columns[3]
                = { static_cast<size_t>(x > 0 ? x - 1 : 0) * channels, static_cast<size_t>(x) * channels,
                      static_cast<size_t>(x + 1 < samples.width ? x + 1 : x) * channels };
            for (int c = 0; c < channels; ++c) {
                for (int i = 0; i < 9; ++i)
                    nine[i] = rows[i / 3][columns[i % 3] + c];
                out[static_cast<size_t>(x) * channels + c] = pick(nine);
            }
        }
    }
    return result;
}

} // namespace imagingkit::filters
