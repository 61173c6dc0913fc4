// GetDC, GetDCEx, GetWindowDC and ReleaseDC over display DCs on the desktop surface.
#include "windows/WindowDC.h"

#include "windows/Visibility.h"
#include "windows/WindowObject.h"

#include <platform/GdiRegion.h>
#include <pravane/kernel/ExportBoundary.h>
#include <platform/GdiSurface.h>
#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>
#include <win32/Painting.h>

#include <map>

namespace user {

namespace {

// The DCs handed out and the window each draws for; ReleaseDC deletes only these.
std::map<HDC, HWND>& Issued()
{
    static std::map<HDC, HWND> issued;
    return issued;
}

} // namespace

HDC CreateWindowDC(HWND hwnd, POINT origin, const gdi::Region& visible)
{
    HDC hdc = gdi::CreateDisplayDC(origin, &visible);
    if (hdc)
        Issued()[hdc] = hwnd;
    return hdc;
}

} // namespace user

HDC WINAPI GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags)
{
    return kernel::ExportBoundary(static_cast<HDC>(nullptr), [&]() -> HDC {
        user::Window* w = hWnd ? user::FindWindowObject(hWnd) : &user::DesktopObject();
        if (!w)
            return nullptr;
        const user::VisibleArea area
            = (flags & DCX_WINDOW) ? user::VisibleArea::Window : user::VisibleArea::Client;
        user::ClipOptions clip = user::StyleClipping(*w);
        clip.clipChildren = clip.clipChildren || (flags & DCX_CLIPCHILDREN);
        clip.clipSiblings = clip.clipSiblings || (flags & DCX_CLIPSIBLINGS);
        gdi::Region visible = user::VisibleRegion(*w, area, clip);
        if (hrgnClip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
            // The clip region is in screen coordinates, and it is ours now.
            const gdi::GdiObject<HRGN> owned(hrgnClip);
            if (const gdi::Region* extra = gdi::RegionFromHandle(hrgnClip))
                visible = (flags & DCX_INTERSECTRGN) ? visible.Intersect(*extra) : visible.Subtract(*extra);
        }
        const RECT origin
            = (flags & DCX_WINDOW) ? user::WindowRectOnScreen(*w) : user::ClientRectOnScreen(*w);
        return user::CreateWindowDC(w->hwnd, POINT { origin.left, origin.top }, visible);
    });
}

HDC WINAPI GetDC(HWND hWnd)
{
    return GetDCEx(hWnd, nullptr, 0);
}

HDC WINAPI GetWindowDC(HWND hWnd)
{
    return GetDCEx(hWnd, nullptr, DCX_WINDOW);
}

int WINAPI ReleaseDC(HWND, HDC hDC)
{
    auto& issued = user::Issued();
    auto it = issued.find(hDC);
    if (it == issued.end())
        return 0;
    issued.erase(it);
    DeleteDC(hDC);
    return 1;
}

HWND WINAPI WindowFromDC(HDC hDC)
{
    const auto& issued = user::Issued();
    auto it = issued.find(hDC);
    return it == issued.end() ? nullptr : it->second;
}
