// Graphics modes and world transforms: the affine map from world to page space that the
// advanced graphics mode puts before the mapping mode.
#include "WorldTransforms.h"

#include "DeviceContext.h"

#include <cmath>

namespace gdi {
namespace {

// A transform a DC can take: finite, and invertible so that device points map back.
bool IsUsable(const WorldTransform& w)
{
    for (double v : { w.m11, w.m12, w.m21, w.m22, w.dx, w.dy }) {
        if (!std::isfinite(v))
            return false;
    }
    return w.Determinant() != 0 && std::isfinite(w.Determinant());
}

} // namespace

std::optional<WorldTransform> ModifiedWorld(const WorldTransform& current, const XFORM* given, DWORD mode)
{
    WorldTransform world;
    switch (mode) {
    case MWT_IDENTITY:
        return world;
    case MWT_LEFTMULTIPLY: // the given transform first, then the current one
        world = WorldTransform::Compose(WorldTransform::From(*given), current);
        break;
    case MWT_RIGHTMULTIPLY:
        world = WorldTransform::Compose(current, WorldTransform::From(*given));
        break;
    default:
        return std::nullopt;
    }
    return IsUsable(world) ? std::optional(world) : std::nullopt;
}

bool SetWorld(DeviceContext& dc, const WorldTransform& world)
{
    if (!IsUsable(world))
        return false;
    dc.Map().world = world;
    dc.GetDevice().StateChanged(dc, StateChange { StateCall::WorldTransform, {}, nullptr, world.ToXform() });
    return true;
}

} // namespace gdi

using gdi::DeviceContext;

namespace {

// The DC when it is in the advanced mode, which alone takes world transforms.
DeviceContext* AdvancedDC(HDC hdc)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc && dc->State().graphicsMode == GM_ADVANCED ? dc : nullptr;
}

} // namespace

// A Windows metafile has no record for transforms, so its DCs keep the compatible mode; leaving
// the advanced mode needs the identity transform first.
int WINAPI SetGraphicsMode(HDC hdc, int iMode)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || (iMode != GM_COMPATIBLE && iMode != GM_ADVANCED))
        return 0;
    if (iMode == GM_ADVANCED && dc->Kind() == gdi::DCKind::Metafile)
        return 0;
    if (iMode == GM_COMPATIBLE && !dc->Map().world.IsIdentity())
        return 0;
    const int previous = dc->State().graphicsMode;
    dc->State().graphicsMode = iMode;
    return previous;
}

int WINAPI GetGraphicsMode(HDC hdc)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc ? dc->State().graphicsMode : 0;
}

BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* lpxf)
{
    DeviceContext* dc = AdvancedDC(hdc);
    return dc && lpxf && gdi::SetWorld(*dc, gdi::WorldTransform::From(*lpxf)) ? TRUE : FALSE;
}

BOOL WINAPI GetWorldTransform(HDC hdc, LPXFORM lpxf)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !lpxf)
        return FALSE;
    *lpxf = dc->Map().world.ToXform();
    return TRUE;
}

BOOL WINAPI ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode)
{
    DeviceContext* dc = AdvancedDC(hdc);
    if (!dc || (mode != MWT_IDENTITY && !lpxf))
        return FALSE;
    const std::optional<gdi::WorldTransform> world = gdi::ModifiedWorld(dc->Map().world, lpxf, mode);
    if (!world)
        return FALSE;
    dc->Map().world = *world;
    const XFORM given = lpxf ? *lpxf : gdi::WorldTransform().ToXform();
    dc->GetDevice().StateChanged(*dc,
        gdi::StateChange {
            gdi::StateCall::ModifyWorldTransform, { static_cast<int>(mode) }, nullptr, given });
    return TRUE;
}
