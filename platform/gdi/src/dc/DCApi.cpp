// Creating and deleting device contexts, device capabilities, saved states and the attribute
// calls (colours, modes, text settings, brush origin).
#include "DeviceContext.h"

#include "RasterDevice.h"

#include <win32/GdiDC.h>

#include <pravane/kernel/ExportBoundary.h>

#include <cstring>

using gdi::DCKind;
using gdi::DeviceContext;

namespace {

// Replaces one attribute, tells the device, and returns the old value, or `failure` for a stale
// handle.
template <class T, class V>
T Exchange(HDC hdc, T gdi::DCState::*member, V value, T failure, gdi::StateCall call)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return failure;
    T previous = dc->State().*member;
    dc->State().*member = static_cast<T>(value);
    dc->Notify(call, { static_cast<int>(value) });
    return previous;
}

template <class T>
T Read(HDC hdc, T gdi::DCState::*member, T failure)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc ? dc->State().*member : failure;
}

} // namespace

HDC WINAPI CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR, const DEVMODEA*)
{
    return kernel::ExportBoundary(static_cast<HDC>(nullptr), [&]() -> HDC {
        const bool display = (pwszDriver && strcasecmp(pwszDriver, "DISPLAY") == 0)
            || (!pwszDriver && pwszDevice && strcasecmp(pwszDevice, "DISPLAY") == 0);
        if (display)
            return gdi::CreateDisplayDC({ 0, 0 }, nullptr);
        if (!pwszDriver && !pwszDevice)
            return nullptr;
        // Any other device is the stand-in printer: a raster page at 150 DPI.
        return gdi::CreateDeviceDC(gdi::DeviceCaps {});
    });
}

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    return kernel::ExportBoundary(static_cast<HDC>(nullptr), [&]() -> HDC {
        // A memory DC reports the capabilities of the DC it is compatible with (the screen for null).
        gdi::DeviceCaps caps = gdi::ScreenCaps();
        if (hdc) {
            DeviceContext* other = DeviceContext::FromHandle(hdc);
            if (!other)
                return nullptr;
            caps = other->GetDevice().CompatibleCaps();
        }
        auto device = std::make_unique<gdi::RasterDevice>(gdi::RasterDevice::Output::SelectedBitmap, caps);
        return gdi::CreateDeviceContext(DCKind::Memory, std::move(device));
    });
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    return DeviceContext::Unregister(hdc) ? TRUE : FALSE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc ? dc->GetDevice().GetDeviceCaps(index) : 0;
}

int WINAPI SaveDC(HDC hdc)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc)
            return 0;
        const int level = dc->Save();
        dc->Notify(gdi::StateCall::SaveDC);
        return level;
    });
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc)
            return FALSE;
        // Recorders take the level counted back from the latest save: a metafile plays on DCs
        // with saves of their own, where an absolute level names the wrong state.
        const int relative = nSavedDC > 0 ? nSavedDC - dc->SavedDepth() - 1 : nSavedDC;
        if (!dc->Restore(nSavedDC))
            return FALSE;
        dc->Notify(gdi::StateCall::RestoreDC, { relative });
        return TRUE;
    });
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    return Exchange(hdc, &gdi::DCState::textColor, color, CLR_INVALID, gdi::StateCall::TextColor);
}
COLORREF WINAPI GetTextColor(HDC hdc)
{
    return Read(hdc, &gdi::DCState::textColor, CLR_INVALID);
}
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    return Exchange(hdc, &gdi::DCState::bkColor, color, CLR_INVALID, gdi::StateCall::BkColor);
}
COLORREF WINAPI GetBkColor(HDC hdc)
{
    return Read(hdc, &gdi::DCState::bkColor, CLR_INVALID);
}

int WINAPI SetBkMode(HDC hdc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(hdc, &gdi::DCState::bkMode, mode, 0, gdi::StateCall::BkMode);
}
int WINAPI GetBkMode(HDC hdc)
{
    return Read(hdc, &gdi::DCState::bkMode, 0);
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align)
{
    return Exchange(hdc, &gdi::DCState::textAlign, align, UINT(GDI_ERROR), gdi::StateCall::TextAlign);
}
UINT WINAPI GetTextAlign(HDC hdc)
{
    return Read(hdc, &gdi::DCState::textAlign, UINT(GDI_ERROR));
}

int WINAPI SetTextCharacterExtra(HDC hdc, int extra)
{
    return Exchange(hdc, &gdi::DCState::charExtra, extra, static_cast<int>(0x80000000),
        gdi::StateCall::TextCharacterExtra);
}
int WINAPI GetTextCharacterExtra(HDC hdc)
{
    return Read(hdc, &gdi::DCState::charExtra, static_cast<int>(0x80000000));
}

BOOL WINAPI SetTextJustification(HDC hdc, int extra, int count)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || count < 0)
        return FALSE;
    // Either value zero clears the justification.
    dc->State().justifyExtra = count == 0 ? 0 : extra;
    dc->State().justifyCount = extra == 0 ? 0 : count;
    dc->Notify(gdi::StateCall::TextJustification, { extra, count });
    return TRUE;
}

DWORD WINAPI SetMapperFlags(HDC hdc, DWORD flags)
{
    return Exchange(hdc, &gdi::DCState::mapperFlags, flags, DWORD(GDI_ERROR), gdi::StateCall::MapperFlags);
}

int WINAPI SetROP2(HDC hdc, int rop2)
{
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    return Exchange(hdc, &gdi::DCState::rop2, rop2, 0, gdi::StateCall::Rop2);
}
int WINAPI GetROP2(HDC hdc)
{
    return Read(hdc, &gdi::DCState::rop2, 0);
}

int WINAPI SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return Exchange(hdc, &gdi::DCState::polyFillMode, mode, 0, gdi::StateCall::PolyFillMode);
}
int WINAPI GetPolyFillMode(HDC hdc)
{
    return Read(hdc, &gdi::DCState::polyFillMode, 0);
}

int WINAPI SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return Exchange(hdc, &gdi::DCState::stretchMode, mode, 0, gdi::StateCall::StretchBltMode);
}
int WINAPI GetStretchBltMode(HDC hdc)
{
    return Read(hdc, &gdi::DCState::stretchMode, 0);
}

int WINAPI SetArcDirection(HDC hdc, int dir)
{
    if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE)
        return 0;
    return Exchange(hdc, &gdi::DCState::arcDirection, dir, 0, gdi::StateCall::ArcDirection);
}
int WINAPI GetArcDirection(HDC hdc)
{
    return Read(hdc, &gdi::DCState::arcDirection, 0);
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->State().brushOrg;
    dc->State().brushOrg = { x, y };
    return TRUE;
}

BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !lppt)
        return FALSE;
    *lppt = dc->State().brushOrg;
    return TRUE;
}
