// Two pictures into one: a cover laid over the source, blended or with a clear colour.
#include <imagingkit/ImageFilters.h>

#include "Samples.h"

#include <algorithm>

namespace imagingkit {

namespace {

// `blend` mixes each pixel of the source with the cover's pixel over it (both blue, green, red;
// one channel each when both pictures are gray) where the cover reaches.
template <typename Blend>
int CoverWith(
    const ImageDescriptor* source, const ImageDescriptor* cover, ImageDescriptor* target, Blend blend)
{
    return filters::Guarded([&] {
        ImageShape shape;
        ImageShape coverShape;
        if (const int code = filters::CheckSource(source, shape))
            return code;
        if (const int code = filters::CheckSource(cover, coverShape))
            return code;
        const int channels = filters::IsGrayRamp(*source) && filters::IsGrayRamp(*cover) ? 1 : 3;
        filters::Samples samples = filters::SamplesOf(*source, shape, channels);
        const filters::Samples over = filters::SamplesOf(*cover, coverShape, channels);
        const LONG height = std::min(shape.height, coverShape.height);
        const LONG width = std::min(shape.width, coverShape.width);
        for (LONG y = 0; y < height; ++y) {
            BYTE* under = samples.Row(y);
            const BYTE* top = over.Row(y);
            for (LONG x = 0; x < width; ++x)
                blend(under + static_cast<size_t>(x) * channels, top + static_cast<size_t>(x) * channels,
                    channels);
        }
        return filters::GiveSamples(samples, target);
    });
}

} // namespace

int Cover(int percent, const ImageDescriptor* source, const ImageDescriptor* cover, ImageDescriptor* target)
{
    if (percent < 0 || percent > 100)
        return kOutOfRange;
    return CoverWith(source, cover, target, [&](BYTE* under, const BYTE* top, int channels) {
        for (int c = 0; c < channels; ++c)
            under[c] = static_cast<BYTE>((under[c] * (100 - percent) + top[c] * percent + 50) / 100);
    });
}

int CoverClear(
    int clear, const ImageDescriptor* source, const ImageDescriptor* cover, ImageDescriptor* target)
{
    if (clear < 0 || clear > 0xFFFFFF)
        return kOutOfRange;
    // Blue, green, red, as the samples hold them.
    const BYTE clearColor[3]
        = { static_cast<BYTE>(clear >> 16), static_cast<BYTE>(clear >> 8), static_cast<BYTE>(clear) };
    return CoverWith(source, cover, target, [&](BYTE* under, const BYTE* top, int channels) {
        const bool isClear = channels == 1
            ? top[0] == clearColor[0] && top[0] == clearColor[1] && top[0] == clearColor[2]
            : top[0] == clearColor[0] && top[1] == clearColor[1] && top[2] == clearColor[2];
        if (!isClear)
            std::copy(top, top + channels, under);
    });
}

} // namespace imagingkit
