// Lines and the current position: MoveToEx, LineTo, polylines and Bézier curves.
#include "DeviceContext.h"

#include <win32/GdiDraw.h>

#include <pravane/kernel/ExportBoundary.h>

using gdi::DeviceContext;

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->State().currentPos;
    dc->State().currentPos = { x, y };
    dc->Notify(gdi::StateCall::MoveTo, { x, y });
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !dc->GetDevice().LineTo(*dc, { x, y }))
            return FALSE;
        dc->State().currentPos = { x, y };
        return TRUE;
    });
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !lppt)
        return FALSE;
    *lppt = dc->State().currentPos;
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !apt || cpt < 2)
            return FALSE;
        return dc->GetDevice().Polyline(*dc, { apt, static_cast<size_t>(cpt) }) ? TRUE : FALSE;
    });
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !apt || cpt == 0 || !dc->GetDevice().PolylineTo(*dc, { apt, cpt }))
            return FALSE;
        dc->State().currentPos = apt[cpt - 1];
        return TRUE;
    });
}

BOOL WINAPI PolyBezier(HDC hdc, const POINT* apt, DWORD cpt)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        // One start point and three points per curve.
        if (!dc || !apt || cpt < 4 || (cpt - 1) % 3 != 0)
            return FALSE;
        return dc->GetDevice().PolyBezier(*dc, { apt, cpt }) ? TRUE : FALSE;
    });
}

BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !apt || cpt < 3 || cpt % 3 != 0 || !dc->GetDevice().PolyBezierTo(*dc, { apt, cpt }))
            return FALSE;
        dc->State().currentPos = apt[cpt - 1];
        return TRUE;
    });
}
