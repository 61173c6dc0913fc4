// Filters that map each colour on its own: negative, brightness, gamma, level exchange,
// kodalith, and the two made from the picture's histogram.
#include <imagingkit/ImageFilters.h>

#include "Samples.h"

#include <algorithm>
#include <cmath>

namespace imagingkit {

using filters::Guarded;
using filters::MapLevels;
using Levels = std::array<BYTE, 256>;

namespace {

// Maps colours without regard to their place, mostly through a 256-entry table that LevelsOf fills
// by calling a formula once per level and clamping the answer. MapLevels and MapColors then apply
// the map to a copy of the source at its own depth, touching pixels at 24 bits and only the colour
// table below that. The two histogram filters first count the source's levels and build their
// tables from the counts. Ranges are checked before the source, and Guarded turns a throw into a
// code.
template <typename Level>
Levels LevelsOf(Level level)
{
    Levels levels {};
    for (int v = 0; v < 256; ++v)
        levels[v] = filters::ClampLevel(level(v));
    return levels;
}

} // namespace

int Negative(const ImageDescriptor* source, ImageDescriptor* target)
{
    return Guarded([&] { return MapLevels(source, target, LevelsOf([](int v) { return 255 - v; })); });
}

int ChangeBrightness(int amount, const ImageDescriptor* source, ImageDescriptor* target)
{
    if (amount < -255 || amount > 255)
        return kOutOfRange;
    // Sums past either end are clamped by LevelsOf: 250 + 20 gives 255.
    return Guarded([&] { return MapLevels(source, target, LevelsOf([&](int v) { return v + amount; })); });
}

int CorrectGamma(double gamma, const ImageDescriptor* source, ImageDescriptor* target)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(gamma > 0.0 && gamma <= 10.0))
        return kOutOfRange;
    return Guarded([&] {
        return MapLevels(source, target,
            LevelsOf([&](int v) { return std::lround(255.0 * std::pow(v / 255.0, 1.0 / gamma)); }));
    });
}

int ExchangeLevel(int low, int high, int level, const ImageDescriptor* source, ImageDescriptor* target)
{
    if (low < 0 || high > 255 || low > high || level < 0 || level > 255)
        return kOutOfRange;
    return Guarded([&] {
        // Both ends of the range are included. Channels are tested separately, so a pixel may have
        // just one of its three replaced.
        return MapLevels(source, target, LevelsOf([&](int v) { return v >= low && v <= high ? level : v; }));
    });
}

int Kodalith(int threshold, const ImageDescriptor* source, ImageDescriptor* target)
{
    if (threshold < 0 || threshold > 255)
        return kOutOfRange;
    return Guarded([&] {
        return filters::MapColors(source, target, [&](RGBQUAD c) {
            // The intensity is not rounded, and one equal to the threshold goes black. Full green
            // weighs 149.685, so it is white at threshold 149 and black at 150.
            const double intensity = 0.299 * c.rgbRed + 0.587 * c.rgbGreen + 0.114 * c.rgbBlue;
            const BYTE level = intensity > threshold ? 255 : 0;
            return RGBQUAD { level, level, level, 0 };
        });
    });
}

int BrightenFromHistogram(const ImageDescriptor* source, ImageDescriptor* target)
{
    return Guarded([&] {
        ImageShape shape;
        if (const int code = filters::CheckSource(source, shape))
            return code;
        const filters::ChannelHistograms histograms = filters::HistogramsOf(*source, shape);
        int brightest = 0;
        for (const auto& histogram : histograms) {
            // The search stops at the best level found so far, so a later channel can only raise
            // it. One maximum serves all three channels, which scales them alike.
            for (int v = 255; v > brightest; --v) {
                if (histogram[v]) {
                    brightest = v;
                    break;
                }
            }
        }
        // A black picture stays black.
        if (brightest == 0)
            brightest = 255;
        return MapLevels(
            source, target, LevelsOf([&](int v) { return (v * 255 + brightest / 2) / brightest; }));
    });
}

int EqualizeHistogram(const ImageDescriptor* source, ImageDescriptor* target)
{
    return Guarded([&] {
        ImageShape shape;
        if (const int code = filters::CheckSource(source, shape))
            return code;
        const filters::ChannelHistograms histograms = filters::HistogramsOf(*source, shape);
        std::array<Levels, 3> maps {};
        for (int channel = 0; channel < 3; ++channel) {
            std::array<uint64_t, 256> cumulative {};
            uint64_t sum = 0;
            for (int v = 0; v < 256; ++v)
                cumulative[v] = sum += histograms[channel][v];
            // Samples at level 0 are left out of the spread, so black stays 0. With 20 samples at
            // 0, 40 at 100 and 40 at 200, the span is 80: 100 maps to 128 and 200 to 255.
            const uint64_t black = cumulative[0];
            const uint64_t span = cumulative[255] - black;
            maps[channel] = LevelsOf([&](int v) {
                // A span of 0 means the whole channel is at level 0; it keeps its levels rather
                // than divide by 0.
                return span ? std::lround(
                           255.0 * static_cast<double>(cumulative[v] - black) / static_cast<double>(span))
                            : v;
            });
        }
        return filters::MapColors(source, target, [&](RGBQUAD c) {
            return RGBQUAD { maps[0][c.rgbBlue], maps[1][c.rgbGreen], maps[2][c.rgbRed], 0 };
        });
    });
}

} // namespace imagingkit
