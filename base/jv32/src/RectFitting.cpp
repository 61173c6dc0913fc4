// Fitting rectangles to aspect ratios, and scaling values by device and mapping aspect.
#include <jv32/Geometry.h>

#include "DeviceCaps.h"

#include <jv32/Drawing.h>
#include <windows.h>

#include <pravane/gdi/Rects.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace {

constexpr unsigned kMoveRight = 0x02;
constexpr unsigned kMoveLeft = 0x04;
constexpr unsigned kMoveBottom = 0x08;
constexpr unsigned kMoveTop = 0x10;
constexpr unsigned kShrink = 0x20;
constexpr double kLargestChange = 1073741823.0; // 2^30 - 1: twice it still fits a LONG

LONG SignOf(int64_t v)
{
    return v < 0 ? -1 : 1;
}

// Grows (or shrinks, for a negative amount) one axis of a rectangle by `twice`, moving the
// far side, the near side, or both by `once` each as the flags say. `sign` is the axis's
// direction, so a rectangle given right-to-left grows the same way.
void ChangeAxis(LONG& nearSide, LONG& farSide, int64_t once, int64_t twice, LONG sign, unsigned flags,
    unsigned farFlag, unsigned nearFlag)
{
    if (flags & farFlag)
        farSide = static_cast<LONG>(farSide + twice * sign);
    else if (flags & nearFlag)
        nearSide = static_cast<LONG>(nearSide - twice * sign);
    else {
        nearSide = static_cast<LONG>(nearSide - once * sign);
        farSide = static_cast<LONG>(farSide + once * sign);
    }
}

// True when a change by `amount` is the one the flags ask for: growing, or shrinking with 0x20.
bool Wanted(double amount, unsigned flags)
{
    return (flags & kShrink) ? amount < 0 : amount > 0;
}

// The amount rounded half away from zero, as a whole number of units.
int64_t Rounded(double amount)
{
    return static_cast<int64_t>(amount + std::copysign(0.5, amount));
}

double Ratio(LONG width, LONG height)
{
    return std::fabs(static_cast<double>(width) / height);
}

} // namespace

int CommonDivisor(int a, int b)
{
    if (a == 0 || b == 0)
        return 0;
    int64_t g = std::gcd(static_cast<int64_t>(a), static_cast<int64_t>(b));
    return g > INT32_MAX ? 0 : static_cast<int>(g);
}

int SetRectAspect(RECT* rect, int cx, int cy, unsigned flags)
{
    if (!rect)
        return 0;
    int g = CommonDivisor(cx, cy);
    if (g == 0)
        return 0;
    cx /= g;
    cy /= g;
    int64_t dx = static_cast<int64_t>(rect->right) - rect->left;
    int64_t dy = static_cast<int64_t>(rect->bottom) - rect->top;
    int w = static_cast<int>(std::min<int64_t>(std::llabs(dx), INT32_MAX));
    int h = static_cast<int>(std::min<int64_t>(std::llabs(dy), INT32_MAX));
    int64_t d = (static_cast<int64_t>(MulDiv(w, cy, cx)) - h) / 2;
    if (Wanted(static_cast<double>(d), flags)) {
        ChangeAxis(rect->top, rect->bottom, d, 2 * d, SignOf(dy), flags, kMoveBottom, kMoveTop);
        return 1;
    }
    int64_t e = (static_cast<int64_t>(MulDiv(h, cx, cy)) - w) / 2;
    if (Wanted(static_cast<double>(e), flags)) {
        ChangeAxis(rect->left, rect->right, e, 2 * e, SignOf(dx), flags, kMoveRight, kMoveLeft);
        return 1;
    }
    return 0;
}

int SetRectFloatAspect(RECT* rect, double ratio, unsigned flags)
{
    if (!rect)
        return 0;
    int64_t dx = static_cast<int64_t>(rect->right) - rect->left;
    int64_t dy = static_cast<int64_t>(rect->bottom) - rect->top;
    double w = static_cast<double>(std::llabs(dx));
    double h = static_cast<double>(std::llabs(dy));
    double d = (w / ratio - h) / 2;
    if (Wanted(d, flags)) {
        if (!(std::fabs(d) <= kLargestChange))
            return 0;
        ChangeAxis(
            rect->top, rect->bottom, Rounded(d), Rounded(2 * d), SignOf(dy), flags, kMoveBottom, kMoveTop);
        return 1;
    }
    double e = (h * ratio - w) / 2;
    if (Wanted(e, flags)) {
        if (!(std::fabs(e) <= kLargestChange))
            return 0;
        ChangeAxis(
            rect->left, rect->right, Rounded(e), Rounded(2 * e), SignOf(dx), flags, kMoveRight, kMoveLeft);
        return 1;
    }
    return 0;
}

float AdjustAspect(HDC dc, float value, RECT* r1, RECT* r2, int flags)
{
    // Each factor stays 1 unless the flags need it and it can be had without dividing by zero.
    double dev = 1.0;
    double res = 1.0;
    if (flags & (0x04 | 0x20)) {
        int horzSize = jv32::DeviceCapsOrScreen(dc, HORZSIZE);
        int vertSize = jv32::DeviceCapsOrScreen(dc, VERTSIZE);
        int horzRes = jv32::DeviceCapsOrScreen(dc, HORZRES);
        int vertRes = jv32::DeviceCapsOrScreen(dc, VERTRES);
        if (horzSize > 0 && vertSize > 0)
            dev = static_cast<double>(horzSize) / vertSize;
        if (horzRes > 0 && vertRes > 0)
            res = static_cast<double>(horzRes) / vertRes;
    }
    double m1 = 1.0;
    double m2 = 1.0;
    if (flags & (0x01 | 0x08)) {
        SIZE from {};
        SIZE to {};
        bool known = false;
        if (r1 && r2) {
            from = { gdi::Width(*r1), gdi::Height(*r1) };
            to = { gdi::Width(*r2), gdi::Height(*r2) };
            known = true;
        } else if (dc && !IsMetafileDC(dc)) {
            known = GetViewportExtEx(dc, &from) && GetWindowExtEx(dc, &to);
        }
        if (known && from.cy != 0 && to.cy != 0 && from.cx != 0 && to.cx != 0) {
            m1 = Ratio(from.cx, from.cy);
            m2 = Ratio(to.cx, to.cy);
        }
    }
    double v = value;
    if (flags & 0x20) {
        if (flags & 0x02)
            return static_cast<float>(v * res / dev);
        if (flags & 0x01)
            return static_cast<float>(v * m2 * (res / dev) / m1);
    } else if (flags & 0x10) {
        if (flags & 0x04)
            return static_cast<float>(v * dev / res);
        if (flags & 0x01)
            return static_cast<float>(v * m2 / m1);
    } else if (flags & 0x08) {
        if (flags & 0x04)
            return static_cast<float>(v * m1 * (dev / res) / m2);
        if (flags & 0x02)
            return static_cast<float>(v * m1 / m2);
    }
    return value;
}
