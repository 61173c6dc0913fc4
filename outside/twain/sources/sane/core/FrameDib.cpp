// Frames to packed DIBs, bounded by the data read.
#include "FrameDib.h"

#include <win32/GdiTypes.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sanesource {

namespace {

constexpr double kMetersPerInch = 0.0254;
// Wider or taller pictures than this are no scan: 200 mm at 4800 dpi is under 38000.
constexpr int64_t kMaxSide = 1 << 16;

int Channels(FrameKind kind)
{
    return kind == FrameKind::Rgb ? 3 : 1;
}

bool KnownDepth(const FrameParameters& frame)
{
    if (frame.kind == FrameKind::Rgb)
        return frame.depth == 8 || frame.depth == 16;
    return frame.depth == 1 || frame.depth == 8 || frame.depth == 16;
}

uint8_t HighByte(const uint8_t* sample)
{
    uint16_t value;
    std::memcpy(&value, sample, sizeof value);
    return static_cast<uint8_t>(value >> 8);
}

void WriteHeader(const DibLayout& layout, double dotsPerInch, uint8_t* out)
{
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = layout.width;
    header.biHeight = layout.height;
    header.biPlanes = 1;
    header.biBitCount = layout.bitCount;
    header.biSizeImage = static_cast<DWORD>(layout.size - layout.bitsOffset);
    const double perMeter = std::isfinite(dotsPerInch) && dotsPerInch > 0 ? dotsPerInch / kMetersPerInch : 0;
    header.biXPelsPerMeter = header.biYPelsPerMeter = static_cast<LONG>(std::min(perMeter, 1e9) + 0.5);
    std::memcpy(out, &header, sizeof header);
}

// Lineart's 0 is white and 1 black, so its bits stand as they are over a table of white, black.
void WriteColourTable(const DibLayout& layout, uint8_t* out)
{
    auto* table = reinterpret_cast<RGBQUAD*>(out + sizeof(BITMAPINFOHEADER));
    if (layout.bitCount == 1) {
        table[0] = { 255, 255, 255, 0 };
        table[1] = { 0, 0, 0, 0 };
        return;
    }
    for (uint32_t i = 0; i < layout.colours; ++i) {
        const auto level = static_cast<BYTE>(i);
        table[i] = { level, level, level, 0 };
    }
}

// RGB to BGR. Byte by byte this was most of a colour scan's instructions (ten a pixel); with
// SSE2, five pixels at a time: each 16-byte load holds five whole pixels, their red and blue
// bytes trade places by shifting the register two bytes each way, and the sixteenth byte,
// written as it was read, is the next pixel's first, which the next step writes again. Loads
// and stores stay within the line's pixels and the row's.
void SwapRedAndBlue(const uint8_t* line, uint8_t* row, size_t width)
{
    size_t x = 0;
#if defined(__SSE2__)
    const __m128i green = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, -1);
    const __m128i firsts = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0);
    const __m128i thirds = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
    for (; x + 6 <= width; x += 5, line += 15, row += 15) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
        const __m128i blueFirst = _mm_and_si128(_mm_srli_si128(in, 2), firsts);
        const __m128i redThird = _mm_and_si128(_mm_slli_si128(in, 2), thirds);
        const __m128i out = _mm_or_si128(_mm_and_si128(in, green), _mm_or_si128(blueFirst, redThird));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row), out);
    }
#endif
    for (; x < width; ++x, line += 3, row += 3) {
        row[0] = line[2];
        row[1] = line[1];
        row[2] = line[0];
    }
}

// 16-bit samples keep their high byte; RGB becomes BGR. One loop per form, since a page has
// millions of pixels.
void WriteRow(const DibLayout& layout, const FrameParameters& frame, const uint8_t* line, uint8_t* row)
{
    const auto width = static_cast<size_t>(layout.width);
    if (frame.depth == 1) {
        const size_t whole = width / 8;
        std::memcpy(row, line, whole);
        if (const size_t rest = width % 8)
            row[whole] = static_cast<uint8_t>(line[whole] & (0xFF00 >> rest));
        return;
    }
    const bool wide = frame.depth == 16;
    if (frame.kind == FrameKind::Gray) {
        if (!wide) {
            std::memcpy(row, line, width);
            return;
        }
        for (size_t x = 0; x < width; ++x)
            row[x] = HighByte(line + x * 2);
        return;
    }
    if (!wide) {
        SwapRedAndBlue(line, row, width);
        return;
    }
    for (size_t x = 0; x < width; ++x, line += 6, row += 3) {
        row[0] = HighByte(line + 4);
        row[1] = HighByte(line + 2);
        row[2] = HighByte(line);
    }
}

// Row `index` from the top of the picture, with its padding cleared.
void WriteRowAt(
    const DibLayout& layout, const FrameParameters& frame, const uint8_t* line, int32_t index, uint8_t* out)
{
    const size_t used = (static_cast<size_t>(layout.width) * layout.bitCount + 7) / 8;
    uint8_t* row = out + layout.bitsOffset + static_cast<size_t>(layout.height - 1 - index) * layout.stride;
    WriteRow(layout, frame, line, row);
    std::memset(row + used, 0, layout.stride - used);
}

} // namespace

std::optional<DibLayout> PlanDib(const FrameParameters& frame, size_t bytesRead)
{
    if (!KnownDepth(frame) || frame.bytesPerLine <= 0 || frame.pixelsPerLine <= 0)
        return std::nullopt;
    // A line holds no more pixels than its bytes carry, whatever the device says.
    const int64_t bitsPerPixel = static_cast<int64_t>(Channels(frame.kind)) * frame.depth;
    const int64_t lineBits = static_cast<int64_t>(frame.bytesPerLine) * 8;
    const int64_t width
        = std::min({ static_cast<int64_t>(frame.pixelsPerLine), lineBits / bitsPerPixel, kMaxSide });
    int64_t height = static_cast<int64_t>(bytesRead / static_cast<size_t>(frame.bytesPerLine));
    if (frame.lines >= 0)
        height = std::min<int64_t>(height, frame.lines);
    height = std::min(height, kMaxSide);
    if (width <= 0 || height <= 0)
        return std::nullopt;

    DibLayout layout;
    layout.width = static_cast<int32_t>(width);
    layout.height = static_cast<int32_t>(height);
    layout.bitCount = frame.kind == FrameKind::Rgb ? 24 : frame.depth == 1 ? 1 : 8;
    layout.colours = layout.bitCount == 24 ? 0 : 1u << layout.bitCount;
    layout.stride = static_cast<uint32_t>((width * layout.bitCount + 31) / 32 * 4);
    layout.bitsOffset = sizeof(BITMAPINFOHEADER) + layout.colours * sizeof(RGBQUAD);
    const uint64_t size
        = layout.bitsOffset + static_cast<uint64_t>(layout.stride) * static_cast<uint64_t>(height);
    if (size > kMaxDibSize)
        return std::nullopt;
    layout.size = static_cast<size_t>(size);
    return layout;
}

bool WriteDib(const DibLayout& layout, const FrameParameters& frame, std::span<const uint8_t> data,
    double dotsPerInch, std::span<uint8_t> out)
{
    const std::optional<DibLayout> planned = PlanDib(frame, data.size());
    if (!planned || planned->size != layout.size || planned->width != layout.width
        || planned->height != layout.height || out.size() < layout.size)
        return false;
    WriteHeader(layout, dotsPerInch, out.data());
    WriteColourTable(layout, out.data());
    const auto line = static_cast<size_t>(frame.bytesPerLine);
    for (int32_t y = 0; y < layout.height; ++y)
        WriteRowAt(layout, frame, data.data() + static_cast<size_t>(y) * line, y, out.data());
    return true;
}

std::optional<DibLayout> LineByLineDib::Plan(const FrameParameters& frame)
{
    if (frame.lines <= 0 || frame.bytesPerLine <= 0)
        return std::nullopt;
    return PlanDib(frame, static_cast<size_t>(frame.lines) * static_cast<size_t>(frame.bytesPerLine));
}

LineByLineDib::LineByLineDib(const FrameParameters& frame, const DibLayout& planned, std::span<uint8_t> out)
    : m_frame(frame)
    , m_planned(planned)
    , m_out(out)
{
    assert(Plan(frame).has_value() && Plan(frame)->size == planned.size && out.size() >= planned.size);
}

void LineByLineDib::Take(std::span<const uint8_t> bytes)
{
    const auto line = static_cast<size_t>(m_frame.bytesPerLine);
    if (!m_partial.empty()) {
        const size_t taken = std::min(line - m_partial.size(), bytes.size());
        m_partial.insert(m_partial.end(), bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(taken));
        bytes = bytes.subspan(taken);
        if (m_partial.size() < line)
            return;
        TakeLine(m_partial.data());
        m_partial.clear();
    }
    for (; bytes.size() >= line; bytes = bytes.subspan(line))
        TakeLine(bytes.data());
    m_partial.assign(bytes.begin(), bytes.end());
}

void LineByLineDib::TakeLine(const uint8_t* line)
{
    // Lines past the promised ones are dropped, as PlanDib bounds the height by them.
    if (m_lines < m_planned.height)
        WriteRowAt(m_planned, m_frame, line, m_lines++, m_out.data());
}

std::optional<DibLayout> LineByLineDib::Finish(double dotsPerInch)
{
    if (m_lines == 0)
        return std::nullopt;
    // The same frame with fewer lines: the width, depth and stride stay, the height shrinks.
    const std::optional<DibLayout> layout
        = PlanDib(m_frame, static_cast<size_t>(m_lines) * static_cast<size_t>(m_frame.bytesPerLine));
    if (!layout)
        return std::nullopt;
    if (layout->height < m_planned.height) {
        // Rows go bottom-up, so the lines that came stand at the end of the planned rows.
        uint8_t* bits = m_out.data() + m_planned.bitsOffset;
        const size_t missing = static_cast<size_t>(m_planned.height - layout->height);
        std::memmove(
            bits, bits + missing * m_planned.stride, static_cast<size_t>(layout->height) * m_planned.stride);
    }
    WriteHeader(*layout, dotsPerInch, m_out.data());
    WriteColourTable(*layout, m_out.data());
    return layout;
}

} // namespace sanesource
