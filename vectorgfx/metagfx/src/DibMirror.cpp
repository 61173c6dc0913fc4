// Packed DIB pixels mirrored in place.
#include "DibMirror.h"

#include <algorithm>
#include <cstdint>

namespace metagfx {

namespace {

// Pixels of any depth of whole bytes or of bits packed most significant first.
class Row {
public:
    // Keeps only a pointer to the row's first byte, so the pixels must outlive the object.
    Row(std::byte* bytes, WORD bitCount)
        : m_bytes(bytes)
        , m_bits(bitCount)
    {
    }

    // From 8 bits up whole pixels trade bytes, so `a` and `b` must differ: the swapped ranges may
    // not overlap.
    void Swap(LONG a, LONG b) const
    {
        if (m_bits >= 8) {
            const size_t width = m_bits / 8;
            std::swap_ranges(m_bytes + a * width, m_bytes + (a + 1) * width, m_bytes + b * width);
            return;
        }
        // Two pixels can share a byte, so both values are read before either is written.
        const unsigned pa = Get(a), pb = Get(b);
        if (pa != pb) {
            Set(a, pb);
            Set(b, pa);
        }
    }

private:
    // For 4 bits, pixel 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half. The depth
    // must divide 8, or a pixel would cross a byte.
    unsigned Get(LONG i) const
    {
        const size_t bit = static_cast<size_t>(i) * m_bits;
        const unsigned shift = 8 - m_bits - bit % 8;
        return (std::to_integer<unsigned>(m_bytes[bit / 8]) >> shift) & ((1u << m_bits) - 1);
    }
    void Set(LONG i, unsigned value) const
    {
        const size_t bit = static_cast<size_t>(i) * m_bits;
        const unsigned shift = 8 - m_bits - bit % 8;
        // Keeps the neighbours in the byte: 4-bit pixel 2 has shift 4 and mask 0xF0.
        const unsigned mask = ((1u << m_bits) - 1) << shift;
        const unsigned old = std::to_integer<unsigned>(m_bytes[bit / 8]);
        m_bytes[bit / 8] = std::byte((old & ~mask) | (value << shift));
    }

    std::byte* m_bytes;
    WORD m_bits;
};

} // namespace

void MirrorPixels(const gdi::DibInfo& info, std::span<std::byte> bits, Mirror mirror)
{
    // Run-length data has no fixed rows to swap, so it is left unchanged, as is a buffer shorter
    // than its rows.
    if (mirror == Mirror::None || info.IsRle()
        || bits.size() < info.stride * static_cast<size_t>(info.height))
        return;
    const size_t stride = info.stride;
    // A half turn runs both passes. With 5 rows, 0 and 1 trade with 4 and 3, and row 2 stays.
    if (mirror == Mirror::UpsideDown || mirror == Mirror::HalfTurn)
        for (LONG r = 0; r < info.height / 2; ++r)
            std::swap_ranges(bits.begin() + r * stride, bits.begin() + (r + 1) * stride,
                bits.begin() + (info.height - 1 - r) * stride);
    if (mirror == Mirror::LeftToRight || mirror == Mirror::HalfTurn)
        for (LONG r = 0; r < info.height; ++r) {
            // Columns count to the width, not the stride, so padding stays at the row's end.
            const Row row(bits.data() + r * stride, info.bitCount);
            for (LONG c = 0; c < info.width / 2; ++c)
                row.Swap(c, info.width - 1 - c);
        }
}

} // namespace metagfx
