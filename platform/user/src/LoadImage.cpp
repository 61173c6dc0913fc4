// Bitmaps from a module's resources: a packed DIB, checked against the resource's size,
// made into a bitmap of the screen's format.
#include <win32/Gdi.h>
#include <win32/Painting.h>
#include <win32/Resources.h>
#include <win32/WinError.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kInfoHeaderSize = 40;
constexpr LONG kMaxDimension = 1 << 15;

// The size of the header and colour table in front of the pixels, or 0 when the DIB is
// malformed or its pixels do not fit in `size` bytes. Only BITMAPINFOHEADER and later forms
// are accepted; the old core header is refused.
size_t PixelOffset(const BYTE* dib, DWORD size)
{
    if (size < kInfoHeaderSize)
        return 0;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    if (header->biSize < kInfoHeaderSize || header->biSize > size || header->biPlanes != 1)
        return 0;
    const LONG width = header->biWidth;
    const LONG height = header->biHeight < 0 ? -static_cast<int64_t>(header->biHeight) : header->biHeight;
    if (width <= 0 || width > kMaxDimension || height <= 0 || height > kMaxDimension)
        return 0;
    const WORD bits = header->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return 0;
    if (header->biCompression != BI_RGB && !(header->biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)))
        return 0;
    uint64_t colours = bits <= 8 ? (header->biClrUsed ? header->biClrUsed : (1u << bits)) : header->biClrUsed;
    if (bits <= 8 && colours > (1u << bits))
        return 0;
    const uint64_t masks = header->biCompression == BI_BITFIELDS && header->biSize == kInfoHeaderSize ? 12 : 0;
    const uint64_t offset = header->biSize + masks + colours * 4;
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * static_cast<uint64_t>(height) > size)
        return 0;
    return static_cast<size_t>(offset);
}

} // namespace

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    HRSRC found = FindResourceA(hInstance, lpBitmapName, RT_BITMAP);
    if (!found)
        return nullptr;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, found)));
    const DWORD size = SizeofResource(hInstance, found);
    // Resource bytes have no alignment of their own; the headers are read from an aligned copy.
    std::vector<DWORD> aligned(size / sizeof(DWORD) + 1);
    if (data)
        std::memcpy(aligned.data(), data, size);
    const auto* dib = reinterpret_cast<const BYTE*>(aligned.data());
    const size_t offset = data ? PixelOffset(dib, size) : 0;
    if (!offset) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, dib + offset, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}
