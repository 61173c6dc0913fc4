// Turning a scanned frame into a packed DIB: the frame's parameters as the device gave them and
// the bytes actually read, to a header, a colour table and rows bottom-up. Nothing here trusts
// the parameters beyond the data: the rows come from whole lines read, and a line never gives
// more pixels than its length holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sanesource {

enum class FrameKind { Gray, Rgb };

// A frame as the device describes it; lines below 0 means not known before the end.
struct FrameParameters {
    FrameKind kind = FrameKind::Gray;
    int depth = 8; // bits per sample: 1 (lineart, 1 = black), 8 or 16 (native byte order)
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = -1;
};

// The DIB a frame makes: its sizes and where its parts lie.
struct DibLayout {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0; // 1, 8 or 24
    uint32_t colours = 0; // entries in the colour table
    uint32_t stride = 0; // bytes of a DIB row
    size_t bitsOffset = 0; // header and colour table
    size_t size = 0; // the whole packed DIB
};

// Pictures larger than this in bytes are refused, as no native transfer could carry them.
constexpr size_t kMaxDibSize = 0x7FFFFFFF;

// The layout of the DIB for a frame of which `bytesRead` bytes arrived, or nothing when the
// parameters describe no picture (an unknown depth, no pixel in a line, no whole line read, a
// DIB past kMaxDibSize).
std::optional<DibLayout> PlanDib(const FrameParameters& frame, size_t bytesRead);

// Writes the DIB of `layout` into `out`: 16-bit samples keep their high byte, RGB becomes BGR,
// and the resolution goes into the header. False, with nothing written, unless `layout` is what
// PlanDib gives for the frame and data.size() and `out` holds layout.size bytes.
bool WriteDib(const DibLayout& layout, const FrameParameters& frame, std::span<const uint8_t> data,
    double dotsPerInch, std::span<uint8_t> out);

// A frame made into its DIB as its bytes come, for devices that say how many lines they send:
// each whole line goes straight to its row of a DIB planned for every promised line, so that no
// copy of the frame is kept. Finish() leaves in `out` what PlanDib and WriteDib make of the
// same bytes.
class LineByLineDib {
public:
    // The DIB of every promised line; nothing when the lines are not known or that frame makes
    // no DIB (it is then read whole).
    static std::optional<DibLayout> Plan(const FrameParameters& frame);

    // `planned` is what Plan() gave for `frame`, and `out` holds planned.size bytes.
    LineByLineDib(const FrameParameters& frame, const DibLayout& planned, std::span<uint8_t> out);

    // The frame's next bytes, a read's worth.
    void Take(std::span<const uint8_t> bytes);
    // Writes the header and colour table, and moves the rows of a frame that ended short down
    // to the lines that came; the DIB's layout then (its size at most the planned one), or
    // nothing when no whole line came.
    std::optional<DibLayout> Finish(double dotsPerInch);

private:
    void TakeLine(const uint8_t* line);

    FrameParameters m_frame;
    DibLayout m_planned;
    std::span<uint8_t> m_out;
    std::vector<uint8_t> m_partial; // the start of a line that the next read ends
    int32_t m_lines = 0; // whole lines written
};

} // namespace sanesource
