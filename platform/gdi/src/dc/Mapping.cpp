// Mapping modes: the logical-to-device transform and the calls that set it.
#include "Mapping.h"

#include "DeviceContext.h"

#include <win32/GdiDC.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gdi {
namespace {

// Rounds half away from zero; results beyond 32 bits saturate.
LONG RoundToLong(double v)
{
    return static_cast<LONG>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0)));
}

// Mapped coordinates and lengths stay within ±2^29, far beyond any surface, so that the figure
// arithmetic that follows (pen widths, one-pixel adjustments) cannot overflow.
constexpr double kCoordinateLimit = 1 << 29;

// A length through the transform's scale.
LONG Scale(double value, LONG num, LONG den)
{
    return RoundToLong(std::clamp(value * num / den, -kCoordinateLimit, kCoordinateLimit));
}

// One coordinate through the page transform: moved by one origin, scaled, moved by the other.
// The differences and sums are taken wide and saturate, since origins and coordinates from
// outside (metafile records) may lie anywhere in 32 bits.
LONG Transform(double value, LONG fromOrg, LONG num, LONG den, LONG toOrg)
{
    const double scaled = std::round((value - fromOrg) * num / den);
    return RoundToLong(std::clamp(scaled + toOrg, -kCoordinateLimit, kCoordinateLimit));
}

// How much the world transform stretches a length along each logical axis.
double WorldLengthX(const WorldTransform& w)
{
    return w.IsAxisAligned() ? std::fabs(w.m11) : std::hypot(w.m11, w.m12);
}
double WorldLengthY(const WorldTransform& w)
{
    return w.IsAxisAligned() ? std::fabs(w.m22) : std::hypot(w.m21, w.m22);
}

bool IsScalable(int mode)
{
    return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC;
}

} // namespace

XFORM WorldTransform::ToXform() const
{
    return { static_cast<FLOAT>(m11), static_cast<FLOAT>(m12), static_cast<FLOAT>(m21),
        static_cast<FLOAT>(m22), static_cast<FLOAT>(dx), static_cast<FLOAT>(dy) };
}

WorldTransform WorldTransform::Compose(const WorldTransform& a, const WorldTransform& b)
{
    return { a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
        a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx,
        a.dx * b.m12 + a.dy * b.m22 + b.dy };
}

WorldTransform WorldTransform::Inverse() const
{
    const double det = Determinant();
    const WorldTransform linear { m22 / det, -m12 / det, -m21 / det, m11 / det, 0, 0 };
    double x = 0, y = 0;
    linear.Apply(-dx, -dy, x, y);
    return { linear.m11, linear.m12, linear.m21, linear.m22, x, y };
}

POINT Mapping::ToDevice(POINT logical) const
{
    double x = logical.x, y = logical.y;
    if (!world.IsIdentity())
        world.Apply(logical.x, logical.y, x, y);
    return { Transform(x, windowOrg.x, viewportExt.cx, windowExt.cx, viewportOrg.x),
        Transform(y, windowOrg.y, viewportExt.cy, windowExt.cy, viewportOrg.y) };
}

RECT Mapping::ToDeviceRect(const RECT& logical) const
{
    const POINT a = ToDevice(POINT { logical.left, logical.top });
    const POINT b = ToDevice(POINT { logical.right, logical.bottom });
    RECT out { std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y) };
    if (!world.IsAxisAligned()) {
        for (const POINT corner :
            { POINT { logical.right, logical.top }, POINT { logical.left, logical.bottom } }) {
            const POINT c = ToDevice(corner);
            out = { std::min(out.left, c.x), std::min(out.top, c.y), std::max(out.right, c.x),
                std::max(out.bottom, c.y) };
        }
    }
    return out;
}

POINT Mapping::ToLogical(POINT device) const
{
    if (world.IsIdentity() || world.Determinant() == 0) {
        return { Transform(device.x, viewportOrg.x, windowExt.cx, viewportExt.cx, windowOrg.x),
            Transform(device.y, viewportOrg.y, windowExt.cy, viewportExt.cy, windowOrg.y) };
    }
    // Through the page transform backwards without rounding, then the world's inverse.
    const double pageX
        = (static_cast<double>(device.x) - viewportOrg.x) * windowExt.cx / viewportExt.cx + windowOrg.x;
    const double pageY
        = (static_cast<double>(device.y) - viewportOrg.y) * windowExt.cy / viewportExt.cy + windowOrg.y;
    double x = 0, y = 0;
    world.Inverse().Apply(pageX, pageY, x, y);
    return { RoundToLong(std::clamp(x, -kCoordinateLimit, kCoordinateLimit)),
        RoundToLong(std::clamp(y, -kCoordinateLimit, kCoordinateLimit)) };
}

WorldTransform Mapping::PageTransform() const
{
    const double sx = static_cast<double>(viewportExt.cx) / windowExt.cx;
    const double sy = static_cast<double>(viewportExt.cy) / windowExt.cy;
    return { sx, 0, 0, sy, viewportOrg.x - windowOrg.x * sx, viewportOrg.y - windowOrg.y * sy };
}

double Mapping::ScaleX() const
{
    const double page = static_cast<double>(viewportExt.cx) / windowExt.cx;
    return world.IsIdentity() ? page : page * (world.m11 < 0 ? -1 : 1) * WorldLengthX(world);
}
double Mapping::ScaleY() const
{
    const double page = static_cast<double>(viewportExt.cy) / windowExt.cy;
    return world.IsIdentity() ? page : page * (world.m22 < 0 ? -1 : 1) * WorldLengthY(world);
}

Region ToDeviceRegion(const Mapping& map, const Region& logical)
{
    if (map.IsIdentity())
        return logical;
    Region out;
    for (const RECT& rc : logical.Rects())
        out = Region::Combine(out, Region(map.ToDeviceRect(rc)), RGN_OR);
    return out;
}

LONG Mapping::LengthToDeviceX(LONG length) const
{
    return std::abs(Scale(length * WorldLengthX(world), viewportExt.cx, windowExt.cx));
}
LONG Mapping::LengthToDeviceY(LONG length) const
{
    return std::abs(Scale(length * WorldLengthY(world), viewportExt.cy, windowExt.cy));
}

void ApplyMapMode(Mapping& m, int mode, const DeviceMetrics& device)
{
    // Logical units per millimetre of each fixed mode, as a fraction.
    struct Unit {
        int mode;
        double perMM;
    };
    static constexpr Unit kUnits[] = {
        { MM_LOMETRIC, 10.0 }, { MM_HIMETRIC, 100.0 }, { MM_LOENGLISH, 100.0 / 25.4 },
        { MM_HIENGLISH, 1000.0 / 25.4 }, { MM_TWIPS, 1440.0 / 25.4 },
        { MM_ISOTROPIC, 10.0 }, // starts as MM_LOMETRIC, then adjusts as extents change
    };
    m.mode = mode;
    if (mode == MM_TEXT) {
        m.windowExt = m.viewportExt = { 1, 1 };
        return;
    }
    for (const Unit& u : kUnits) {
        if (u.mode == mode) {
            m.windowExt = { RoundToLong(device.widthMM * u.perMM), RoundToLong(device.heightMM * u.perMM) };
            m.viewportExt = { device.widthPixels, -device.heightPixels };
            return;
        }
    }
    // MM_ANISOTROPIC keeps the extents of the mode before it.
}

void AdjustIsotropic(Mapping& m, const DeviceMetrics& device)
{
    // Millimetres a logical unit covers along each axis; the larger one shrinks to the smaller.
    const double mmPerPixelX = static_cast<double>(device.widthMM) / device.widthPixels;
    const double mmPerPixelY = static_cast<double>(device.heightMM) / device.heightPixels;
    const double xMM = std::fabs(static_cast<double>(m.viewportExt.cx) / m.windowExt.cx) * mmPerPixelX;
    const double yMM = std::fabs(static_cast<double>(m.viewportExt.cy) / m.windowExt.cy) * mmPerPixelY;
    if (xMM > yMM) {
        const LONG cx = RoundToLong(std::fabs(static_cast<double>(m.windowExt.cx)) * yMM / mmPerPixelX);
        m.viewportExt.cx = m.viewportExt.cx < 0 ? -cx : cx;
    } else if (yMM > xMM) {
        const LONG cy = RoundToLong(std::fabs(static_cast<double>(m.windowExt.cy)) * xMM / mmPerPixelY);
        m.viewportExt.cy = m.viewportExt.cy < 0 ? -cy : cy;
    }
    if (m.viewportExt.cx == 0)
        m.viewportExt.cx = 1;
    if (m.viewportExt.cy == 0)
        m.viewportExt.cy = 1;
}

} // namespace gdi

using gdi::DeviceContext;

namespace {

// Writes an optional out-point and returns TRUE, the shape of every Get/Set pair below.
BOOL Out(POINT value, LPPOINT out)
{
    if (out)
        *out = value;
    return TRUE;
}
BOOL Out(SIZE value, LPSIZE out)
{
    if (out)
        *out = value;
    return TRUE;
}

} // namespace

int WINAPI SetMapMode(HDC hdc, int mode)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = dc->Map().mode;
    gdi::ApplyMapMode(dc->Map(), mode, dc->GetDevice().Metrics());
    dc->Notify(gdi::StateCall::MapMode, { mode });
    return previous;
}

int WINAPI GetMapMode(HDC hdc)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc ? dc->Map().mode : 0;
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    Out(dc->Map().windowOrg, lppt);
    dc->Map().windowOrg = { x, y };
    dc->Notify(gdi::StateCall::WindowOrg, { x, y });
    return TRUE;
}

BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc && lppoint ? Out(dc->Map().windowOrg, lppoint) : FALSE;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    Out(dc->Map().viewportOrg, lppt);
    dc->Map().viewportOrg = { x, y };
    dc->Notify(gdi::StateCall::ViewportOrg, { x, y });
    return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc && lppoint ? Out(dc->Map().viewportOrg, lppoint) : FALSE;
}

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    POINT& org = dc->Map().viewportOrg;
    Out(org, lppt);
    org = { org.x + x, org.y + y };
    dc->Notify(gdi::StateCall::OffsetViewportOrg, { x, y });
    return TRUE;
}

BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    POINT& org = dc->Map().windowOrg;
    Out(org, lppt);
    org = { org.x + x, org.y + y };
    dc->Notify(gdi::StateCall::OffsetWindowOrg, { x, y });
    return TRUE;
}

namespace {

bool ApplyExtent(DeviceContext& dc, SIZE gdi::Mapping::*which, int x, int y, LPSIZE lpsz)
{
    gdi::Mapping& m = dc.Map();
    Out(m.*which, lpsz);
    if (!gdi::IsScalable(m.mode))
        return true;
    if (x == 0 || y == 0)
        return false;
    m.*which = { x, y };
    if (m.mode == MM_ISOTROPIC)
        gdi::AdjustIsotropic(m, dc.GetDevice().Metrics());
    return true;
}

// Sets one of the extents. Only the scalable modes take new extents; the others keep theirs
// and the call still succeeds (and is still recorded). A zero extent fails.
BOOL SetExtent(HDC hdc, SIZE gdi::Mapping::*which, int x, int y, LPSIZE lpsz, gdi::StateCall call)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !ApplyExtent(*dc, which, x, y, lpsz))
        return FALSE;
    dc->Notify(call, { x, y });
    return TRUE;
}

BOOL ScaleExtent(
    HDC hdc, SIZE gdi::Mapping::*which, int xn, int xd, int yn, int yd, LPSIZE lpsz, gdi::StateCall call)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || xd == 0 || yd == 0)
        return FALSE;
    const SIZE current = dc->Map().*which;
    const LONG x = static_cast<LONG>(static_cast<int64_t>(current.cx) * xn / xd);
    const LONG y = static_cast<LONG>(static_cast<int64_t>(current.cy) * yn / yd);
    if (!ApplyExtent(*dc, which, x, y, lpsz))
        return FALSE;
    dc->Notify(call, { xn, xd, yn, yd });
    return TRUE;
}

BOOL Transform(HDC hdc, LPPOINT lppt, int c, bool toDevice)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || c < 0 || (c > 0 && !lppt))
        return FALSE;
    const gdi::Mapping& m = dc->Map();
    for (int i = 0; i < c; ++i)
        lppt[i] = toDevice ? m.ToDevice(lppt[i]) : m.ToLogical(lppt[i]);
    return TRUE;
}

} // namespace

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz)
{
    return SetExtent(hdc, &gdi::Mapping::windowExt, x, y, lpsz, gdi::StateCall::WindowExt);
}

BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE lpsize)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc && lpsize ? Out(dc->Map().windowExt, lpsize) : FALSE;
}

BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz)
{
    return SetExtent(hdc, &gdi::Mapping::viewportExt, x, y, lpsz, gdi::StateCall::ViewportExt);
}

BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE lpsize)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc && lpsize ? Out(dc->Map().viewportExt, lpsize) : FALSE;
}

BOOL WINAPI ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz)
{
    return ScaleExtent(
        hdc, &gdi::Mapping::viewportExt, xn, xd, yn, yd, lpsz, gdi::StateCall::ScaleViewportExt);
}

BOOL WINAPI ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz)
{
    return ScaleExtent(hdc, &gdi::Mapping::windowExt, xn, xd, yn, yd, lpsz, gdi::StateCall::ScaleWindowExt);
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c)
{
    return Transform(hdc, lppt, c, true);
}
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c)
{
    return Transform(hdc, lppt, c, false);
}
