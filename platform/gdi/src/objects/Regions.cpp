// Region objects and the calls that create, combine, query and paint them.
#include "RegionObject.h"

#include "Brush.h"
#include "DeviceContext.h"
#include "Geometry.h"
#include "Raster.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/GdiRegions.h>

#include <algorithm>
#include <cstring>

namespace gdi {

Region* RegionFromHandle(HRGN hrgn)
{
    auto* object = FindObjectAs<RegionObject>(hrgn, kernel::HandleKind::Region);
    return object ? &object->Get() : nullptr;
}

HRGN NewRegionHandle(Region region)
{
    return static_cast<HRGN>(RegisterObject(std::make_unique<RegionObject>(std::move(region))));
}

} // namespace gdi

using gdi::DeviceContext;
using gdi::Region;

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return kernel::ExportBoundary(static_cast<HRGN>(nullptr), [&]() -> HRGN {
        return gdi::NewRegionHandle(Region(gdi::Normalized({ x1, y1, x2, y2 })));
    });
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect)
{
    return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN WINAPI CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode)
{
    return CreatePolyPolygonRgn(pptl, &cPoint, 1, iMode);
}

HRGN WINAPI CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode)
{
    return kernel::ExportBoundary(static_cast<HRGN>(nullptr), [&]() -> HRGN {
        if (!pptl || !pc || cPoly <= 0 || (iMode != ALTERNATE && iMode != WINDING))
            return nullptr;
        size_t total = 0;
        for (int i = 0; i < cPoly; ++i) {
            if (pc[i] < 2)
                return nullptr;
            total += static_cast<size_t>(pc[i]);
        }
        return gdi::NewRegionHandle(
            gdi::PolygonRegion({ pptl, total }, { pc, static_cast<size_t>(cPoly) }, iMode));
    });
}

HRGN WINAPI CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return kernel::ExportBoundary(static_cast<HRGN>(nullptr), [&]() -> HRGN {
        return gdi::NewRegionHandle(gdi::EllipseRegion(gdi::Normalized({ x1, y1, x2, y2 })));
    });
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* lprect)
{
    return lprect ? CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN WINAPI CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h)
{
    return kernel::ExportBoundary(static_cast<HRGN>(nullptr), [&]() -> HRGN {
        return gdi::NewRegionHandle(gdi::RoundRectRegion(gdi::Normalized({ x1, y1, x2, y2 }), w, h));
    });
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    return kernel::ExportBoundary(ERROR, [&]() -> int {
        Region* dst = gdi::RegionFromHandle(hrgnDst);
        Region* a = gdi::RegionFromHandle(hrgnSrc1);
        if (!dst || !a || iMode < RGN_AND || iMode > RGN_COPY)
            return ERROR;
        if (iMode == RGN_COPY) {
            *dst = *a;
            return dst->Complexity();
        }
        Region* b = gdi::RegionFromHandle(hrgnSrc2);
        if (!b)
            return ERROR;
        *dst = Region::Combine(*a, *b, iMode);
        return dst->Complexity();
    });
}

BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    return kernel::ExportBoundary(ERROR, [&]() -> BOOL {
        Region* a = gdi::RegionFromHandle(hrgn1);
        Region* b = gdi::RegionFromHandle(hrgn2);
        if (!a || !b)
            return ERROR;
        return *a == *b ? TRUE : FALSE;
    });
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y)
{
    Region* r = gdi::RegionFromHandle(hrgn);
    if (!r)
        return ERROR;
    r->Offset(x, y);
    return r->Complexity();
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y)
{
    Region* r = gdi::RegionFromHandle(hrgn);
    return r && r->Contains(x, y) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprect)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        Region* r = gdi::RegionFromHandle(hrgn);
        return r && lprect && r->Intersects(gdi::Normalized(*lprect)) ? TRUE : FALSE;
    });
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    Region* r = gdi::RegionFromHandle(hrgn);
    if (!r || !lprc)
        return ERROR;
    *lprc = r->Bounds();
    return r->Complexity();
}

BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        Region* r = gdi::RegionFromHandle(hrgn);
        if (!r)
            return FALSE;
        *r = Region(gdi::Normalized({ left, top, right, bottom }));
        return TRUE;
    });
}

DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData)
{
    return kernel::ExportBoundary(static_cast<DWORD>(0), [&]() -> DWORD {
        Region* r = gdi::RegionFromHandle(hrgn);
        if (!r)
            return 0;
        const std::vector<RECT> rects = r->Rects();
        const uint64_t needed = sizeof(RGNDATAHEADER) + uint64_t(rects.size()) * sizeof(RECT);
        if (needed > 0xFFFFFFFFu)
            return 0;
        if (!lpRgnData)
            return static_cast<DWORD>(needed);
        if (nCount < needed)
            return 0;
        lpRgnData->rdh = { sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
            static_cast<DWORD>(rects.size() * sizeof(RECT)), r->Bounds() };
        if (!rects.empty())
            std::memcpy(lpRgnData->Buffer, rects.data(), rects.size() * sizeof(RECT));
        return static_cast<DWORD>(needed);
    });
}

namespace {

gdi::Brush* FindBrush(HBRUSH h)
{
    return gdi::FindObjectAs<gdi::Brush>(h, kernel::HandleKind::Brush);
}

} // namespace

BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        Region* region = gdi::RegionFromHandle(hrgn);
        return dc && region && dc->GetDevice().PaintRgn(*dc, *region) ? TRUE : FALSE;
    });
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        Region* region = gdi::RegionFromHandle(hrgn);
        gdi::Brush* brush = FindBrush(hbr);
        return dc && region && brush && dc->GetDevice().FillRgn(*dc, *region, *brush) ? TRUE : FALSE;
    });
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        Region* region = gdi::RegionFromHandle(hrgn);
        return dc && region && dc->GetDevice().InvertRgn(*dc, *region) ? TRUE : FALSE;
    });
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        Region* region = gdi::RegionFromHandle(hrgn);
        gdi::Brush* brush = FindBrush(hbr);
        if (!dc || !region || !brush || w < 0 || h < 0)
            return FALSE;
        return dc->GetDevice().FrameRgn(*dc, *region, *brush, { w, h }) ? TRUE : FALSE;
    });
}
