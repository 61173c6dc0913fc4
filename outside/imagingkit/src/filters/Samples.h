// What the filters share: pictures as grids of samples, results handed to the target, colour
// maps applied to pixels or tables, and the per-channel histogram.
#pragma once

#include "ImageStore.h"

#include <pravane/kernel/ExportBoundary.h>

#include <array>
#include <cstdint>
#include <vector>

namespace imagingkit::filters {

// A picture as rows of samples from the top, `channels` interleaved per pixel: 1 (gray levels)
// or 3 (blue, green, red).
struct Samples {
    LONG width = 0;
    LONG height = 0;
    int channels = 0;
    std::vector<BYTE> values;

    BYTE* Row(LONG y)
    {
        return values.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * channels;
    }
    const BYTE* Row(LONG y) const
    {
        return values.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * channels;
    }
    size_t RowLength() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
};

// A kit image freed at the end of the scope unless it was handed on.
class OwnedImage {
public:
    OwnedImage() = default;
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;
    ~OwnedImage() { FreeImage(&image); }

    ImageDescriptor image;
};

// Runs a filter's work, answering -14 when memory runs out inside it, -5 for any other throw.
template <typename Work>
int Guarded(Work work)
{
    return kernel::CodeBoundary(kThrownCodes, work);
}

// Whether the picture is 8-bit with the gray ramp for its table, so its indices are its levels.
bool IsGrayRamp(const ImageDescriptor& image);

// The picture's samples: gray for a gray-ramp picture, else blue, green and red.
Samples SamplesOf(const ImageDescriptor& image, const ImageShape& shape);
// The same with the channels asked for (3 spreads gray levels over three channels).
Samples SamplesOf(const ImageDescriptor& image, const ImageShape& shape, int channels);

// A new kit image holding the samples: 8-bit gray-ramp for one channel, 24-bit for three.
int ImageOfSamples(const Samples& samples, OwnedImage& image);

// Hands the result to `target`, freeing what the target held.
int GiveToTarget(OwnedImage& result, ImageDescriptor* target);

// The samples made into a picture given to `target`.
int GiveSamples(const Samples& samples, ImageDescriptor* target);

// The source's shape, or the code to refuse it with: -42 for a missing or empty descriptor.
int CheckSource(const ImageDescriptor* source, ImageShape& shape);

// A copy of the source (its whole table) with `map` applied to each colour: to every pixel of a
// 24-bit picture, to every table entry of an indexed one. The result goes to `target`.
template <typename ColorMap>
int MapColors(const ImageDescriptor* source, ImageDescriptor* target, ColorMap map)
{
    ImageShape shape;
    if (const int code = CheckSource(source, shape))
        return code;
    OwnedImage result;
    ImageDescriptor& copy = result.image;
    if (const int code = NewImage(copy, shape.width, shape.height, shape.bits))
        return code;
    CopyImagePixels(source, &copy);
    if (shape.bits == 24) {
        for (LONG y = 0; y < shape.height; ++y) {
            BYTE* pixel = RowOf(copy, shape, y);
            for (LONG x = 0; x < shape.width; ++x, pixel += 3) {
                const RGBQUAD mapped = map(RGBQUAD { pixel[0], pixel[1], pixel[2], 0 });
                pixel[0] = mapped.rgbBlue;
                pixel[1] = mapped.rgbGreen;
                pixel[2] = mapped.rgbRed;
            }
        }
    } else {
        for (size_t i = 0; i < TableEntries(shape.bits); ++i)
            copy.palette[i] = map(copy.palette[i]);
    }
    return GiveToTarget(result, target);
}

// The same map for every channel of every colour.
inline int MapLevels(
    const ImageDescriptor* source, ImageDescriptor* target, const std::array<BYTE, 256>& levels)
{
    return MapColors(source, target, [&](RGBQUAD c) {
        return RGBQUAD { levels[c.rgbBlue], levels[c.rgbGreen], levels[c.rgbRed], 0 };
    });
}

// How many samples of each level each channel holds (blue, green, red), counted per pixel.
using ChannelHistograms = std::array<std::array<uint64_t, 256>, 3>;
ChannelHistograms HistogramsOf(const ImageDescriptor& image, const ImageShape& shape);

inline BYTE ClampLevel(long value)
{
    return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace imagingkit::filters
