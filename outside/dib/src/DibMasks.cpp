// Masks of a DIB's transparent colour, and copies prepared for a masked draw.
#include <dib/Dib.h>

#include "DibBlock.h"

#include <pravane/kernel/ExportBoundary.h>

#include <cstring>

namespace dib {

namespace {

constexpr COLORREF kPaletteIndexFlag = 0x01000000;

// 0x00RRGGBB as the pixel decoder gives colours.
uint32_t DecodedColor(COLORREF color)
{
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

// The colour a mask marks: an RGB value, or a colour table entry named by index.
std::optional<uint32_t> MaskedColor(const gdi::DibInfo& info, COLORREF color, int flag)
{
    if (flag == DIB_MASK_COLORVALUE && (color & 0xFF000000) == kPaletteIndexFlag) {
        const size_t index = color & 0xFFFF;
        if (index >= info.colorsUsed)
            return std::nullopt;
        const std::byte* entry = info.colorTable.data() + 4 * index;
        return uint32_t(entry[2]) << 16 | uint32_t(entry[1]) << 8 | uint32_t(entry[0]);
    }
    return DecodedColor(color & 0xFFFFFF);
}

// A new blank DIB of the size with a header of 40 bytes and the depth's table.
HGLOBAL NewDib(LONG width, LONG height, WORD bitCount)
{
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    return CreateDIB(&header, nullptr);
}

} // namespace

} // namespace dib

HGLOBAL DIB_CreateMask(HGLOBAL hDib, COLORREF color, int flag)
{
    return kernel::ExportBoundary(HGLOBAL(nullptr), [&]() -> HGLOBAL {
        const dib::LockedDib dib(hDib);
        if (!dib)
            return nullptr;
        const gdi::DibInfo& info = dib.Dib().info;
        const std::optional<uint32_t> masked = dib::MaskedColor(info, color, flag);
        const std::optional<std::vector<uint32_t>> pixels = dib::DecodePixels(dib);
        if (!masked || !pixels)
            return nullptr;
        kernel::GlobalMemory mask(dib::NewDib(info.width, info.height, 1));
        const dib::LockedDib maskDib(mask.Get());
        if (!maskDib)
            return nullptr;
        auto* rows = const_cast<std::byte*>(maskDib.Dib().bits.data());
        const size_t stride = maskDib.Dib().info.stride;
        for (LONG y = 0; y < info.height; ++y) {
            std::byte* row = rows + stride * static_cast<size_t>(info.height - 1 - y); // bottom-up
            const uint32_t* colors = pixels->data() + static_cast<size_t>(y) * info.width;
            for (LONG x = 0; x < info.width; ++x)
                if (colors[x] == *masked)
                    row[x / 8] |= std::byte(0x80 >> (x % 8));
        }
        return mask.Detach();
    });
}

// Every DC of the layer shows true colour, so the colour count changes nothing, and a picture
// without a mask needs no copy at all: null tells the caller to draw the DIB itself. With a mask
// the copy is black where the mask is white, for drawing over the mask with SRCPAINT.
HGLOBAL DIB_Dither(HGLOBAL hDib, HDC hdc, HGLOBAL hMask, int /*colors*/)
{
    return kernel::ExportBoundary(HGLOBAL(nullptr), [&]() -> HGLOBAL {
        const dib::LockedDib dib(hDib);
        if (!dib || !hdc || !hMask)
            return nullptr;
        const gdi::DibInfo& info = dib.Dib().info;
        const dib::LockedDib mask(hMask);
        if (!mask || mask.Dib().info.width != info.width || mask.Dib().info.height != info.height)
            return nullptr;
        const std::optional<std::vector<uint32_t>> pixels = dib::DecodePixels(dib);
        const std::optional<std::vector<uint32_t>> cleared = dib::DecodePixels(mask);
        if (!pixels || !cleared)
            return nullptr;
        kernel::GlobalMemory copy(dib::NewDib(info.width, info.height, 24));
        const dib::LockedDib copyDib(copy.Get());
        if (!copyDib)
            return nullptr;
        auto* rows = const_cast<std::byte*>(copyDib.Dib().bits.data());
        const size_t stride = copyDib.Dib().info.stride;
        for (LONG y = 0; y < info.height; ++y) {
            std::byte* row = rows + stride * static_cast<size_t>(info.height - 1 - y);
            const size_t first = static_cast<size_t>(y) * info.width;
            for (LONG x = 0; x < info.width; ++x) {
                // A white mask pixel is a transparent one: black paints nothing with SRCPAINT.
                const bool transparent = (*cleared)[first + x] == 0xFFFFFF;
                const uint32_t color = transparent ? 0 : (*pixels)[first + x];
                row[3 * x] = std::byte(color);
                row[3 * x + 1] = std::byte(color >> 8);
                row[3 * x + 2] = std::byte(color >> 16);
            }
        }
        return copy.Detach();
    });
}
