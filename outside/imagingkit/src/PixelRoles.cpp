// The roles that compute pixels from pixels: histogram, convolution, contrast stretch.
#include "PixelRows.h"
#include "Quantizer.h"
#include "RoleChecks.h"

#include <imagingkit/ImageRoles.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace imagingkit {

namespace {

// The source's working area as colours, one row after another.
std::vector<Rgb> AreaColors(const ImageDescriptor& source, const ImageShape& shape, const AreaRect& area)
{
    // Row y of the area starts at y * width in the flat buffer, so with an area 3 wide the pixel
    // at column 2 of row 1 sits at 5. Both sides are widened to size_t before multiplying so that
    // the product is not formed in LONG.
    std::vector<Rgb> colors(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    for (LONG y = 0; y < area.height; ++y)
        ReadColors(source, shape, area.top + y, area.left,
            std::span<Rgb>(colors).subspan(
                static_cast<size_t>(y) * static_cast<size_t>(area.width), static_cast<size_t>(area.width)));
    return colors;
}

// Checks a source and a target of one size and depth with a usable working area on the source.
int CheckAreaPair(
    const ImageDescriptor* source, const ImageDescriptor* target, ImageShape& from, ImageShape& to)
{
    // Both shapes are filled before any check, and the caller may use them only once 0 comes back.
    // The working area is checked on the source alone: the sizes agree by then, so the same
    // rectangle also fits the target.
    from = PresentShape(source);
    to = PresentShape(target);
    if (const int code = CheckPair(from, to))
        return code;
    if (from.bits != to.bits)
        return kBitsNotSupported;
    return CheckWorkingArea(source);
}

} // namespace

// What a bin counts depends on the depth: luminance at 24 bits, but the raw palette index at 1, 4
// and 8 bits, whatever colour that entry shows. A 4-bit image therefore fills bins 0 to 15 only.
// The caller's table needs room for 256 counts at every depth.
int ImageHistogram(const ImageDescriptor* image, DWORD* table)
{
    return RoleBoundary([&] {
        const ImageShape shape = PresentShape(image);
        if (!shape.width || !table)
            return static_cast<int>(kBadImageBuffer);
        if (const int code = CheckWorkingArea(image))
            return code;
        const AreaRect area = AreaOf(*image);
        // Cleared only after the checks, so a call they refuse leaves the caller's table as it
        // was.
        std::fill_n(table, 256, DWORD { 0 });
        std::vector<Rgb> row(static_cast<size_t>(area.width));
        for (LONG y = area.top; y < area.top + area.height; ++y) {
            if (shape.bits == 24) {
                ReadColors(*image, shape, y, area.left, row);
                for (const Rgb color : row)
                    ++table[LumaOf(color)];
                continue;
            }
            const BYTE* pixels = RowOf(*image, shape, y);
            for (LONG x = area.left; x < area.left + area.width; ++x)
                ++table[IndexAt(pixels, x, shape.bits)];
        }
        return static_cast<int>(kOk);
    });
}

int ConvolveImage(const int* matrix, const ImageDescriptor* source, ImageDescriptor* target)
{
    return RoleBoundary([&] {
        ImageShape from, to;
        if (const int code = CheckAreaPair(source, target, from, to))
            return code;
        // The matrix is ten numbers: nine weights row by row, then the divisor, which must not be
        // 0 because level() divides by it.
        if (!matrix || matrix[9] == 0)
            return static_cast<int>(kOutOfRange);
        const AreaRect area = AreaOf(*source);
        const std::vector<Rgb> colors = AreaColors(*source, from, area); // read whole: may be the target
        const int divisor = matrix[9];
        // Coordinates count from the area's corner, and those past its edge repeat the border
        // pixel: at(-1, 0) gives the pixel at (0, 0). Pixels outside the working area thus never
        // enter a sum.
        auto at = [&](LONG x, LONG y) -> const Rgb& {
            x = std::clamp<LONG>(x, 0, area.width - 1);
            y = std::clamp<LONG>(y, 0, area.height - 1);
            return colors[static_cast<size_t>(y) * static_cast<size_t>(area.width) + static_cast<size_t>(x)];
        };
        // Integer division cuts towards zero, so half the divisor is added first. With divisor 9,
        // a sum of 14 gives (14 + 4) / 9 = 2 and a sum of 13 gives 17 / 9 = 1.
        auto level = [&](int64_t sum) {
            // Rounded half away from zero, then clamped.
            const int64_t rounded
                = (sum >= 0 ? sum + std::abs(divisor) / 2 : sum - std::abs(divisor) / 2) / divisor;
            return static_cast<BYTE>(std::clamp<int64_t>(rounded, 0, 255));
        };
        std::vector<Rgb> row(static_cast<size_t>(area.width));
        std::optional<NearestColor> nearest;
        std::vector<Rgb> palette;
        // An indexed target keeps its own palette, and results are matched to it. The search is
        // built once, outside the loops, because it keeps the candidate lists it has worked out.
        if (to.bits <= 8) {
            for (const RGBQUAD& quad : UsedPalette(*target, to))
                palette.push_back(RgbOf(quad));
            nearest.emplace(palette);
        }
        for (LONG y = 0; y < area.height; ++y) {
            for (LONG x = 0; x < area.width; ++x) {
                std::array<int64_t, 3> sum {};
                // k walks the weights from the top left: k = 5 is column offset 1, row offset 0,
                // the right-hand neighbour. The products are 64-bit because a large weight times
                // 255 can pass the range of int.
                for (int k = 0; k < 9; ++k) {
                    const Rgb& color = at(x + k % 3 - 1, y + k / 3 - 1);
                    sum[0] += int64_t { matrix[k] } * color.red;
                    sum[1] += int64_t { matrix[k] } * color.green;
                    sum[2] += int64_t { matrix[k] } * color.blue;
                }
                row[static_cast<size_t>(x)] = { level(sum[0]), level(sum[1]), level(sum[2]) };
            }
            if (to.bits == 24) {
                WriteColors(*target, to, area.top + y, area.left, row);
                continue;
            }
            BYTE* out = RowOf(*target, to, area.top + y);
            for (LONG x = 0; x < area.width; ++x)
                SetIndex(out, area.left + x, to.bits, nearest->Find(row[static_cast<size_t>(x)]));
        }
        return static_cast<int>(kOk);
    });
}

// An indexed image is stretched through its palette, so the whole picture changes even when the
// working area is smaller. At 24 bits only the working area is written.
int StretchContrast(int low, int high, const ImageDescriptor* source, ImageDescriptor* target)
{
    ImageShape from, to;
    if (const int code = CheckAreaPair(source, target, from, to))
        return code;
    if (low < 0 || high > 255 || low >= high)
        return kOutOfRange;
    // With low 50 and high 200, level 100 becomes 50 * 255 / 150 = 85, while levels up to 50 clamp
    // to 0 and those from 200 to 255. The check that low is less than high keeps the divisor above
    // 0.
    std::array<BYTE, 256> levels {};
    for (int i = 0; i < 256; ++i)
        levels[static_cast<size_t>(i)]
            = static_cast<BYTE>(std::clamp(std::lround((i - low) * 255.0 / (high - low)), 0L, 255L));
    if (from.bits <= 8) {
        const std::span<const RGBQUAD> palette = UsedPalette(*source, from);
        const size_t count = std::min(palette.size(), PaletteRoom(*target, to));
        // Each entry is read in full before the same slot is written, so source and target may
        // share one palette.
        for (size_t i = 0; i < count; ++i)
            target->palette[i] = RGBQUAD { levels[palette[i].rgbBlue], levels[palette[i].rgbGreen],
                levels[palette[i].rgbRed], 0 };
        target->colorCount = static_cast<int>(count);
        if (target->pixels != source->pixels)
            std::memcpy(target->pixels, source->pixels, from.stride * static_cast<size_t>(from.height));
        return kOk;
    }
    const AreaRect area = AreaOf(*source);
    for (LONG y = area.top; y < area.top + area.height; ++y) {
        const BYTE* in = RowOf(*source, from, y) + static_cast<size_t>(area.left) * 3;
        BYTE* out = RowOf(*target, to, y) + static_cast<size_t>(area.left) * 3;
        // One table serves all three channels, so the bytes can be run through in storage order
        // without telling blue, green and red apart.
        for (size_t i = 0; i < static_cast<size_t>(area.width) * 3; ++i)
            out[i] = levels[in[i]];
    }
    return kOk;
}

} // namespace imagingkit
