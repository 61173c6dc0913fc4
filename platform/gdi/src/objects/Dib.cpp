// DIB headers from callers, read by the packed-DIB reader, and row conversion between DIB pixel
// formats and surface pixels.
#include "Dib.h"

#include "Bitmap.h"
#include "Palette.h"

#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/ByteOrder.h>

#include <algorithm>
#include <bit>

namespace gdi {
namespace {

using kernel::LoadLE;
using kernel::StoreLE;

// A caller's BITMAPINFO has no stated length: the caller vouches for the header its first field
// sizes and for the masks and colour table that header announces, and the reader goes no
// further than those once it has checked them.
constexpr size_t kCallerInfoBound = kMaxDibHeaderSize + 3 * 4 + kMaxDibColors * 4;

// One mask's value scaled to 8 bits.
unsigned Channel(DWORD value, DWORD mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const DWORD v = (value & mask) >> shift;
    if (bits >= 8)
        return static_cast<unsigned>(v >> (bits - 8));
    return static_cast<unsigned>(v * 255 / ((1u << bits) - 1));
}

DWORD ToMask(unsigned channel, DWORD mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const DWORD v = bits >= 8 ? DWORD(channel) << (bits - 8) : (channel * ((1u << bits) - 1) + 127) / 255;
    return (v << shift) & mask;
}

// The colours of an indexed picture: RGBQUADs, or indices into `palette` (the default palette
// when there is none).
std::vector<Pixel> ColorsOf(const DibInfo& dib, UINT usage, const Palette* palette)
{
    std::vector<Pixel> colors(dib.colorsUsed, 0);
    const std::byte* table = dib.colorTable.data();
    const auto& entries = palette ? palette->Entries() : DefaultPaletteEntries();
    for (size_t i = 0; i < colors.size(); ++i) {
        if (usage == DIB_PAL_COLORS) {
            const WORD index = LoadLE<uint16_t>(table + 2 * i);
            colors[i] = entries.empty() ? 0 : PixelFromEntry(entries[index < entries.size() ? index : 0]);
        } else {
            const std::byte* quad = table + 4 * i; // blue, green, red, reserved
            colors[i] = (Pixel(quad[2]) << 16) | (Pixel(quad[1]) << 8) | Pixel(quad[0]);
        }
    }
    return colors;
}

} // namespace

std::optional<DibFormat> ParseDibInfo(const BITMAPINFO* info, UINT usage, const Palette* palette)
{
    if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return std::nullopt;
    const std::optional<DibInfo> dib
        = ReadDibInfo({ reinterpret_cast<const std::byte*>(info), kCallerInfoBound },
            usage == DIB_PAL_COLORS ? DibColors::PaletteIndices : DibColors::Rgb);
    if (!dib)
        return std::nullopt;
    DibFormat f;
    f.width = dib->width;
    f.height = dib->height;
    f.topDown = dib->topDown;
    f.bitCount = dib->bitCount;
    f.compression = dib->compression;
    std::copy(std::begin(dib->masks), std::end(dib->masks), f.masks);
    if (f.bitCount <= 8)
        f.colors = ColorsOf(*dib, usage, palette);
    f.bitsOffset = dib->bitsOffset;
    f.stride = dib->stride;
    f.imageSize = dib->IsRle() ? uint64_t(f.stride) * uint64_t(f.height) : dib->imageSize;
    f.compressedSize = dib->IsRle() ? dib->imageSize : 0;
    return f;
}

void DecodeDibRow(const DibFormat& f, const uint8_t* row, Pixel* out, LONG count)
{
    const auto color = [&](unsigned index) { return index < f.colors.size() ? f.colors[index] : 0u; };
    // One loop per depth, so that each is a tight loop over its pixels.
    switch (f.bitCount) {
    case 1:
        for (LONG x = 0; x < count; ++x)
            out[x] = color((row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        for (LONG x = 0; x < count; ++x)
            out[x] = color((x & 1) ? row[x >> 1] & 0xF : row[x >> 1] >> 4);
        break;
    case 8:
        for (LONG x = 0; x < count; ++x)
            out[x] = color(row[x]);
        break;
    case 16:
        for (LONG x = 0; x < count; ++x) {
            const DWORD v = LoadLE<uint16_t>(row + 2 * x);
            out[x] = Channel(v, f.masks[0]) << 16 | Channel(v, f.masks[1]) << 8 | Channel(v, f.masks[2]);
        }
        break;
    case 24:
        for (LONG x = 0; x < count; ++x)
            out[x] = Pixel(row[3 * x + 2]) << 16 | Pixel(row[3 * x + 1]) << 8 | row[3 * x];
        break;
    default:
        if (f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF) {
            // The usual layout: blue, green, red and a spare byte, a surface pixel as it stands.
            for (LONG x = 0; x < count; ++x)
                out[x] = LoadLE<uint32_t>(row + 4 * x) & 0xFFFFFF;
            break;
        }
        for (LONG x = 0; x < count; ++x) {
            const DWORD v = LoadLE<uint32_t>(row + 4 * x);
            out[x] = Channel(v, f.masks[0]) << 16 | Channel(v, f.masks[1]) << 8 | Channel(v, f.masks[2]);
        }
        break;
    }
}

ColorIndexer::ColorIndexer(const DibFormat& format)
    : m_colors(format.bitCount <= 8 ? format.colors : std::vector<Pixel> {})
{
}

unsigned ColorIndexer::operator()(Pixel color)
{
    if (auto it = m_known.find(color); it != m_known.end())
        return it->second;
    const unsigned best = NearestColorIndex(m_colors, color);
    m_known.emplace(color, best);
    return best;
}

void EncodeDibRow(const DibFormat& f, const Pixel* in, uint8_t* row, LONG count, ColorIndexer& index)
{
    for (LONG x = 0; x < count; ++x) {
        const Pixel p = in[x] & 0xFFFFFF;
        const unsigned r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        switch (f.bitCount) {
        case 1: {
            const uint8_t bit = uint8_t(0x80 >> (x & 7));
            row[x >> 3] = index(p) ? row[x >> 3] | bit : row[x >> 3] & ~bit;
            break;
        }
        case 4:
            row[x >> 1] = (x & 1) ? (row[x >> 1] & 0xF0) | index(p) : (row[x >> 1] & 0x0F) | index(p) << 4;
            break;
        case 8:
            row[x] = uint8_t(index(p));
            break;
        case 16: {
            const DWORD v = ToMask(r, f.masks[0]) | ToMask(g, f.masks[1]) | ToMask(b, f.masks[2]);
            StoreLE(row + 2 * x, static_cast<uint16_t>(v));
            break;
        }
        case 24:
            row[3 * x] = uint8_t(b);
            row[3 * x + 1] = uint8_t(g);
            row[3 * x + 2] = uint8_t(r);
            break;
        default: {
            const DWORD v = ToMask(r, f.masks[0]) | ToMask(g, f.masks[1]) | ToMask(b, f.masks[2]);
            StoreLE(row + 4 * x, v);
            break;
        }
        }
    }
}

DecodedDib DecodeRle(const DibFormat& f, std::span<const uint8_t> data)
{
    DecodedDib out { Surface(f.width, f.height), std::vector<uint8_t>(size_t(f.width) * f.height, 0) };
    const bool four = f.compression == BI_RLE4;
    const auto color = [&](unsigned index) { return index < f.colors.size() ? f.colors[index] : 0u; };
    LONG x = 0, row = 0; // row 0 is the bottom of the picture
    const auto put = [&](unsigned index) {
        if (x >= 0 && x < f.width && row >= 0 && row < f.height) {
            const LONG y = f.height - 1 - row;
            out.pixels.Row(y)[x] = color(index);
            out.set[size_t(y) * f.width + x] = 1;
        }
        ++x;
    };
    size_t i = 0;
    while (i + 2 <= data.size() && row < f.height) {
        const uint8_t count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            // Encoded run: one index, or two alternating nibbles.
            for (unsigned k = 0; k < count && x < f.width; ++k)
                put(four ? ((k & 1) ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta: move right and up
            if (i + 2 > data.size())
                break;
            x += data[i];
            row += data[i + 1];
            i += 2;
        } else {
            // Absolute run of `value` indices, padded to a 16-bit boundary.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            if (bytes > data.size() - i)
                break;
            for (unsigned k = 0; k < value; ++k)
                put(four ? ((k & 1) ? data[i + k / 2] & 0xF : data[i + k / 2] >> 4) : data[i + k]);
            i += (bytes + 1) & ~size_t(1);
        }
    }
    return out;
}

std::vector<Pixel> DefaultColorTable(int bitCount)
{
    if (bitCount == 1)
        return { 0x000000, 0xFFFFFF };
    if (bitCount == 4) {
        // The 16 colours of a VGA display.
        return { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080, 0xC0C0C0,
            0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF };
    }
    if (bitCount == 8) {
        // The static colours at both ends and a colour cube between, as the system palette.
        std::vector<Pixel> table(256, 0);
        const auto& statics = DefaultPaletteEntries();
        for (int i = 0; i < 10; ++i) {
            table[i] = PixelFromEntry(statics[i]);
            table[246 + i] = PixelFromEntry(statics[10 + i]);
        }
        for (int i = 0; i < 216; ++i)
            table[10 + i] = Pixel(i / 36 * 51) << 16 | Pixel(i / 6 % 6 * 51) << 8 | Pixel(i % 6 * 51);
        return table;
    }
    return {};
}

} // namespace gdi
