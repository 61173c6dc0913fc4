// Bitmaps from a module's resources: a packed DIB, checked against the resource's size,
// made into a bitmap of the screen's format.
#include "resources/LoadImage.h"

#include <pravane/gdi/PackedDib.h>
#include <pravane/user/Guards.h>
#include <win32/Painting.h>
#include <win32/Resources.h>
#include <win32/WinError.h>

#include <cstring>
#include <span>

namespace user {

std::optional<PackedDib> ReadPackedDib(const BYTE* data, DWORD size, bool withMask)
{
    if (!data)
        return std::nullopt;
    const std::optional<gdi::PackedDib> read = gdi::ReadPackedDib(std::as_bytes(std::span(data, size)),
        gdi::DibColors::Rgb, withMask ? gdi::DibMask::Follows : gdi::DibMask::None);
    if (!read)
        return std::nullopt;
    PackedDib dib;
    dib.storage.resize(size / sizeof(DWORD) + 1);
    std::memcpy(dib.storage.data(), data, size);
    dib.pixelOffset = read->info.bitsOffset;
    dib.width = read->info.width;
    dib.height = read->info.height;
    dib.topDown = read->info.topDown;
    dib.maskOffset = withMask ? dib.pixelOffset + read->bits.size() : 0;
    return dib;
}

HBITMAP BitmapOfScreenFormat(const PackedDib& dib)
{
    // The header and colour table, with the colour picture's own height: an icon's header
    // counts the mask's rows too.
    std::vector<DWORD> info(dib.storage.begin(),
        dib.storage.begin() + static_cast<std::ptrdiff_t>((dib.pixelOffset + 3) / sizeof(DWORD)));
    auto* bitmapInfo = reinterpret_cast<BITMAPINFO*>(info.data());
    bitmapInfo->bmiHeader.biHeight = dib.topDown ? -dib.height : dib.height;
    const WindowDC screen(nullptr);
    return CreateDIBitmap(screen.Get(), &bitmapInfo->bmiHeader, CBM_INIT, dib.Bytes() + dib.pixelOffset,
        bitmapInfo, DIB_RGB_COLORS);
}

} // namespace user

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    HRSRC found = FindResourceA(hInstance, lpBitmapName, RT_BITMAP);
    if (!found)
        return nullptr;
    const std::optional<user::PackedDib> dib
        = user::ReadPackedDib(static_cast<const BYTE*>(LockResource(LoadResource(hInstance, found))),
            SizeofResource(hInstance, found), false);
    if (!dib) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return user::BitmapOfScreenFormat(*dib);
}
