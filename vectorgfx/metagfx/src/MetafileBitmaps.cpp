// Windows metafiles drawn into new packed DIBs, and packed DIBs printed mirrored as their
// destination asks.
#include <metagfx32/Metafiles.h>

#include "DibMirror.h"

#include <dib/BmpFile.h>
#include <dib/Dib.h>
#include <jv32/Drawing.h>
#include <jv32/Geometry.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>

#include <cstring>
#include <utility>

namespace {

constexpr unsigned kShrinkToAspect = 0x20;

// The bytes GetDIBSizeInfo measures at `info`, never past the end of the global block it starts.
std::optional<std::span<const std::byte>> PackedBytesAt(const BITMAPINFO* info)
{
    const DWORD size = GetDIBSizeInfo(info, DIB_SIZE_PACKED);
    if (size == 0)
        return std::nullopt;
    if (HGLOBAL block = GlobalHandle(info)) {
        const kernel::GlobalLockGuard lock(block);
        if (lock.Get() == info && GlobalSize(block) < size)
            return std::nullopt;
    }
    return std::span(reinterpret_cast<const std::byte*>(info), size);
}

metagfx::Mirror MirrorOf(bool upsideDown, bool leftToRight)
{
    if (upsideDown && leftToRight)
        return metagfx::Mirror::HalfTurn;
    if (upsideDown)
        return metagfx::Mirror::UpsideDown;
    return leftToRight ? metagfx::Mirror::LeftToRight : metagfx::Mirror::None;
}

} // namespace

HGLOBAL DIBFromMF(HMETAFILE wmf, double aspect, int width, int height, BOOL mono)
{
    return kernel::ExportBoundary(HGLOBAL(nullptr), [&]() -> HGLOBAL {
        RECT window {};
        int mapMode = 0;
        if (width <= 0 || height <= 0 || !GetMetafileInfo(wmf, &window, &mapMode, nullptr, nullptr, nullptr))
            return nullptr;
        // biClrUsed 0: the table holds 2^bits entries, as every reader takes it.
        BITMAPINFOHEADER header { sizeof header, width, height, 1, WORD(mono ? 1 : 4), BI_RGB, 0, 0, 0, 0,
            0 };
        kernel::GlobalMemory dib(CreateDIB(&header, nullptr));
        if (!dib)
            return nullptr;
        const HDC dc = CreateDibDC(dib.Get());
        if (!dc)
            return dib.Detach();
        PatBlt(dc, 0, 0, width, height, WHITENESS);
        RECT rc { 0, 0, width, height };
        if (aspect != 0)
            SetRectFloatAspect(&rc, aspect, kShrinkToAspect);
        SetMapMode(dc, mapMode ? mapMode : MM_ANISOTROPIC);
        SetViewportOrgEx(dc, rc.left, rc.top, nullptr);
        SetViewportExtEx(dc, gdi::Width(rc) - 1, gdi::Height(rc) - 1, nullptr);
        PlayMetaFile(dc, wmf);
        DeleteDibDC(dib.Get(), dc);
        return dib.Detach();
    });
}

BOOL PrintMfDIB(HDC dc, BITMAPINFO* dib, int x, int y, int width, int height, int mode, DWORD rop)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        const int technology = dc ? GetDeviceCaps(dc, TECHNOLOGY) : -1;
        if ((technology != DT_RASPRINTER && technology != DT_PLOTTER) || !dib)
            return FALSE;
        const std::optional<std::span<const std::byte>> source = PackedBytesAt(dib);
        if (!source)
            return FALSE;
        const kernel::GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE, source->size()));
        const kernel::GlobalLockGuard lock(copy.Get());
        if (!lock)
            return FALSE;
        std::memcpy(lock.Get(), source->data(), source->size());
        const std::span<std::byte> bytes(static_cast<std::byte*>(lock.Get()), source->size());
        const std::optional<gdi::PackedDib> packed = gdi::ReadPackedDib(bytes, gdi::DibColors::Rgb);
        if (!packed)
            return FALSE;

        const gdi::ScopedSaveDC saved(dc);
        POINT corners[2] = { { x, y }, { x + width, y + height } };
        RECT window {};
        if (GetDCSetings(dc, nullptr, nullptr, &window)
            && (window.right < window.left || window.bottom < window.top)) {
            // Draw through an upright window, the picture mirrored instead.
            RECT upright = window;
            if (upright.right < upright.left)
                std::swap(upright.left, upright.right);
            if (upright.bottom < upright.top)
                std::swap(upright.top, upright.bottom);
            MapPoints(&window, &upright, corners, 2);
            SetWindowOrgEx(dc, upright.left, upright.top, nullptr);
            SetWindowExtEx(dc, gdi::Width(upright), gdi::Height(upright), nullptr);
        }
        const bool upsideDown = corners[1].y < corners[0].y;
        const bool leftToRight = corners[1].x < corners[0].x;
        const size_t bitsAt = packed->info.bitsOffset;
        metagfx::MirrorPixels(
            packed->info, bytes.subspan(bitsAt, packed->bits.size()), MirrorOf(upsideDown, leftToRight));
        const RECT target { std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y) };
        return DrawDIB(
            dc, copy.Get(), target.left, target.top, gdi::Width(target), gdi::Height(target), mode, rop);
    });
}
