// Feeds the SANE source's frame conversion parameters that may disagree with the data: the
// frame's kind, depth, line length, pixels per line and lines from the back of the input, the
// bytes read from the front. A planned DIB is written into a buffer of exactly its size, and
// its header is checked against the plan; the same bytes taken line by line, in reads of a size
// the input chooses, must give the same DIB.
#include <FuzzInput.h>

#include <FrameDib.h>

#include <win32/GdiTypes.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace {

// Larger pictures only time their allocation.
constexpr size_t kMaxFuzzDib = size_t { 1 } << 24;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The frame taken line by line gives what the whole frame gave (`whole` and its bytes).
void CheckLineByLine(const sanesource::FrameParameters& frame, std::span<const uint8_t> bytes, double dpi,
    const std::optional<sanesource::DibLayout>& whole, const std::vector<uint8_t>& wholeBytes)
{
    const std::optional<sanesource::DibLayout> planned = sanesource::LineByLineDib::Plan(frame);
    if (!planned || planned->size > kMaxFuzzDib)
        return;
    std::vector<uint8_t> out(planned->size);
    sanesource::LineByLineDib lines(frame, *planned, out);
    const size_t chunk = 1 + bytes.size() % 61;
    for (size_t at = 0; at < bytes.size(); at += chunk)
        lines.Take(bytes.subspan(at, std::min(chunk, bytes.size() - at)));
    const std::optional<sanesource::DibLayout> layout = lines.Finish(dpi);
    Check(layout.has_value() == whole.has_value());
    if (!layout)
        return;
    Check(layout->size == whole->size && layout->size <= planned->size);
    Check(std::equal(wholeBytes.begin(), wholeBytes.end(), out.begin()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    sanesource::FrameParameters frame;
    frame.kind = input.TakeByte() & 1 ? sanesource::FrameKind::Rgb : sanesource::FrameKind::Gray;
    frame.depth = static_cast<int8_t>(input.TakeByte());
    frame.bytesPerLine = static_cast<int32_t>(input.TakeU32());
    frame.pixelsPerLine = static_cast<int32_t>(input.TakeU32());
    frame.lines = static_cast<int32_t>(input.TakeU32());
    const double dpi = static_cast<double>(static_cast<int16_t>(input.TakeU32()));
    const std::span<const uint8_t> bytes = input.Rest();

    const std::optional<sanesource::DibLayout> layout = sanesource::PlanDib(frame, bytes.size());
    std::vector<uint8_t> out;
    if (layout && layout->size <= kMaxFuzzDib) {
        Check(layout->width > 0 && layout->height > 0);
        Check(static_cast<size_t>(layout->height) * static_cast<size_t>(frame.bytesPerLine) <= bytes.size());
        out.resize(layout->size);
        Check(sanesource::WriteDib(*layout, frame, bytes, dpi, out));
        BITMAPINFOHEADER header;
        std::memcpy(&header, out.data(), sizeof header);
        Check(header.biWidth == layout->width && header.biHeight == layout->height);
        Check(header.biBitCount == layout->bitCount);
        Check(layout->bitsOffset + header.biSizeImage == layout->size);
    }
    CheckLineByLine(frame, bytes, dpi, layout, out);
    return 0;
}
