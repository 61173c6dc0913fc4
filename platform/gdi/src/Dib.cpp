// DIB headers from callers, checked before use, and row conversion between DIB pixel formats
// and surface pixels.
#include "Dib.h"

#include "Bitmap.h"
#include "Palette.h"

#include <bit>
#include <cstring>

namespace gdi {
namespace {

// Colour-table entries the header announces (biClrUsed, or the full table below 16 bits).
uint64_t TableEntries(const BITMAPINFOHEADER& h)
{
    if (h.biClrUsed != 0)
        return h.biClrUsed;
    // With no count given, an 8-bit image has 256 entries and a 4-bit one 16; deeper formats have
    // no table.
    return h.biBitCount <= 8 ? (1u << h.biBitCount) : 0;
}

bool HasMaskWords(const BITMAPINFOHEADER& h)
{
    // A 40-byte header is followed by the three masks; longer headers hold them inside.
    return h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER);
}

DWORD ReadDword(const uint8_t* p)
{
    // Reading byte by byte works at any alignment and takes the value as little-endian.
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// One mask's value scaled to 8 bits.
unsigned Channel(DWORD value, DWORD mask)
{
    // An empty mask has no lowest bit; countr_zero would answer 32, which is not a valid shift for
    // a DWORD.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const DWORD v = (value & mask) >> shift;
    // Wider channels keep their top 8 bits.
    if (bits >= 8)
        return static_cast<unsigned>(v >> (bits - 8));
    // Narrow channels are stretched so that the maximum becomes 255: in a 5-bit channel 31 gives
    // 255 and 16 gives 131.
    return static_cast<unsigned>(v * 255 / ((1u << bits) - 1));
}

DWORD ToMask(unsigned channel, DWORD mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // This reverses Channel, with rounding so that values survive the round trip: 131 in 5 bits
    // gives (131 * 31 + 127) / 255 = 16.
    const DWORD v = bits >= 8 ? DWORD(channel) << (bits - 8) : (channel * ((1u << bits) - 1) + 127) / 255;
    return (v << shift) & mask;
}

bool IsContiguous(DWORD mask)
{
    // Once shifted down, an unbroken run of ones plus one is a power of two: 0x7C00 becomes 0x1F,
    // then 0x20. A mask with all 32 bits set wraps to 0 and is refused.
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

} // namespace

// Counts everything between the header and the pixels: 1024 bytes for a full 8-bit RGB table, 512
// with palette indices, and 12 for a 16-bit image that has only mask words.
size_t ColorTableBytes(const BITMAPINFOHEADER& h, UINT usage)
{
    const uint64_t entries = TableEntries(h);
    return static_cast<size_t>(entries * (usage == DIB_PAL_COLORS ? 2 : 4)) + (HasMaskWords(h) ? 12 : 0);
}

std::optional<DibFormat> ParseDibInfo(const BITMAPINFO* info, UINT usage, const Palette* palette)
{
    if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return std::nullopt;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024 || h.biPlanes != 1)
        return std::nullopt;
    // The height is range-checked while it still has its sign, so negating it below cannot
    // overflow.
    if (h.biWidth <= 0 || h.biWidth > kMaxBitmapSide || h.biHeight == 0 || h.biHeight < -kMaxBitmapSide
        || h.biHeight > kMaxBitmapSide)
        return std::nullopt;
    DibFormat f;
    f.width = h.biWidth;
    f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f.topDown = h.biHeight < 0;
    f.bitCount = h.biBitCount;
    f.compression = h.biCompression;
    switch (f.bitCount) {
    case 4:
    case 8:
        // Run-length data is bottom-up and states its size.
        if (f.compression == (f.bitCount == 8 ? BI_RLE8 : BI_RLE4)) {
            if (f.topDown || h.biSizeImage == 0)
                return std::nullopt;
            f.compressedSize = h.biSizeImage;
            break;
        }
        // Uncompressed 4- and 8-bit images share the next check with 1 and 24 bits.
        [[fallthrough]];
    case 1:
    case 24:
        if (f.compression != BI_RGB)
            return std::nullopt;
        break;
    case 16:
    case 32:
        if (f.compression != BI_RGB && f.compression != BI_BITFIELDS)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    // Each side may be within its limit while the product is not, so the area is tested
    // separately, in 64 bits.
    if (uint64_t(f.width) * uint64_t(f.height) > kMaxBitmapPixels)
        return std::nullopt;
    const uint64_t entries = TableEntries(h);
    // The limit applies to every depth, including those that need no table.
    if (entries > 256)
        return std::nullopt;
    // Rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, which round up to 16 bytes.
    f.stride = static_cast<size_t>((uint64_t(f.width) * f.bitCount + 31) / 32 * 4);
    f.imageSize = uint64_t(f.stride) * uint64_t(f.height);

    const auto* afterHeader = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    if (f.compression == BI_BITFIELDS) {
        const uint8_t* masks = HasMaskWords(h) ? afterHeader : reinterpret_cast<const uint8_t*>(info) + 40;
        for (int i = 0; i < 3; ++i) {
            f.masks[i] = ReadDword(masks + 4 * i);
            // Channel and ToMask treat a mask as one run of bits, so masks with gaps are refused.
            if (!IsContiguous(f.masks[i]))
                return std::nullopt;
        }
    } else if (f.bitCount == 16) {
        // Without explicit masks, 16-bit pixels hold five bits per channel and leave the top bit
        // unused.
        f.masks[0] = 0x7C00;
        f.masks[1] = 0x03E0;
        f.masks[2] = 0x001F;
    } else if (f.bitCount == 32) {
        f.masks[0] = 0xFF0000;
        f.masks[1] = 0x00FF00;
        f.masks[2] = 0x0000FF;
    }
    if (f.bitCount <= 8) {
        const uint8_t* table = afterHeader + (HasMaskWords(h) ? 12 : 0);
        // A header may announce more colours than the depth can index: 256 entries at 4 bits are
        // cut to 16.
        const size_t used = static_cast<size_t>(std::min<uint64_t>(entries, 1u << f.bitCount));
        f.colors.resize(size_t(1) << f.bitCount, 0);
        for (size_t i = 0; i < used; ++i) {
            if (usage == DIB_PAL_COLORS) {
                const WORD index = WORD(table[2 * i] | table[2 * i + 1] << 8);
                // Here the table holds 16-bit indices into a palette, not colours. Without a
                // palette the default entries are used, and an index out of range takes entry 0,
                // as in ResolveColor.
                const auto& pe = palette ? palette->Entries() : DefaultPaletteEntries();
                f.colors[i] = pe.empty() ? 0 : PixelFromEntry(pe[index < pe.size() ? index : 0]);
            } else {
                const uint8_t* q = table + 4 * i;
                // Table entries are stored blue, green, red, with a fourth byte that is ignored.
                f.colors[i] = (Pixel(q[2]) << 16) | (Pixel(q[1]) << 8) | q[0];
            }
        }
        // A short table keeps its announced length, so the decoders can tell a missing entry from
        // a real one.
        f.colors.resize(used);
    }
    return f;
}

void DecodeDibRow(const DibFormat& f, const uint8_t* row, Pixel* out, LONG count)
{
    // Pixels that point past the end of a short table come out black.
    const auto color = [&](unsigned index) { return index < f.colors.size() ? f.colors[index] : 0u; };
    for (LONG x = 0; x < count; ++x) {
        switch (f.bitCount) {
        case 1:
            // The leftmost pixel is the top bit: x 10 reads byte 1 shifted right by 5.
            out[x] = color((row[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        case 4:
            // The even pixel of each pair is in the high nibble.
            out[x] = color((x & 1) ? row[x >> 1] & 0xF : row[x >> 1] >> 4);
            break;
        case 8:
            out[x] = color(row[x]);
            break;
        case 16: {
            const DWORD v = DWORD(row[2 * x] | row[2 * x + 1] << 8);
            out[x] = Channel(v, f.masks[0]) << 16 | Channel(v, f.masks[1]) << 8 | Channel(v, f.masks[2]);
            break;
        }
        case 24:
            out[x] = Pixel(row[3 * x + 2]) << 16 | Pixel(row[3 * x + 1]) << 8 | row[3 * x];
            break;
        // This is the 32-bit case, the one depth ParseDibInfo accepts that is not listed above.
        default: {
            const DWORD v = ReadDword(row + 4 * x);
            out[x] = Channel(v, f.masks[0]) << 16 | Channel(v, f.masks[1]) << 8 | Channel(v, f.masks[2]);
            break;
        }
        }
    }
}

ColorIndexer::ColorIndexer(const DibFormat& format)
    : m_colors(format.bitCount <= 8 ? format.colors : std::vector<Pixel> {})
{
}

unsigned ColorIndexer::operator()(Pixel color)
{
    // The search through the table runs once per distinct colour; repeats come from the map.
    // Sharing one indexer between rows therefore saves work.
    if (auto it = m_known.find(color); it != m_known.end())
        return it->second;
    const unsigned best = NearestColorIndex(m_colors, color);
    m_known.emplace(color, best);
    return best;
}

void EncodeDibRow(const DibFormat& f, const Pixel* in, uint8_t* row, LONG count, ColorIndexer& index)
{
    for (LONG x = 0; x < count; ++x) {
        // The top byte is cleared so that r stays within 8 bits and equal colours share one entry
        // in the indexer.
        const Pixel p = in[x] & 0xFFFFFF;
        const unsigned r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        switch (f.bitCount) {
        case 1: {
            const uint8_t bit = uint8_t(0x80 >> (x & 7));
            // Only the pixel's own bit changes, so bits beyond count in the last byte keep their
            // value. Any index other than 0 sets the bit.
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
            row[2 * x] = uint8_t(v);
            row[2 * x + 1] = uint8_t(v >> 8);
            break;
        }
        case 24:
            row[3 * x] = uint8_t(b);
            row[3 * x + 1] = uint8_t(g);
            row[3 * x + 2] = uint8_t(r);
            break;
        default: {
            const DWORD v = ToMask(r, f.masks[0]) | ToMask(g, f.masks[1]) | ToMask(b, f.masks[2]);
            // memcpy is used because row need not be aligned for a DWORD.
            std::memcpy(row + 4 * x, &v, 4);
            break;
        }
        }
    }
}

// Besides the pixels, the result marks which ones the data has set, so a caller can tell skipped
// pixels from those painted black.
DecodedDib DecodeRle(const DibFormat& f, std::span<const uint8_t> data)
{
    DecodedDib out { Surface(f.width, f.height), std::vector<uint8_t>(size_t(f.width) * f.height, 0) };
    const bool four = f.compression == BI_RLE4;
    const auto color = [&](unsigned index) { return index < f.colors.size() ? f.colors[index] : 0u; };
    LONG x = 0, row = 0; // row 0 is the bottom of the picture
    const auto put = [&](unsigned index) {
        // A delta or an absolute run can pass the right or top edge. Such pixels are dropped, but
        // x still advances.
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
        // A zero count is an escape, and the second byte says which kind.
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta: move right and up
            if (i + 2 > data.size())
                break;
            // The offsets are unsigned bytes, so the position never moves left or down.
            x += data[i];
            row += data[i + 1];
            i += 2;
        } else {
            // Absolute run of `value` indices, padded to a 16-bit boundary.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            // Comparing with what remains, instead of adding to i, cannot overflow. A run cut
            // short ends decoding, and the pixels so far are kept.
            if (bytes > data.size() - i)
                break;
            for (unsigned k = 0; k < value; ++k)
                put(four ? ((k & 1) ? data[i + k / 2] & 0xF : data[i + k / 2] >> 4) : data[i + k]);
            // Five 4-bit indices take 3 bytes and advance i by 4. If the final padding byte is
            // absent, i passes the end and the loop condition stops.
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
            // The first ten static colours fill slots 0 to 9 and the last ten slots 246 to 255.
            table[246 + i] = PixelFromEntry(statics[10 + i]);
        }
        // Six levels per channel in steps of 51 fill slots 10 to 225: i = 100 gives levels 2, 4,
        // 4, so slot 110 holds 0x66CCCC. Slots 226 to 245 stay black.
        for (int i = 0; i < 216; ++i)
            table[10 + i] = Pixel(i / 36 * 51) << 16 | Pixel(i / 6 % 6 * 51) << 8 | Pixel(i % 6 * 51);
        return table;
    }
    // Other depths hold their colours directly and have no table.
    return {};
}

} // namespace gdi
