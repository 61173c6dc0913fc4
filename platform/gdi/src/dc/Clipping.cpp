// The clip region of a device context (device coordinates) and the calls that shape and query it.
#include "DeviceContext.h"

#include "Raster.h"
#include "RegionObject.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/GdiRegions.h>

using gdi::DeviceContext;
using gdi::Region;

namespace {

// The clip region as it stands, or the DC's whole drawing area when there is none.
Region CurrentClip(DeviceContext& dc)
{
    if (dc.State().clip)
        return *dc.State().clip;
    const RECT all = dc.DeviceClip().Bounds();
    return Region(all);
}

// Replaces the clip region and tells the device how: by the call as made, or by the region
// that resulted.
int SetClip(DeviceContext& dc, std::optional<Region> clip, gdi::StateCall call = gdi::StateCall::ClipRegion,
    std::array<int, 4> args = {})
{
    dc.State().clip = std::move(clip);
    dc.ClipChanged();
    dc.Notify(call, args);
    return dc.DeviceClip().Complexity();
}

} // namespace

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn)
{
    return ExtSelectClipRgn(hdc, hrgn, RGN_COPY);
}

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode)
{
    return kernel::ExportBoundary(ERROR, [&]() -> int {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || mode < RGN_AND || mode > RGN_COPY)
            return ERROR;
        if (!hrgn) {
            // Only RGN_COPY takes a null region: it removes the clip region.
            return mode == RGN_COPY ? SetClip(*dc, std::nullopt) : ERROR;
        }
        Region* region = gdi::RegionFromHandle(hrgn);
        if (!region)
            return ERROR;
        if (mode == RGN_COPY)
            return SetClip(*dc, *region);
        return SetClip(*dc, Region::Combine(CurrentClip(*dc), *region, mode));
    });
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return kernel::ExportBoundary(ERROR, [&]() -> int {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc)
            return ERROR;
        const RECT rc = dc->Map().ToDeviceRect(RECT { left, top, right, bottom });
        return SetClip(*dc, CurrentClip(*dc).Intersect(rc), gdi::StateCall::IntersectClipRect,
            { left, top, right, bottom });
    });
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return kernel::ExportBoundary(ERROR, [&]() -> int {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc)
            return ERROR;
        const RECT rc = dc->Map().ToDeviceRect(RECT { left, top, right, bottom });
        return SetClip(*dc, Region::Combine(CurrentClip(*dc), Region(rc), RGN_DIFF),
            gdi::StateCall::ExcludeClipRect, { left, top, right, bottom });
    });
}

int WINAPI OffsetClipRgn(HDC hdc, int x, int y)
{
    return kernel::ExportBoundary(ERROR, [&]() -> int {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc)
            return ERROR;
        if (dc->State().clip) {
            // The offset is logical: scale it to device units.
            const POINT origin = dc->Map().ToDevice({ 0, 0 });
            const POINT moved = dc->Map().ToDevice({ x, y });
            dc->State().clip->Offset(moved.x - origin.x, moved.y - origin.y);
            dc->ClipChanged();
        }
        dc->Notify(gdi::StateCall::OffsetClipRgn, { x, y });
        return dc->DeviceClip().Complexity();
    });
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect)
{
    return kernel::ExportBoundary(ERROR, [&]() -> int {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !lprect)
            return ERROR;
        const Region clip = dc->DeviceClip();
        const RECT box = clip.Bounds();
        const POINT a = dc->Map().ToLogical({ box.left, box.top });
        const POINT b = dc->Map().ToLogical({ box.right, box.bottom });
        *lprect = gdi::Normalized({ a.x, a.y, b.x, b.y });
        return clip.Complexity();
    });
}

int WINAPI GetClipRgn(HDC hdc, HRGN hrgn)
{
    return kernel::ExportBoundary(-1, [&]() -> int {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        Region* out = gdi::RegionFromHandle(hrgn);
        if (!dc || !out)
            return -1;
        if (!dc->State().clip)
            return 0;
        *out = *dc->State().clip;
        return 1;
    });
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y)
{
    return kernel::ExportBoundary(-1, [&]() -> BOOL {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc)
            return -1;
        const POINT p = dc->Map().ToDevice({ x, y });
        return dc->DeviceClip().Contains(p.x, p.y) ? TRUE : FALSE;
    });
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !lprect)
            return FALSE;
        const RECT rc = dc->Map().ToDeviceRect(*lprect);
        return dc->DeviceClip().Intersects(rc) ? TRUE : FALSE;
    });
}
