// Matrix products, point transforms and the subdivision of outline records for a device.
#include "OutlineGeometry.h"

#include <jv32/Drawing.h>
#include <jv32/Geometry.h>
#include <win32/Gdi.h>
#include <win32/Kernel.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace textline {

namespace {

constexpr int kMetafileSteps = 15;
constexpr int kMaxSteps = 40;

LONG ClearFlag(LONG x)
{
    return static_cast<LONG>(static_cast<uint32_t>(x) & ~kOffCurveBit);
}

// Device facts read once per outline rather than once per segment.
struct DeviceFacts {
    int technology = 0;
    int horzSize = 0, vertSize = 0, horzRes = 0, vertRes = 0;
};

int StepCount(POINT from, POINT to, const RECT& layout, const RECT& target, const DeviceFacts& device, HDC dc)
{
    POINT pts[2] = { { ClearFlag(from.x), from.y }, { ClearFlag(to.x), to.y } };
    MapPoints(&layout, &target, pts, 2);
    LPtoDP(dc, pts, 2);
    long long dx = std::llabs(static_cast<long long>(pts[0].x) - pts[1].x);
    long long dy = std::llabs(static_cast<long long>(pts[0].y) - pts[1].y);
    if (device.technology != DT_RASPRINTER) {
        // Whole millimetres, integer division at each step.
        dx = device.horzRes ? dx * device.horzSize * 10 / device.horzRes / 10 : 0;
        dy = device.vertRes ? dy * device.vertSize * 10 / device.vertRes / 10 : 0;
    }
    return static_cast<int>(std::clamp<long long>(std::max(dx, dy), 1, kMaxSteps));
}

// The point i/n of the way from a to b, rounded to the nearest as MulDiv rounds, computed wide
// so that far-apart points cannot overflow.
LONG Between(LONG a, LONG b, int i, int n)
{
    const long long scaled = (static_cast<long long>(b) - a) * i;
    const long long rounded = (2 * scaled + (scaled < 0 ? -n : n)) / (2 * static_cast<long long>(n));
    return Saturate(a + rounded);
}

} // namespace

LONG Saturate(long long value)
{
    return static_cast<LONG>(
        std::clamp<long long>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

LONG TruncToLong(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    if (value >= std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(value);
}

Matrix MultiplyMatrix(const Matrix& a, const Matrix& b)
{
    Matrix product {};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            product[3 * row + col]
                = a[3 * row] * b[col] + a[3 * row + 1] * b[3 + col] + a[3 * row + 2] * b[6 + col];
    return product;
}

void TransformPoints(POINT* destination, const POINT* source, int count, const Matrix& m)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t flag = static_cast<uint32_t>(source[i].x) & kOffCurveBit;
        const float x = static_cast<float>(ClearFlag(source[i].x));
        const float y = static_cast<float>(source[i].y);
        const float w = x * m[2] + y * m[5] + m[8];
        const LONG tx = TruncToLong((x * m[0] + y * m[3] + m[6]) / w);
        const LONG ty = TruncToLong((x * m[1] + y * m[4] + m[7]) / w);
        destination[i] = { static_cast<LONG>(static_cast<uint32_t>(tx) | flag), ty };
    }
}

void TransformOutline(OutlineData& outline, const Matrix& m)
{
    TransformPoints(outline.points.data(), outline.points.data(), static_cast<int>(outline.points.size()), m);
}

int OutlineStepCount(POINT from, POINT to, const RECT& layout, const RECT& target, bool printer, HDC dc)
{
    DeviceFacts device;
    device.technology = printer ? DT_RASPRINTER : DT_RASDISPLAY;
    device.horzSize = GetDeviceCaps(dc, HORZSIZE);
    device.vertSize = GetDeviceCaps(dc, VERTSIZE);
    device.horzRes = GetDeviceCaps(dc, HORZRES);
    device.vertRes = GetDeviceCaps(dc, VERTRES);
    return StepCount(from, to, layout, target, device, dc);
}

OutlineData FlattenOutline(HDC dc, const OutlineData& outline, const RECT& layout, const RECT& target)
{
    DeviceFacts device;
    device.technology = GetDeviceTechnology(dc);
    const bool metafile = device.technology == DT_METAFILE;
    if (!metafile) {
        device.horzSize = GetDeviceCaps(dc, HORZSIZE);
        device.vertSize = GetDeviceCaps(dc, VERTSIZE);
        device.horzRes = GetDeviceCaps(dc, HORZRES);
        device.vertRes = GetDeviceCaps(dc, VERTRES);
    }
    const auto steps = [&](POINT from, POINT to) {
        return metafile ? kMetafileSteps : StepCount(from, to, layout, target, device, dc);
    };

    OutlineData flat;
    flat.blackTop = outline.blackTop;
    flat.blackHeight = outline.blackHeight;
    flat.advance = outline.advance;
    flat.firstPointOffset = outline.firstPointOffset;
    flat.points.reserve(outline.points.size() * 4);
    size_t at = 0;
    for (const int32_t count : outline.contourCounts) {
        const size_t end = at + static_cast<size_t>(count);
        const size_t before = flat.points.size();
        bool afterPlain = false;
        POINT previous {};
        while (at < end) {
            const POINT pt = outline.points[at];
            if (IsOffCurve(pt) && at + 2 < end) {
                // A quadratic piece: the flagged start copy, the flagged control, the end.
                const POINT p0 { ClearFlag(pt.x), pt.y };
                const POINT c { ClearFlag(outline.points[at + 1].x), outline.points[at + 1].y };
                const POINT p2 = outline.points[at + 2];
                const int n = steps(p0, p2);
                const double d = static_cast<double>(n + 1) * (n + 1);
                for (int i = 1; i <= n; ++i) {
                    const double u = n + 1 - i;
                    const double k0 = u * u;
                    const double k1 = 2.0 * i * u;
                    const double k2 = static_cast<double>(i) * i;
                    flat.points.push_back(
                        { TruncToLong((p0.x * k0 + c.x * k1 + ClearFlag(p2.x) * k2) / d + 0.5),
                            TruncToLong((p0.y * k0 + c.y * k1 + p2.y * k2) / d + 0.5) });
                }
                at += 2;
                afterPlain = false;
                continue;
            }
            const POINT plain { ClearFlag(pt.x), pt.y };
            if (afterPlain) {
                const int n = steps(previous, plain);
                for (int i = 1; i < n; ++i)
                    flat.points.push_back(
                        { Between(previous.x, plain.x, i, n), Between(previous.y, plain.y, i, n) });
            }
            flat.points.push_back(plain);
            previous = plain;
            afterPlain = true;
            ++at;
        }
        flat.contourCounts.push_back(static_cast<int32_t>(flat.points.size() - before));
    }
    return flat;
}

} // namespace textline
