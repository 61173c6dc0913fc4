// Blending 8-bit coverage (anti-aliased glyphs and shapes) into 32-bit pixels: the inner loop
// of text, kept apart so that its arithmetic can be checked on its own.
#pragma once

#include <platform/GdiSurface.h>
#include <win32/WinTypes.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

// x / 255 for x < 65536, without a division.
constexpr unsigned Div255(unsigned x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// Coverage `a` of the ink over the pixel `d`, each channel rounded as Div255 rounds it; red and
// blue go through one multiplication in two 16-bit lanes, which cannot carry into each other
// (255 × 255 + 127 + 256 < 65536).
inline Pixel BlendPixel(Pixel d, unsigned a, Pixel inkRedBlue, unsigned inkGreen)
{
    const unsigned na = 255 - a;
    const uint32_t rb = (d & 0xFF00FF) * na + inkRedBlue * a + 0x7F007F;
    const uint32_t g = ((d >> 8) & 0xFF) * na + inkGreen * a + 127;
    return (((rb + 0x010001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF) | (Div255(g) << 8);
}

#if defined(__SSE2__)
// BlendPixel on four pixels at once, each channel in a 16-bit lane with the same rounding (no
// lane passes 65535); pixels without coverage keep their value, top byte too.
inline void BlendFour(Pixel* row, uint32_t cover, __m128i ink16)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(cover)), zero);
    const __m128i aPairs = _mm_unpacklo_epi16(a16, a16);
    const __m128i aLow = _mm_unpacklo_epi32(aPairs, aPairs); // pixels 0 and 1, four lanes each
    const __m128i aHigh = _mm_unpackhi_epi32(aPairs, aPairs); // pixels 2 and 3
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const auto blend = [&](__m128i d16, __m128i a) {
        const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
        const __m128i x = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(d16, na), _mm_mullo_epi16(ink16, a)), _mm_set1_epi16(127));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
    };
    __m128i out
        = _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero), aLow), blend(_mm_unpackhi_epi8(d, zero), aHigh));
    out = _mm_and_si128(out, _mm_set1_epi32(0x00FFFFFF));
    const __m128i uncovered = _mm_cmpeq_epi32(_mm_unpacklo_epi16(a16, zero), zero);
    out = _mm_or_si128(_mm_and_si128(uncovered, d), _mm_andnot_si128(uncovered, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), out);
}
#endif

// Paints one row of coverage: 255 takes `ink`, lower values blend towards it, 0 leaves the pixel
// as it is (its top byte too); a monochrome target takes the ink where the coverage is at least
// half. Text is mostly empty space and solid strokes, so four pixels at a time are passed over
// when uncovered and filled when fully covered; the edges between are blended four at a time
// where the processor can.
inline void BlendCoverage(
    Pixel* __restrict row, const uint8_t* __restrict cover, LONG count, Pixel ink, bool mono)
{
    if (mono) {
        for (LONG x = 0; x < count; ++x) {
            if (cover[x] >= 128)
                row[x] = ink;
        }
        return;
    }
    const Pixel inkRedBlue = ink & 0xFF00FF;
    const unsigned inkGreen = (ink >> 8) & 0xFF;
    const Pixel solid = ink & 0x00FFFFFF;
    constexpr size_t kGroup = 4;
    const auto n = static_cast<size_t>(count);
#if defined(__SSE2__)
    const __m128i ink16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(solid)), _mm_setzero_si128());
#endif
    size_t x = 0;
    for (; x + kGroup <= n; x += kGroup) {
        uint32_t group;
        std::memcpy(&group, cover + x, kGroup);
        if (group == 0)
            continue;
        if (group == ~uint32_t { 0 }) {
            std::fill_n(row + x, kGroup, solid);
            continue;
        }
#if defined(__SSE2__)
        BlendFour(row + x, group, ink16);
#else
        break;
#endif
    }
#if defined(__SSE2__)
    // The last pixels of a row of four or more: the last four again, those done counting as
    // uncovered (a glyph's rows are mostly a few pixels past a multiple of four).
    if (x < n && n >= kGroup) {
        const size_t start = n - kGroup;
        uint32_t group;
        std::memcpy(&group, cover + start, kGroup);
        group &= ~uint32_t { 0 } << (8 * (x - start));
        if (group != 0)
            BlendFour(row + start, group, ink16);
        x = n;
    }
#endif
    for (; x < n; ++x) {
        const unsigned a = cover[x];
        if (a == 255)
            row[x] = solid;
        else if (a != 0)
            row[x] = BlendPixel(row[x], a, inkRedBlue, inkGreen);
    }
}

} // namespace gdi
