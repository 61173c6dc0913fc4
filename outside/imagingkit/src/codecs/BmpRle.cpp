// Run-length encoding of bitmap rows: repeats as encoded runs, stretches of three or more
// differing pixels as absolute runs, shorter ones as runs of one.
#include "codecs/BmpRle.h"

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace bmprle {

namespace {

constexpr size_t kLongestRun = 255;

class RleWriter {
public:
    explicit RleWriter(bool four)
        : m_four(four)
    {
    }

    void Run(size_t count, BYTE index)
    {
        Put(static_cast<BYTE>(count));
        Put(m_four ? static_cast<BYTE>(index << 4 | index) : index);
    }
    void Absolute(const BYTE* indices, size_t count)
    {
        Put(0);
        Put(static_cast<BYTE>(count));
        size_t bytes = 0;
        if (m_four) {
            for (size_t i = 0; i < count; i += 2, ++bytes)
                Put(static_cast<BYTE>(indices[i] << 4 | (i + 1 < count ? indices[i + 1] : 0)));
        } else {
            for (size_t i = 0; i < count; ++i, ++bytes)
                Put(indices[i]);
        }
        if (bytes & 1) // absolute runs end on a 16-bit boundary
            Put(0);
    }
    void Mark(BYTE escape)
    {
        Put(0);
        Put(escape);
    }
    std::vector<std::byte> Take() { return std::move(m_bytes); }

private:
    void Put(BYTE value) { m_bytes.push_back(std::byte(value)); }

    bool m_four;
    std::vector<std::byte> m_bytes;
};

void EncodeRow(const std::vector<BYTE>& row, RleWriter& out)
{
    const size_t width = row.size();
    size_t i = 0;
    while (i < width) {
        size_t run = 1;
        while (i + run < width && run < kLongestRun && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            out.Run(run, row[i]);
            i += run;
            continue;
        }
        // Differing pixels up to where a repeat begins.
        size_t end = i + 1;
        while (end < width && end - i < kLongestRun && !(end + 1 < width && row[end + 1] == row[end]))
            ++end;
        if (end - i >= 3) {
            out.Absolute(row.data() + i, end - i);
        } else {
            for (size_t k = i; k < end; ++k)
                out.Run(1, row[k]);
        }
        i = end;
    }
}

} // namespace

} // namespace bmprle

std::vector<std::byte> EncodeRle(const ImageDescriptor& image)
{
    const ImageShape shape = ShapeOf(image);
    bmprle::RleWriter out(shape.bits == 4);
    std::vector<BYTE> row(static_cast<size_t>(shape.width));
    for (LONG y = shape.height - 1; y >= 0; --y) {
        const BYTE* stored = RowOf(image, shape, y);
        for (LONG x = 0; x < shape.width; ++x)
            row[static_cast<size_t>(x)] = IndexAt(stored, x, shape.bits);
        bmprle::EncodeRow(row, out);
        out.Mark(y == 0 ? 1 : 0); // end of picture after the top row, else end of line
    }
    return out.Take();
}

} // namespace imagingkit
