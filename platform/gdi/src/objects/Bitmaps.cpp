// Bitmap objects and the calls that create them and move their bits: device bitmaps, DIB
// sections, GetDIBits/SetDIBits and the raw bitmap bits.
#include "Bitmap.h"

#include "DeviceContext.h"
#include "Palette.h"
#include "Raster.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/GdiBitmaps.h>
#include <win32/GdiObjects.h>

#include <algorithm>
#include <cstring>

namespace gdi {

std::unique_ptr<Bitmap> Bitmap::CreateDevice(LONG width, LONG height, int bitsPixel)
{
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide
        || uint64_t(width) * uint64_t(height) > kMaxBitmapPixels)
        return nullptr;
    std::unique_ptr<Bitmap> bitmap(new Bitmap());
    // Device bitmaps start black, as the display driver's do.
    bitmap->m_surface = Surface(width, height, 0);
    bitmap->m_bitsPixel = bitsPixel == 1 ? 1 : bitsPixel;
    bitmap->m_surface.SetMonochrome(bitsPixel == 1);
    return bitmap;
}

std::unique_ptr<Bitmap> Bitmap::CreateDibSection(const DibFormat& format)
{
    if (format.IsRle() || format.imageSize == 0 || format.imageSize > kMaxBitmapPixels * 4)
        return nullptr;
    std::unique_ptr<Bitmap> bitmap(new Bitmap());
    bitmap->m_dib = format;
    bitmap->m_bitsPixel = format.bitCount;
    bitmap->m_bits = kernel::AllocateZeroedPages(format.imageSize);
    if (!bitmap->m_bits)
        return nullptr;
    const bool direct = format.bitCount == 32 && format.masks[0] == 0xFF0000 && format.masks[1] == 0x00FF00
        && format.masks[2] == 0x0000FF;
    if (direct) {
        // Standard 32-bit pixels are surface pixels: draw straight into the caller's bits.
        auto* first = reinterpret_cast<Pixel*>(bitmap->Bits() + format.RowOffset(0));
        const ptrdiff_t stride = format.topDown ? ptrdiff_t(format.stride) : -ptrdiff_t(format.stride);
        bitmap->m_surface = Surface(format.width, format.height, first, stride);
    } else {
        bitmap->m_surface = Surface(format.width, format.height, 0);
        bitmap->m_mirrored = true;
        bitmap->SyncIn();
    }
    return bitmap;
}

void Bitmap::SyncIn()
{
    if (!m_mirrored)
        return;
    // Reading the bits over drawing held back would lose it.
    if (m_heldBack)
        SyncOut();
    for (LONG y = 0; y < m_dib->height; ++y)
        DecodeDibRow(*m_dib, Bits() + m_dib->RowOffset(y), m_surface.Row(y), m_dib->width);
}

void Bitmap::SyncOut()
{
    if (!m_mirrored)
        return;
    ColorIndexer indexer(*m_dib);
    for (LONG y = 0; y < m_dib->height; ++y)
        EncodeDibRow(*m_dib, m_surface.Row(y), Bits() + m_dib->RowOffset(y), m_dib->width, indexer);
    m_heldBack = false;
}

int Bitmap::GetObjectData(int cb, void* buffer) const
{
    BITMAP bm {};
    bm.bmType = 0;
    bm.bmWidth = Width();
    bm.bmHeight = Height();
    bm.bmWidthBytes = m_dib ? static_cast<LONG>(m_dib->stride) : ((Width() * m_bitsPixel + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(m_bitsPixel);
    bm.bmBits = m_dib ? m_bits.get() : nullptr;
    if (m_dib && (!buffer || cb >= static_cast<int>(sizeof(DIBSECTION)))) {
        // A DIB section answers a DIBSECTION when the buffer is large enough.
        if (!buffer)
            return sizeof(BITMAP);
        DIBSECTION ds {};
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = m_dib->width;
        ds.dsBmih.biHeight = m_dib->topDown ? -m_dib->height : m_dib->height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = static_cast<WORD>(m_dib->bitCount);
        ds.dsBmih.biCompression = m_dib->compression;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(m_dib->imageSize);
        ds.dsBmih.biClrUsed = m_dib->bitCount <= 8 ? static_cast<DWORD>(m_dib->colors.size()) : 0;
        std::copy(std::begin(m_dib->masks), std::end(m_dib->masks), ds.dsBitfields);
        return CopyObjectRecord(ds, cb, buffer);
    }
    return CopyObjectRecord(bm, cb, buffer);
}

} // namespace gdi

using gdi::Bitmap;
using gdi::DeviceContext;

namespace {

Bitmap* FindBitmap(HBITMAP h)
{
    return gdi::FindObjectAs<Bitmap>(h, kernel::HandleKind::Bitmap);
}

HBITMAP Register(std::unique_ptr<Bitmap> bitmap)
{
    return static_cast<HBITMAP>(gdi::RegisterObject(std::move(bitmap)));
}

// The palette DIB_PAL_COLORS tables index: the DC's, or the default one.
const gdi::Palette* PaletteOf(HDC hdc)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc ? &dc->SelectedPalette() : nullptr;
}

// Device-bitmap bits: rows of bmWidthBytes (2-byte aligned), 1 bit or 4 bytes per pixel.
gdi::DibFormat DeviceBitsFormat(const Bitmap& bitmap)
{
    gdi::DibFormat f;
    f.width = bitmap.Width();
    f.height = bitmap.Height();
    f.topDown = true;
    f.bitCount = bitmap.IsMonochrome() ? 1 : 32;
    f.masks[0] = 0xFF0000;
    f.masks[1] = 0x00FF00;
    f.masks[2] = 0x0000FF;
    f.colors = gdi::DefaultColorTable(1);
    f.stride = static_cast<size_t>((uint64_t(f.width) * f.bitCount + 15) / 16 * 2);
    f.imageSize = uint64_t(f.stride) * f.height;
    return f;
}

} // namespace

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    return kernel::ExportBoundary(static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
        if (nPlanes != 1
            || (nBitCount != 1 && nBitCount != 4 && nBitCount != 8 && nBitCount != 16 && nBitCount != 24
                && nBitCount != 32))
            return nullptr;
        // A zero-sized bitmap is the 1×1 monochrome one.
        if (nWidth == 0 || nHeight == 0) {
            nWidth = nHeight = 1;
            nBitCount = 1;
        }
        std::unique_ptr<Bitmap> bitmap = Bitmap::CreateDevice(nWidth, nHeight, static_cast<int>(nBitCount));
        if (!bitmap)
            return nullptr;
        HBITMAP handle = Register(std::move(bitmap));
        if (handle && lpBits && nBitCount == 1) {
            const auto f = DeviceBitsFormat(*FindBitmap(handle));
            SetBitmapBits(handle, static_cast<DWORD>(f.imageSize), lpBits);
        } else if (handle && lpBits) {
            // Deeper initial bits are rows of bmWidthBytes in the stated depth.
            gdi::DibFormat f;
            f.width = nWidth;
            f.height = nHeight;
            f.topDown = true;
            f.bitCount = static_cast<int>(nBitCount);
            f.masks[0] = nBitCount == 16 ? 0x7C00 : 0xFF0000;
            f.masks[1] = nBitCount == 16 ? 0x03E0 : 0x00FF00;
            f.masks[2] = nBitCount == 16 ? 0x001F : 0x0000FF;
            f.colors = gdi::DefaultColorTable(static_cast<int>(nBitCount));
            f.stride = static_cast<size_t>((uint64_t(nWidth) * nBitCount + 15) / 16 * 2);
            gdi::Surface& s = FindBitmap(handle)->Pixels();
            for (LONG y = 0; y < nHeight; ++y)
                gdi::DecodeDibRow(f, static_cast<const uint8_t*>(lpBits) + y * f.stride, s.Row(y), nWidth);
        }
        return handle;
    });
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* pbm)
{
    if (!pbm)
        return nullptr;
    return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    return kernel::ExportBoundary(static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || cx < 0 || cy < 0)
            return nullptr;
        // Compatible with a memory DC means the depth of the bitmap selected in it.
        int bits = 32;
        if (Bitmap* selected = dc->SelectedBitmap(); dc->Kind() == gdi::DCKind::Memory && selected)
            bits = selected->IsMonochrome() ? 1 : 32;
        if (cx == 0 || cy == 0)
            return CreateBitmap(0, 0, 1, 1, nullptr);
        return Register(Bitmap::CreateDevice(cx, cy, bits));
    });
}

HBITMAP WINAPI CreateDiscardableBitmap(HDC hdc, int cx, int cy)
{
    return CreateCompatibleBitmap(hdc, cx, cy);
}

HBITMAP WINAPI CreateDIBSection(
    HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD)
{
    return kernel::ExportBoundary(static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
        if (ppvBits)
            *ppvBits = nullptr;
        if (hSection)
            return nullptr; // file-mapping sections are not supported
        std::optional<gdi::DibFormat> format = gdi::ParseDibInfo(pbmi, usage, PaletteOf(hdc));
        if (!format)
            return nullptr;
        std::unique_ptr<Bitmap> bitmap = Bitmap::CreateDibSection(*format);
        if (!bitmap)
            return nullptr;
        void* bits = bitmap->DibBits();
        HBITMAP handle = Register(std::move(bitmap));
        if (handle && ppvBits)
            *ppvBits = bits;
        return handle;
    });
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
    const BITMAPINFO* pbmi, UINT iUsage)
{
    return kernel::ExportBoundary(static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
        // The height is checked before it is negated: INT_MIN has no positive counterpart.
        if (!pbmih || pbmih->biWidth <= 0 || pbmih->biHeight == 0 || pbmih->biHeight < -gdi::kMaxBitmapSide)
            return nullptr;
        const LONG height = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
        // A device bitmap compatible with the DC (a monochrome header makes a monochrome bitmap).
        const int bits = pbmih->biBitCount == 1 && pbmih->biPlanes == 1 && !hdc ? 1 : 32;
        HBITMAP handle = Register(Bitmap::CreateDevice(pbmih->biWidth, height, bits));
        if (handle && (flInit & CBM_INIT) && pjBits && pbmi) {
            if (SetDIBits(hdc, handle, 0, static_cast<UINT>(height), pjBits, pbmi, iUsage) == 0) {
                DeleteObject(handle);
                return nullptr;
            }
        }
        return handle;
    });
}

int WINAPI GetDIBits(
    HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        Bitmap* bitmap = FindBitmap(hbm);
        if (!bitmap || !lpbmi || !DeviceContext::FromHandle(hdc))
            return 0;
        BITMAPINFOHEADER& h = lpbmi->bmiHeader;
        if (h.biSize < sizeof(BITMAPINFOHEADER))
            return 0;
        if (h.biBitCount == 0) {
            // Query: describe the bitmap in its own depth, without a colour table.
            h.biWidth = bitmap->Width();
            h.biHeight = bitmap->Height();
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(bitmap->BitsPixel());
            h.biCompression = BI_RGB;
            h.biSizeImage
                = static_cast<DWORD>((uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4 * h.biHeight);
            h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
            h.biClrUsed = h.biClrImportant = 0;
            return 1;
        }
        // The caller's header names the format wanted; its size is the bitmap's.
        if (h.biWidth != bitmap->Width()
            || (h.biHeight != bitmap->Height() && h.biHeight != -bitmap->Height()))
            return 0;
        const bool indexed = h.biBitCount <= 8;
        if (indexed) {
            // Write the colour table first: the bitmap's own for a DIB section of that depth,
            // else the default one for the depth; then parse the header with it in place.
            const gdi::DibFormat* own = bitmap->Dib();
            std::vector<gdi::Pixel> table
                = own && own->bitCount == h.biBitCount && own->colors.size() == (1u << h.biBitCount)
                ? own->colors
                : gdi::DefaultColorTable(h.biBitCount);
            if (table.empty())
                return 0;
            h.biClrUsed = 0;
            for (size_t i = 0; i < table.size(); ++i) {
                lpbmi->bmiColors[i] = { BYTE(table[i]), BYTE(table[i] >> 8), BYTE(table[i] >> 16), 0 };
            }
        } else if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) {
            // Fill in the masks when the caller left them zero.
            auto* masks = reinterpret_cast<DWORD*>(lpbmi->bmiColors);
            if (masks[0] == 0 && masks[1] == 0 && masks[2] == 0) {
                const bool is16 = h.biBitCount == 16;
                masks[0] = is16 ? 0xF800 : 0xFF0000;
                masks[1] = is16 ? 0x07E0 : 0x00FF00;
                masks[2] = is16 ? 0x001F : 0x0000FF;
            }
        }
        std::optional<gdi::DibFormat> format = gdi::ParseDibInfo(lpbmi, DIB_RGB_COLORS, nullptr);
        if (!format || format->IsRle())
            return 0; // answering run-length bits is not supported
        h.biSizeImage = static_cast<DWORD>(format->imageSize);
        if (!lpvBits)
            return static_cast<int>(format->height);
        if (usage == DIB_PAL_COLORS)
            return 0; // answering palette indices is not supported
        if (bitmap->IsMirrored())
            bitmap->SyncIn();
        if (start >= static_cast<UINT>(format->height))
            return 0;
        const UINT lines = std::min<UINT>(cLines, static_cast<UINT>(format->height) - start);
        const gdi::Surface& s = bitmap->Pixels();
        gdi::ColorIndexer indexer(*format);
        auto* out = static_cast<uint8_t*>(lpvBits);
        // Scan lines count from the bottom of the picture for bottom-up DIBs, from the top otherwise.
        for (UINT i = 0; i < lines; ++i) {
            const UINT scan = start + i;
            const LONG y = format->topDown ? LONG(scan) : format->height - 1 - LONG(scan);
            gdi::EncodeDibRow(*format, s.Row(y), out + size_t(i) * format->stride, format->width, indexer);
        }
        return static_cast<int>(lines);
    });
}

int WINAPI SetDIBits(
    HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi, UINT ColorUse)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        Bitmap* bitmap = FindBitmap(hbm);
        if (!bitmap || !lpBits)
            return 0;
        std::optional<gdi::DibFormat> format = gdi::ParseDibInfo(lpbmi, ColorUse, PaletteOf(hdc));
        if (!format || start >= static_cast<UINT>(format->height))
            return 0;
        const UINT lines = std::min<UINT>(cLines, static_cast<UINT>(format->height) - start);
        if (bitmap->IsMirrored())
            bitmap->SyncIn();
        gdi::Surface& s = bitmap->Pixels();
        const LONG width = std::min(format->width, s.Width());
        // Scan 0 is the bitmap's bottom row for bottom-up bits and its top row for top-down bits.
        const auto store = [&](UINT scan, const gdi::Pixel* row, const uint8_t* set) {
            const LONG y = format->topDown ? LONG(scan) : s.Height() - 1 - LONG(scan);
            if (y < 0 || y >= s.Height())
                return;
            gdi::Pixel* dst = s.Row(y);
            for (LONG x = 0; x < width; ++x) {
                if (!set || set[x])
                    dst[x] = s.IsMonochrome() ? gdi::ToMonochrome(row[x]) : row[x];
            }
        };
        if (format->IsRle()) {
            // Run-length bits always hold the whole picture.
            const gdi::DecodedDib whole = gdi::DecodeRle(*format,
                { static_cast<const uint8_t*>(lpBits), static_cast<size_t>(format->compressedSize) });
            for (LONG y = 0; y < format->height; ++y)
                store(UINT(format->height - 1 - y), whole.pixels.Row(y),
                    whole.set.data() + size_t(y) * format->width);
        } else {
            std::vector<gdi::Pixel> row(static_cast<size_t>(format->width));
            for (UINT i = 0; i < lines; ++i) {
                gdi::DecodeDibRow(*format, static_cast<const uint8_t*>(lpBits) + size_t(i) * format->stride,
                    row.data(), format->width);
                store(start + i, row.data(), nullptr);
            }
        }
        if (bitmap->IsMirrored())
            bitmap->SyncOut();
        return static_cast<int>(lines);
    });
}

LONG WINAPI GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits)
{
    return kernel::ExportBoundary(static_cast<LONG>(0), [&]() -> LONG {
        Bitmap* bitmap = FindBitmap(hbit);
        if (!bitmap || cb < 0)
            return 0;
        if (bitmap->IsMirrored())
            bitmap->SyncIn();
        const gdi::DibFormat f = DeviceBitsFormat(*bitmap);
        if (!lpvBits)
            return static_cast<LONG>(f.imageSize);
        const LONG rows = std::min<LONG>(f.height, static_cast<LONG>(cb / static_cast<LONG>(f.stride)));
        auto* out = static_cast<uint8_t*>(lpvBits);
        gdi::ColorIndexer indexer(f);
        for (LONG y = 0; y < rows; ++y) {
            std::memset(out + y * f.stride, 0, f.stride);
            gdi::EncodeDibRow(f, bitmap->Pixels().Row(y), out + y * f.stride, f.width, indexer);
        }
        return static_cast<LONG>(rows * f.stride);
    });
}

LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits)
{
    return kernel::ExportBoundary(static_cast<LONG>(0), [&]() -> LONG {
        Bitmap* bitmap = FindBitmap(hbm);
        if (!bitmap || !pvBits)
            return 0;
        const gdi::DibFormat f = DeviceBitsFormat(*bitmap);
        const LONG rows = std::min<LONG>(f.height, static_cast<LONG>(cb / f.stride));
        for (LONG y = 0; y < rows; ++y)
            gdi::DecodeDibRow(
                f, static_cast<const uint8_t*>(pvBits) + y * f.stride, bitmap->Pixels().Row(y), f.width);
        if (bitmap->IsMirrored())
            bitmap->SyncOut();
        return static_cast<LONG>(rows * f.stride);
    });
}
