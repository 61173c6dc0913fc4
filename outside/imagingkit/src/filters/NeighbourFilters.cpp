// Filters that mix each sample with its neighbours: blurs, sharpens, dilation, erosion, noise
// removal and pixellation.
#include <imagingkit/ImageFilters.h>

#include "Neighbourhood.h"

#include <algorithm>

namespace imagingkit {

using filters::Guarded;
using filters::Samples;

namespace {

// Turns a picture into a grid of samples, computes each sample anew from those around it, and
// gives the target a new picture. The functions that take a number refuse a bad one before looking
// at the source. FilterSamples then checks the source, copies its samples, runs the filter's own
// step on the copy and hands the outcome over, so the source is read in full before the target
// changes. Channels are worked separately, so a result may hold colours the source lacks.
constexpr filters::Kernel3 kBlurKernel { { 1, 2, 1, 2, 4, 2, 1, 2, 1 }, 16 };

// The source's samples run through `work`, the result given to `target`.
template <typename Work>
int FilterSamples(const ImageDescriptor* source, ImageDescriptor* target, Work work)
{
    return Guarded([&] {
        ImageShape shape;
        if (const int code = filters::CheckSource(source, shape))
            return code;
        return filters::GiveSamples(work(filters::SamplesOf(*source, shape)), target);
    });
}

int Convolved(const ImageDescriptor* source, ImageDescriptor* target, const filters::Kernel3& kernel)
{
    return FilterSamples(
        source, target, [&](const Samples& samples) { return filters::Convolve(samples, kernel); });
}

template <typename Pick>
int Morphology(int passes, const ImageDescriptor* source, ImageDescriptor* target, Pick pick)
{
    if (passes < 1 || passes > 100)
        return kOutOfRange;
    // The grid comes in by value because each pass replaces it and the next reads the replacement.
    // A pass reaches one pixel further, so 3 passes pick from a 7 x 7 square.
    return FilterSamples(source, target, [&](Samples samples) {
        for (int pass = 0; pass < passes; ++pass)
            samples = filters::PickFromNeighbourhood(samples, pick);
        return samples;
    });
}

} // namespace

int Blur(const ImageDescriptor* source, ImageDescriptor* target)
{
    // The weights add up to the divisor, 16, so a flat area keeps its level.
    return Convolved(source, target, kBlurKernel);
}

int BlurBelowThreshold(int threshold, const ImageDescriptor* source, ImageDescriptor* target)
{
    if (threshold < 0 || threshold > 255)
        return kOutOfRange;
    return FilterSamples(source, target, [&](const Samples& samples) {
        Samples blurred = filters::Convolve(samples, kBlurKernel);
        for (size_t i = 0; i < blurred.values.size(); ++i) {
            // Decided per sample, not per pixel: one channel may take the blur while another keeps
            // its level. Threshold 0 gives the source's samples back, 255 a plain blur.
            if (std::abs(blurred.values[i] - samples.values[i]) > threshold)
                blurred.values[i] = samples.values[i];
        }
        return blurred;
    });
}

int Sharpen(const ImageDescriptor* source, ImageDescriptor* target)
{
    // The weights add up to 1, so flat areas stay as they are and only differences grow: 110 among
    // 100s becomes 9 * 110 - 800 = 190.
    return Convolved(source, target, { { -1, -1, -1, -1, 9, -1, -1, -1, -1 }, 1 });
}

int SharpenGently(const ImageDescriptor* source, ImageDescriptor* target)
{
    // Only the four side neighbours count. The weights add up to 4, the divisor: 110 among 100s
    // gives (880 - 400) / 4 = 120.
    return Convolved(source, target, { { 0, -1, 0, -1, 8, -1, 0, -1, 0 }, 4 });
}

int Dilate(int passes, const ImageDescriptor* source, ImageDescriptor* target)
{
    return Morphology(passes, source, target,
        [](const std::array<BYTE, 9>& nine) { return *std::max_element(nine.begin(), nine.end()); });
}

int Erode(int passes, const ImageDescriptor* source, ImageDescriptor* target)
{
    return Morphology(passes, source, target,
        [](const std::array<BYTE, 9>& nine) { return *std::min_element(nine.begin(), nine.end()); });
}

int RemoveNoise(const ImageDescriptor* source, ImageDescriptor* target)
{
    return FilterSamples(source, target, [](const Samples& samples) {
        return filters::PickFromNeighbourhood(samples, [](std::array<BYTE, 9> nine) {
            // Only the middle place needs sorting. Index 4 of nine is the median, so a lone 255
            // among eight 10s gives 10. The array is taken by value since nth_element reorders it.
            std::nth_element(nine.begin(), nine.begin() + 4, nine.end());
            return nine[4];
        });
    });
}

int Pixellize(int side, const ImageDescriptor* source, ImageDescriptor* target)
{
    if (side < 1 || side > 1024)
        return kOutOfRange;
    return FilterSamples(source, target, [&](Samples samples) {
        const int channels = samples.channels;
        for (LONG top = 0; top < samples.height; top += side) {
            // Blocks at the right and bottom edges may be smaller: at width 10 and side 4 the last
            // one is 2 wide. The mean is divided by the block's real count.
            const LONG bottom = std::min<LONG>(top + side, samples.height);
            for (LONG left = 0; left < samples.width; left += side) {
                const LONG right = std::min<LONG>(left + side, samples.width);
                const auto count = static_cast<uint64_t>(bottom - top) * static_cast<uint64_t>(right - left);
                for (int c = 0; c < channels; ++c) {
                    uint64_t sum = 0;
                    for (LONG y = top; y < bottom; ++y) {
                        for (LONG x = left; x < right; ++x)
                            sum += samples.Row(y)[static_cast<size_t>(x) * channels + c];
                    }
                    // Half the count is added to round to nearest: levels 1 and 2 give (3 + 1) / 2
                    // = 2. The sum is complete before the block is overwritten.
                    const auto mean = static_cast<BYTE>((sum + count / 2) / count);
                    for (LONG y = top; y < bottom; ++y) {
                        for (LONG x = left; x < right; ++x)
                            samples.Row(y)[static_cast<size_t>(x) * channels + c] = mean;
                    }
                }
            }
        }
        return samples;
    });
}

int Outline(const ImageDescriptor* source, ImageDescriptor* target)
{
    return FilterSamples(source, target, [](const Samples& samples) {
        return filters::PickFromNeighbourhood(samples, [](const std::array<BYTE, 9>& nine) {
            // Eight times the centre less its eight neighbours: a flat area gives 0, and 100 among
            // 90s gives 80. The sign is dropped, so dark and bright details show alike.
            int sum = 8 * nine[4];
            for (int i = 0; i < 9; ++i)
                sum -= i == 4 ? 0 : nine[i];
            return filters::ClampLevel(std::abs(sum));
        });
    });
}

} // namespace imagingkit
