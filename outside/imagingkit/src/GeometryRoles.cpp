// The roles that move pixels: resize, rotation and fill.
#include "PixelRows.h"
#include "RoleChecks.h"

#include <imagingkit/ImageRoles.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace imagingkit {

namespace {

// How one target position of an axis draws on the source's: pixels [first, first + count) with
// their weights, which add up to 1.
struct Taps {
    // Counted from the start of the working area, not of the image.
    LONG first = 0;
    std::vector<float> weights;
};

// A triangle filter from `from` pixels onto `to`, widened by the shrink factor so that every
// source pixel counts; the edge pixels repeat past the edge.
std::vector<Taps> TriangleTaps(LONG from, LONG to)
{
    // Shrinking 8 pixels to 4 gives scale 2 and support 2. Target 0 has its centre at 0.5 and
    // draws on -1 to 2 with weights 0.25, 0.75, 0.75, 0.25. Pixel -1 folds onto 0, and dividing by
    // the total of 2 leaves 0.5, 0.375, 0.125.
    const double scale = static_cast<double>(from) / static_cast<double>(to);
    // When enlarging, the support stays at 1, so a target blends its two nearest source pixels.
    const double support = std::max(1.0, scale);
    std::vector<Taps> taps(static_cast<size_t>(to));
    for (LONG i = 0; i < to; ++i) {
        const double center = (i + 0.5) * scale - 0.5;
        // The bounds leave out pixels exactly at the support's edge, whose weight would be 0. At
        // equal sizes the centre is a whole number, low and high meet on it, and the pixel is
        // taken over unchanged.
        const auto low = static_cast<LONG>(std::floor(center - support)) + 1;
        const auto high = static_cast<LONG>(std::ceil(center + support)) - 1;
        Taps& tap = taps[static_cast<size_t>(i)];
        tap.first = std::clamp<LONG>(low, 0, from - 1);
        const LONG last = std::clamp<LONG>(high, 0, from - 1);
        tap.weights.assign(static_cast<size_t>(last - tap.first + 1), 0.0f);
        double total = 0;
        for (LONG j = low; j <= high; ++j) {
            const double weight = std::max(0.0, 1.0 - std::abs(j - center) / support);
            // Positions past an edge add their weight to the edge pixel, so `+=` is needed:
            // several j can share one slot.
            tap.weights[static_cast<size_t>(std::clamp<LONG>(j, 0, from - 1) - tap.first)]
                += static_cast<float>(weight);
            total += weight;
        }
        // Dividing by the total makes the weights add up to 1, which keeps an even area at its
        // brightness.
        for (float& weight : tap.weights)
            weight = static_cast<float>(weight / total);
    }
    return taps;
}

// Rounds to the nearest level; the clamp takes up small float errors past either end before the
// narrowing to a byte.
BYTE Level(float value)
{
    return static_cast<BYTE>(std::clamp(std::lround(value), 0L, 255L));
}

// Resizes in two passes, one per axis, which costs the sum of the two filter widths per pixel and
// not their product. The taps count within the working area, so colours outside it never bleed in.
void ResizeTrueColor(const ImageDescriptor& source, const ImageShape& from, const AreaRect& area,
    ImageDescriptor& target, const ImageShape& to)
{
    const std::vector<Taps> across = TriangleTaps(area.width, to.width);
    const std::vector<Taps> down = TriangleTaps(area.height, to.height);
    // Across first, into rows of the target's width, then down.
    const auto outWidth = static_cast<size_t>(to.width);
    // The half-finished rows stay in floats, so rounding happens once, in Level, and does not add
    // up over both passes.
    std::vector<float> rows(static_cast<size_t>(area.height) * outWidth * 3);
    std::vector<Rgb> in(static_cast<size_t>(area.width));
    for (LONG y = 0; y < area.height; ++y) {
        ReadColors(source, from, area.top + y, area.left, in);
        float* out = rows.data() + static_cast<size_t>(y) * outWidth * 3;
        for (size_t x = 0; x < outWidth; ++x) {
            float r = 0, g = 0, b = 0;
            const Taps& tap = across[x];
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const Rgb color = in[static_cast<size_t>(tap.first) + k];
                r += tap.weights[k] * color.red;
                g += tap.weights[k] * color.green;
                b += tap.weights[k] * color.blue;
            }
            out[x * 3] = r;
            out[x * 3 + 1] = g;
            out[x * 3 + 2] = b;
        }
    }
    std::vector<Rgb> line(outWidth);
    for (LONG y = 0; y < to.height; ++y) {
        const Taps& tap = down[static_cast<size_t>(y)];
        for (size_t x = 0; x < outWidth; ++x) {
            float r = 0, g = 0, b = 0;
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                // Steps down one column of the intermediate rows, one full row of outWidth pixels
                // per tap.
                const float* from3 = rows.data() + ((static_cast<size_t>(tap.first) + k) * outWidth + x) * 3;
                r += tap.weights[k] * from3[0];
                g += tap.weights[k] * from3[1];
                b += tap.weights[k] * from3[2];
            }
            line[x] = { Level(r), Level(g), Level(b) };
        }
        WriteColors(target, to, y, 0, line);
    }
}

// Takes the nearest source pixel, because the average of two indices would name an unrelated
// colour. Only indices are written: the target's own colour table decides how they look.
void ResizeIndexed(const ImageDescriptor& source, const ImageShape& from, const AreaRect& area,
    ImageDescriptor& target, const ImageShape& to)
{
    // The columns are the same for each row, so they are worked out once. From 8 pixels to 4 they
    // are 1, 3, 5 and 7; the half keeps the pick at the target pixel's centre and below the area's
    // width.
    std::vector<LONG> columns(static_cast<size_t>(to.width));
    for (LONG x = 0; x < to.width; ++x)
        columns[static_cast<size_t>(x)] = area.left + static_cast<LONG>((x + 0.5) * area.width / to.width);
    for (LONG y = 0; y < to.height; ++y) {
        const LONG sourceRow = area.top + static_cast<LONG>((y + 0.5) * area.height / to.height);
        const BYTE* in = RowOf(source, from, sourceRow);
        BYTE* out = RowOf(target, to, y);
        for (LONG x = 0; x < to.width; ++x)
            SetIndex(out, x, to.bits, IndexAt(in, columns[static_cast<size_t>(x)], from.bits));
    }
}

// Cosine and sine of an angle in degrees, exact at quarter turns.
std::pair<double, double> Turn(double degrees)
{
    // fmod keeps the sign, so -90 gives -1 quarter, which the switch below maps to 3, the same as
    // 270 degrees. 450 degrees becomes 90.
    const double turned = std::fmod(degrees, 360.0);
    const double quarters = turned / 90.0;
    // The library's cosine of a quarter turn is not exactly 0, and that small error could push
    // pixels on a boundary into the neighbouring column or row.
    if (quarters == std::floor(quarters)) {
        switch ((static_cast<int>(quarters) % 4 + 4) % 4) {
        case 0:
            return { 1, 0 };
        case 1:
            return { 0, 1 };
        case 2:
            return { -1, 0 };
        default:
            return { 0, -1 };
        }
    }
    const double radians = turned * std::numbers::pi / 180.0;
    return { std::cos(radians), std::sin(radians) };
}

} // namespace

// Scales the source's working area onto the whole target, whose size sets the factor for each axis
// separately. Both images must exist already and have the same depth; no colour table is copied.
int ResizeImage(const ImageDescriptor* source, ImageDescriptor* target)
{
    return RoleBoundary([&] {
        const ImageShape from = PresentShape(source);
        const ImageShape to = PresentShape(target);
        if (!from.width || !to.width)
            return static_cast<int>(kBadImageBuffer);
        if (const int code = CheckWorkingArea(source))
            return code;
        if (from.bits != to.bits)
            return static_cast<int>(kBitsNotSupported);
        // Target rows are written while source rows are still to be read, so the two may not share
        // pixels.
        if (source->pixels == target->pixels)
            return static_cast<int>(kOutOfRange);
        // The area is taken only after CheckWorkingArea has accepted it, as the resizers index the
        // source by it without further tests.
        const AreaRect area = AreaOf(*source);
        if (from.bits == 24)
            ResizeTrueColor(*source, from, area, *target, to);
        else
            ResizeIndexed(*source, from, area, *target, to);
        return static_cast<int>(kOk);
    });
}

// Turns the working area about its centre onto the target's centre, without scaling, taking the
// nearest source pixel. Target pixels that fall outside the area keep what they held, so the
// caller sets the background beforehand.
int RotateImage(double degrees, const ImageDescriptor* source, ImageDescriptor* target)
{
    const ImageShape from = PresentShape(source);
    const ImageShape to = PresentShape(target);
    if (!from.width || !to.width)
        return kBadImageBuffer;
    if (!std::isfinite(degrees))
        return kOutOfRange;
    if (const int code = CheckWorkingArea(source))
        return code;
    if (from.bits != to.bits)
        return kBitsNotSupported;
    if (source->pixels == target->pixels)
        return kOutOfRange;
    const AreaRect area = AreaOf(*source);
    // At 90 degrees on 4 by 4 images, target pixel (0, 0) has dx and dy of -1.5, so sx is 3.5 and
    // sy 0.5: the source's top right corner arrives at the top left.
    const auto [cosine, sine] = Turn(degrees);
    // Each target pixel's centre turned back onto the source (y grows downwards, so a turn
    // counter-clockwise on the screen takes right to up).
    for (LONG y = 0; y < to.height; ++y) {
        const double dy = y + 0.5 - to.height / 2.0;
        BYTE* out = RowOf(*target, to, y);
        for (LONG x = 0; x < to.width; ++x) {
            const double dx = x + 0.5 - to.width / 2.0;
            const double sx = cosine * dx - sine * dy + area.width / 2.0;
            const double sy = sine * dx + cosine * dy + area.height / 2.0;
            // Tested before the conversion to whole numbers, which cuts towards zero: -0.5 would
            // otherwise become column 0 and smear the edge outwards.
            if (!(sx >= 0 && sx < area.width && sy >= 0 && sy < area.height))
                continue;
            const LONG column = area.left + static_cast<LONG>(sx);
            const BYTE* in = RowOf(*source, from, area.top + static_cast<LONG>(sy));
            if (from.bits == 24)
                std::memcpy(out + static_cast<size_t>(x) * 3, in + static_cast<size_t>(column) * 3, 3);
            else
                SetIndex(out, x, to.bits, IndexAt(in, column, from.bits));
        }
    }
    return kOk;
}

// Fills the working area only. At 24 bits the value goes into all three channels, so the result is
// a grey; at lower depths it is a colour index.
int FillImage(int value, ImageDescriptor* image)
{
    const ImageShape shape = PresentShape(image);
    if (!shape.width)
        return kBadImageBuffer;
    if (const int code = CheckWorkingArea(image))
        return code;
    const AreaRect area = AreaOf(*image);
    // Only the low 8 bits count: 256 fills with 0.
    const auto level = static_cast<BYTE>(value);
    for (LONG y = area.top; y < area.top + area.height; ++y) {
        BYTE* row = RowOf(*image, shape, y);
        if (shape.bits == 24) {
            std::memset(row + static_cast<size_t>(area.left) * 3, level, static_cast<size_t>(area.width) * 3);
            continue;
        }
        for (LONG x = area.left; x < area.left + area.width; ++x)
            SetIndex(row, x, shape.bits, level);
    }
    return kOk;
}

} // namespace imagingkit
