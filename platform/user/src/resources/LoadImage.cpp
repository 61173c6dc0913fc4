// Bitmaps from a module's resources: a packed DIB, checked against the resource's size,
// made into a bitmap of the screen's format.
#include "resources/LoadImage.h"

#include <pravane/user/Guards.h>
#include <win32/Painting.h>
#include <win32/Resources.h>
#include <win32/WinError.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr DWORD kInfoHeaderSize = 40;
constexpr LONG kMaxDimension = 1 << 15;

uint64_t Stride(LONG width, WORD bits)
{
    return ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
}

} // namespace

namespace user {

// Only BITMAPINFOHEADER and later headers are accepted; the old core header is refused.
std::optional<PackedDib> ReadPackedDib(const BYTE* data, DWORD size, bool withMask)
{
    if (!data || size < kInfoHeaderSize)
        return std::nullopt;
    PackedDib dib;
    dib.storage.resize(size / sizeof(DWORD) + 1);
    std::memcpy(dib.storage.data(), data, size);
    const BITMAPINFOHEADER& header = dib.Info()->bmiHeader;
    if (header.biSize < kInfoHeaderSize || header.biSize > size || header.biPlanes != 1)
        return std::nullopt;
    const int64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    dib.width = header.biWidth;
    dib.height = static_cast<LONG>(withMask ? rows / 2 : rows);
    if (dib.width <= 0 || dib.width > kMaxDimension || dib.height <= 0 || dib.height > kMaxDimension)
        return std::nullopt;
    const WORD bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    if (header.biCompression != BI_RGB
        && !(header.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)))
        return std::nullopt;
    const uint64_t colours
        = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << bits)) : header.biClrUsed;
    if (bits <= 8 && colours > (1u << bits))
        return std::nullopt;
    const uint64_t masks = header.biCompression == BI_BITFIELDS && header.biSize == kInfoHeaderSize ? 12 : 0;
    const uint64_t offset = header.biSize + masks + colours * 4;
    const uint64_t maskOffset = offset + Stride(dib.width, bits) * static_cast<uint64_t>(dib.height);
    const uint64_t end
        = maskOffset + (withMask ? Stride(dib.width, 1) * static_cast<uint64_t>(dib.height) : 0);
    if (end > size)
        return std::nullopt;
    dib.pixelOffset = static_cast<size_t>(offset);
    dib.maskOffset = withMask ? static_cast<size_t>(maskOffset) : 0;
    return dib;
}

HBITMAP BitmapOfScreenFormat(const PackedDib& dib)
{
    BITMAPINFOHEADER header = dib.Info()->bmiHeader;
    header.biHeight = header.biHeight < 0 ? -dib.height : dib.height;
    // The colour table follows the header in the copy; only the height of the header changes.
    std::vector<BYTE> info(dib.Bytes(), dib.Bytes() + dib.pixelOffset);
    std::memcpy(info.data(), &header, sizeof header);
    const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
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
