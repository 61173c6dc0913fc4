// Reads bitmap files through the DIB library: a file accepted as a DIB is measured, drawn,
// masked, copied for a masked draw and written again, and the written file reads back to the
// same DIB.
#include <dib/BmpFile.h>
#include <dib/Dib.h>

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Guards.h>

#include <cstdint>
#include <cstring>
#include <span>

namespace {

// Pictures past a million pixels only time allocations; the pixel budget has tests of its own.
constexpr LONG kMaxPixels = 1 << 20;

void Exercise(HGLOBAL dib)
{
    BITMAPINFOHEADER header {};
    if (!GetDIBInfo(dib, &header))
        __builtin_trap();
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (static_cast<int64_t>(header.biWidth) * height > kMaxPixels)
        return;
    const gdi::GdiObject<HDC> screen(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(screen.Get(), 32, 32));
    const gdi::ScopedSelect selection(screen.Get(), canvas);
    DrawDIB(screen.Get(), dib, 0, 0, 32, 32, DIB_DRAW_PLAIN, SRCCOPY);
    const kernel::GlobalMemory mask(DIB_CreateMask(dib, 0x01000000, DIB_MASK_COLORVALUE));
    const kernel::GlobalMemory copy(DIB_Dither(dib, screen.Get(), mask.Get(), 256));
    if (const HDC dc = CreateDibDC(dib)) {
        Rectangle(dc, 0, 0, 5, 5);
        DeleteDibDC(dib, dc);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(data), size);
    std::optional<std::vector<std::byte>> packed = dib::ParseBmpFile(file);
    if (!packed)
        return 0;
    const std::optional<std::vector<std::byte>> written = dib::FormatBmpFile(*packed);
    if (!written || dib::ParseBmpFile(*written) != packed)
        __builtin_trap();
    const kernel::GlobalMemory dib(GlobalAlloc(GMEM_MOVEABLE, packed->size()));
    {
        const kernel::GlobalLockGuard lock(dib.Get());
        if (!lock)
            return 0;
        std::memcpy(lock.Get(), packed->data(), packed->size());
    }
    Exercise(dib.Get());
    return 0;
}
