// DIBs measured, created, drawn into through a memory DC and drawn onto a DC.
#include <dib/BmpFile.h>
#include <dib/Dib.h>

#include "DibBlock.h"

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/ExportBoundary.h>

#include <cstring>

namespace dib {

namespace {

// Bytes a caller vouches for behind a header pointer that starts no global block: the longest
// header, masks and colour table the layer takes.
constexpr size_t kHeaderVouched = gdi::kMaxDibHeaderSize + 3 * 4 + gdi::kMaxDibColors * 4;

constexpr RGBQUAD kStandard16[16] = {
    { 0, 0, 0, 0 },
    { 0, 0, 128, 0 },
    { 0, 128, 0, 0 },
    { 0, 128, 128, 0 },
    { 128, 0, 0, 0 },
    { 128, 0, 128, 0 },
    { 128, 128, 0, 0 },
    { 192, 192, 192, 0 },
    { 128, 128, 128, 0 },
    { 0, 0, 255, 0 },
    { 0, 255, 0, 0 },
    { 0, 255, 255, 0 },
    { 255, 0, 0, 0 },
    { 255, 0, 255, 0 },
    { 255, 255, 0, 0 },
    { 255, 255, 255, 0 },
};

// The table a new DIB gets without a palette: black and white; the 16 standard colours; a
// 6×6×6 colour cube and 40 grays.
std::vector<RGBQUAD> StandardTable(WORD bitCount, size_t entries)
{
    std::vector<RGBQUAD> table;
    if (bitCount == 1)
        table = { { 0, 0, 0, 0 }, { 255, 255, 255, 0 } };
    else if (bitCount == 4)
        table.assign(std::begin(kStandard16), std::end(kStandard16));
    else {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    table.push_back({ BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0 });
        for (int i = 0; table.size() < 256; ++i) {
            const BYTE level = static_cast<BYTE>(i * 255 / 39);
            table.push_back({ level, level, level, 0 });
        }
    }
    table.resize(entries);
    return table;
}

} // namespace

} // namespace dib

BOOL GetDIBInfo(HGLOBAL hDib, BITMAPINFOHEADER* lpbi)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        const dib::LockedDib dib(hDib);
        if (!dib || !lpbi)
            return FALSE;
        std::memcpy(lpbi, dib.Info(), sizeof(BITMAPINFOHEADER));
        return TRUE;
    });
}

DWORD GetDIBSizeInfo(const BITMAPINFO* lpbi, int kind)
{
    return kernel::ExportBoundary(DWORD(0), [&]() -> DWORD {
        if (!lpbi || kind != DIB_SIZE_PACKED)
            return 0;
        const auto bytes = dib::BytesAt(lpbi, dib::kHeaderVouched);
        const std::optional<gdi::DibInfo> info = gdi::ReadDibInfo(bytes, gdi::DibColors::Rgb);
        if (!info || info->bitsOffset + info->imageSize > 0xFFFFFFFFu)
            return 0;
        return static_cast<DWORD>(info->bitsOffset + info->imageSize);
    });
}

HGLOBAL CreateDIB(const BITMAPINFOHEADER* lpbi, HPALETTE hPal)
{
    return kernel::ExportBoundary(HGLOBAL(nullptr), [&]() -> HGLOBAL {
        if (!lpbi || lpbi->biCompression != BI_RGB || lpbi->biHeight == 0)
            return nullptr;
        // Only the 40-byte header is taken; the new DIB states its table whole (biClrUsed 0) unless
        // the caller asked for fewer entries.
        BITMAPINFOHEADER header = *lpbi;
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biSizeImage = 0;
        const WORD bits = header.biBitCount;
        const size_t fullTable = bits <= 8 ? size_t(1) << bits : 0;
        if (header.biClrUsed > fullTable)
            header.biClrUsed = 0;
        const size_t entries = header.biClrUsed ? header.biClrUsed : fullTable;
        std::vector<RGBQUAD> table = dib::StandardTable(bits, entries);
        if (hPal && entries) {
            std::vector<PALETTEENTRY> colors(entries);
            const UINT got = GetPaletteEntries(hPal, 0, static_cast<UINT>(entries), colors.data());
            for (UINT i = 0; i < got; ++i)
                table[i] = { colors[i].peBlue, colors[i].peGreen, colors[i].peRed, 0 };
        }
        kernel::ByteWriter out;
        out.WriteU32LE(header.biSize);
        out.WriteU32LE(static_cast<uint32_t>(header.biWidth));
        out.WriteU32LE(static_cast<uint32_t>(header.biHeight));
        out.WriteU16LE(1);
        out.WriteU16LE(bits);
        out.WriteU32LE(BI_RGB);
        out.WriteU32LE(0);
        out.WriteU32LE(static_cast<uint32_t>(header.biXPelsPerMeter));
        out.WriteU32LE(static_cast<uint32_t>(header.biYPelsPerMeter));
        out.WriteU32LE(header.biClrUsed);
        out.WriteU32LE(header.biClrImportant);
        for (const RGBQUAD& color : table)
            out.WriteU32LE(static_cast<uint32_t>(color.rgbBlue | color.rgbGreen << 8 | color.rgbRed << 16));
        const size_t headerBytes = out.Bytes().size();
        // The header must make a sound DIB before its pixels are allocated.
        const std::optional<gdi::DibInfo> info = gdi::ReadDibInfo(
            { reinterpret_cast<const std::byte*>(out.Bytes().data()), headerBytes }, gdi::DibColors::Rgb);
        if (!info)
            return nullptr;
        kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerBytes + info->imageSize));
        kernel::GlobalLockGuard lock(block.Get());
        if (!lock)
            return nullptr;
        std::memcpy(lock.Get(), out.Bytes().data(), headerBytes);
        return block.Detach();
    });
}

HPALETTE CreateDIBPalette(const BITMAPINFOHEADER* lpbi)
{
    return kernel::ExportBoundary(HPALETTE(nullptr), [&]() -> HPALETTE {
        if (!lpbi)
            return nullptr;
        const std::optional<gdi::DibInfo> info
            = gdi::ReadDibInfo(dib::BytesAt(lpbi, dib::kHeaderVouched), gdi::DibColors::Rgb);
        if (!info || info->colorsUsed == 0)
            return nullptr;
        std::vector<std::byte> storage(sizeof(LOGPALETTE) + info->colorsUsed * sizeof(PALETTEENTRY));
        auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(info->colorsUsed);
        for (size_t i = 0; i < info->colorsUsed; ++i) {
            const std::byte* entry = info->colorTable.data() + 4 * i;
            palette->palPalEntry[i] = { BYTE(entry[2]), BYTE(entry[1]), BYTE(entry[0]), 0 };
        }
        return CreatePalette(palette);
    });
}

HDC CreateDibDC(HGLOBAL hDib)
{
    return kernel::ExportBoundary(HDC(nullptr), [&]() -> HDC {
        const dib::LockedDib dib(hDib);
        if (!dib || dib.Dib().info.IsRle())
            return nullptr;
        gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
        void* pixels = nullptr;
        gdi::GdiObject<HBITMAP> section(
            CreateDIBSection(dc.Get(), dib.Info(), DIB_RGB_COLORS, &pixels, nullptr, 0));
        if (!dc || !section || !pixels)
            return nullptr;
        std::memcpy(pixels, dib.Dib().bits.data(), dib.Dib().bits.size());
        // The DC owns the section from here; DeleteDibDC takes it back.
        SelectObject(dc.Get(), section.Detach());
        return dc.Detach();
    });
}

BOOL DeleteDibDC(HGLOBAL hDib, HDC hdc)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        const HBITMAP section = hdc ? static_cast<HBITMAP>(GetCurrentObject(hdc, OBJ_BITMAP)) : nullptr;
        if (!section)
            return FALSE;
        // The DC goes first, so that the section it held is free to go after it.
        const gdi::GdiObject<HBITMAP> ownedSection(section);
        const gdi::GdiObject<HDC> dc(hdc);
        DIBSECTION drawn {};
        const dib::LockedDib dib(hDib);
        if (!dib || GetObjectA(section, sizeof drawn, &drawn) != sizeof drawn || !drawn.dsBm.bmBits)
            return FALSE;
        const gdi::DibInfo& info = dib.Dib().info;
        const size_t drawnBytes = static_cast<size_t>(drawn.dsBm.bmWidthBytes) * drawn.dsBm.bmHeight;
        if (drawn.dsBm.bmWidth != info.width || drawn.dsBm.bmHeight != info.height
            || drawn.dsBm.bmBitsPixel != info.bitCount || drawnBytes != info.imageSize)
            return FALSE;
        std::memcpy(const_cast<std::byte*>(dib.Dib().bits.data()), drawn.dsBm.bmBits, drawnBytes);
        return TRUE;
    });
}

BOOL DrawDIB(HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int mode, DWORD rop)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (mode != DIB_DRAW_PLAIN && mode != DIB_DRAW_MASKED)
            return FALSE;
        const dib::LockedDib dib(hDib);
        if (!dib)
            return FALSE;
        const gdi::DibInfo& info = dib.Dib().info;
        return StretchDIBits(hdc, x, y, cx, cy, 0, 0, info.width, info.height, dib.Dib().bits.data(),
                   dib.Info(), DIB_RGB_COLORS, rop)
            != 0;
    });
}
