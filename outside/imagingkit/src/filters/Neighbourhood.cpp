// 3 x 3 convolution over samples.
#include "Neighbourhood.h"

namespace imagingkit::filters {

Samples Convolve(const Samples& samples, const Kernel3& kernel)
{
    const int divisor = kernel.divisor;
    return PickFromNeighbourhood(samples, [&](const std::array<BYTE, 9>& nine) {
        long sum = 0;
        for (int i = 0; i < 9; ++i)
            sum += static_cast<long>(kernel.weights[i]) * nine[i];
        // Rounded to the nearest level, halves away from zero.
        const long half = divisor / 2;
        const long level = sum >= 0 ? (sum + half) / divisor : -((-sum + half) / divisor);
        return ClampLevel(level);
    });
}

} // namespace imagingkit::filters
