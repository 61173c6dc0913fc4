// Block transfers: BitBlt, StretchBlt, PatBlt, MaskBlt and the DIB-to-device calls.
#include "DeviceContext.h"

#include "Bitmap.h"
#include "Dib.h"
#include "Rop.h"

#include <win32/GdiBitmaps.h>

#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <optional>

using gdi::DeviceContext;

namespace {

BOOL StretchFromDC(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
    int wSrc, int hSrc, DWORD rop)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dst = DeviceContext::FromHandle(hdcDest);
        if (!dst)
            return FALSE;
        const gdi::BlitBox dest { xDest, yDest, wDest, hDest };
        if (!gdi::Rop3(rop).UsesSource())
            return dst->GetDevice().PatBlt(*dst, dest, rop) ? TRUE : FALSE;
        DeviceContext* src = DeviceContext::FromHandle(hdcSrc);
        if (!src)
            return FALSE;
        return dst->GetDevice().StretchBlt(*dst, dest, *src, { xSrc, ySrc, wSrc, hSrc }, rop) ? TRUE : FALSE;
    });
}

} // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    return StretchFromDC(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
    int ySrc, int wSrc, int hSrc, DWORD rop)
{
    return StretchFromDC(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    if (gdi::Rop3(rop).UsesSource())
        return FALSE;
    return StretchFromDC(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}

BOOL WINAPI MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc,
    HBITMAP hbmMask, int xMask, int yMask, DWORD rop)
{
    return kernel::ExportBoundary(FALSE, [&] {
        const DWORD fore = gdi::ForegroundRop(rop);
        const DWORD back = gdi::BackgroundRop(rop);
        if (!hbmMask)
            return BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, fore);
        auto* mask = gdi::FindObjectAs<gdi::Bitmap>(hbmMask, kernel::HandleKind::Bitmap);
        DeviceContext* dst = DeviceContext::FromHandle(hdcDest);
        if (!dst || !mask || !mask->IsMonochrome() || width <= 0 || height <= 0)
            return FALSE;
        // Only a device with pixels can be a source.
        DeviceContext* src = DeviceContext::FromHandle(hdcSrc);
        const bool needsSource = gdi::Rop3(fore).UsesSource() || gdi::Rop3(back).UsesSource();
        if (needsSource && (!src || !src->GetDevice().Raster()))
            return FALSE;
        return dst->GetDevice().MaskBlt(*dst, { xDest, yDest, width, height }, needsSource ? src : nullptr,
                   { xSrc, ySrc }, *mask, { xMask, yMask }, rop)
            ? TRUE
            : FALSE;
    });
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
    int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop)
{
    return kernel::ExportBoundary(0, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !lpBits)
            return 0;
        std::optional<gdi::DibFormat> format = gdi::ParseDibInfo(lpbmi, iUsage, &dc->SelectedPalette());
        if (!format)
            return 0;
        const gdi::DibSource dib { lpbmi, iUsage, *format, static_cast<const uint8_t*>(lpBits) };
        if (!dc->GetDevice().StretchDIBits(
                *dc, { xDest, yDest, DestWidth, DestHeight }, { xSrc, ySrc, SrcWidth, SrcHeight }, dib, rop))
            return 0;
        return static_cast<int>(format->height);
    });
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
    UINT StartScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse)
{
    return kernel::ExportBoundary(0, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !lpvBits || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
            return 0;
        std::optional<gdi::DibFormat> format = gdi::ParseDibInfo(lpbmi, ColorUse, &dc->SelectedPalette());
        if (!format || StartScan >= static_cast<UINT>(format->height))
            return 0;
        const UINT lines = std::min<UINT>(cLines, static_cast<UINT>(format->height) - StartScan);
        const gdi::DibSource dib { lpbmi, ColorUse, *format, static_cast<const uint8_t*>(lpvBits) };
        const gdi::BlitBox dest { xDest, yDest, static_cast<int>(w), static_cast<int>(h) };
        if (!dc->GetDevice().SetDIBitsToDevice(*dc, dest, { xSrc, ySrc }, StartScan, lines, dib))
            return 0;
        return static_cast<int>(lines);
    });
}
