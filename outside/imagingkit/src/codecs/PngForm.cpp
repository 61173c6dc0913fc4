// The form is chosen from the colours the pixels use, not from the image's depth or table: a
// black-and-white result of a filter on an 8-bit picture goes out at 1 bit, a 24-bit picture of
// few colours with a palette of them, and every pixel keeps its colour exactly.
#include "codecs/PngForm.h"

#include <algorithm>
#include <array>
#include <memory>

namespace imagingkit::pngform {

namespace {

constexpr size_t kMostEntries = 256;

uint32_t ColourOf(const RGBQUAD& quad)
{
    return uint32_t { quad.rgbRed } << 16 | uint32_t { quad.rgbGreen } << 8 | quad.rgbBlue;
}

// The distinct colours met, numbered in the order first met; it holds at most 256.
class ColourSet {
public:
    // The colour's number, a new one for a new colour; -1 when that would be a 257th.
    int Number(uint32_t colour)
    {
        for (size_t at = (colour * 0x9E3779B1u) >> 22;; at = (at + 1) % kSlots) {
            Slot& slot = m_slots[at];
            if (slot.colour == colour)
                return slot.number;
            if (slot.colour == kEmpty) {
                if (m_colours.size() == kMostEntries)
                    return -1;
                slot = { colour, static_cast<int>(m_colours.size()) };
                m_colours.push_back(colour);
                return slot.number;
            }
        }
    }

    const std::vector<uint32_t>& Colours() const { return m_colours; }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFF; // no 0x00RRGGBB colour
    static constexpr size_t kSlots = 1024; // a power of two, four times the most colours
    struct Slot {
        uint32_t colour = kEmpty;
        int number = 0;
    };
    std::array<Slot, kSlots> m_slots {};
    std::vector<uint32_t> m_colours;
};

int BitsFor(size_t entries)
{
    for (int bits : { 1, 2, 4 }) {
        if (entries <= size_t { 1 } << bits)
            return bits;
    }
    return 8;
}

// The fewest bits of a gray sample that hold every colour exactly; 0 when one is not a gray.
int GrayBits(const std::vector<uint32_t>& colours)
{
    int bits = 1;
    for (uint32_t colour : colours) {
        const uint32_t level = colour & 0xFF;
        if (colour >> 16 != level || (colour >> 8 & 0xFF) != level)
            return 0;
        while (level % (255 / ((1u << bits) - 1)) != 0)
            bits *= 2;
    }
    return bits;
}

// The form of the numbered colours, and each number's value in it.
PngPixels FormOf(const std::vector<uint32_t>& colours, std::array<uint8_t, kMostEntries>& values)
{
    PngPixels form;
    const int paletteBits = BitsFor(colours.size());
    const int grayBits = GrayBits(colours);
    if (grayBits && grayBits <= paletteBits) { // no larger, and no table to store
        form.samples = Samples::Gray;
        form.bits = grayBits;
        const uint32_t step = 255 / ((1u << grayBits) - 1);
        for (size_t i = 0; i < colours.size(); ++i)
            values[i] = static_cast<uint8_t>((colours[i] & 0xFF) / step);
    } else {
        form.samples = Samples::Palette;
        form.bits = paletteBits;
        form.palette = colours;
        for (size_t i = 0; i < colours.size(); ++i)
            values[i] = static_cast<uint8_t>(i);
    }
    return form;
}

// Packs rows of the form's values into its depth. `rowValues(y, values)` writes row y's values,
// a byte a pixel, into `values`; at 8 bits that is the packed row itself.
template <typename RowValues>
void PackRows(PngPixels& form, const ImageShape& shape, RowValues rowValues)
{
    const auto bits = static_cast<size_t>(form.bits);
    const auto width = static_cast<size_t>(shape.width);
    form.stride = (width * bits + 7) / 8;
    form.rows.assign(form.stride * static_cast<size_t>(shape.height), 0);
    std::vector<uint8_t> values(bits == 8 ? 0 : width);
    for (LONG y = 0; y < shape.height; ++y) {
        uint8_t* row = form.rows.data() + form.stride * static_cast<size_t>(y);
        if (bits == 8) {
            rowValues(y, row);
            continue;
        }
        rowValues(y, values.data());
        const size_t perByte = 8 / bits;
        for (size_t x = 0; x < width; x += perByte) {
            const size_t count = std::min(perByte, width - x);
            uint8_t packed = 0;
            for (size_t i = 0; i < count; ++i)
                packed |= static_cast<uint8_t>(values[x + i] << (8 - bits * (i + 1)));
            row[x / perByte] = packed;
        }
    }
}

PngPixels IndexedForm(const ImageDescriptor& image, const ImageShape& shape)
{
    std::array<bool, kMostEntries> used {};
    for (LONG y = 0; y < shape.height; ++y) {
        const BYTE* row = RowOf(image, shape, y);
        if (shape.bits == 8) {
            for (const BYTE* index = row; index != row + shape.width; ++index)
                used[*index] = true;
        } else {
            for (LONG x = 0; x < shape.width; ++x)
                used[IndexAt(row, x, shape.bits)] = true;
        }
    }
    // Indices of one colour share its number; a table's unused entries are left out. Entries
    // past the colour count are black, and a view's table may end there.
    const size_t table = TableEntries(shape.bits);
    const size_t meaningful = !image.palette ? 0
        : image.colorCount > 0               ? std::min(static_cast<size_t>(image.colorCount), table)
                                             : table;
    ColourSet colours;
    std::array<uint8_t, kMostEntries> numberOfIndex {};
    for (size_t index = 0; index < table; ++index) {
        if (used[index]) {
            const uint32_t colour = index < meaningful ? ColourOf(image.palette[index]) : 0;
            numberOfIndex[index] = static_cast<uint8_t>(colours.Number(colour));
        }
    }
    std::array<uint8_t, kMostEntries> values {};
    PngPixels form = FormOf(colours.Colours(), values);
    std::array<uint8_t, kMostEntries> valueOfIndex {};
    for (size_t index = 0; index < table; ++index)
        valueOfIndex[index] = values[numberOfIndex[index]];
    PackRows(form, shape, [&](LONG y, uint8_t* out) {
        const BYTE* row = RowOf(image, shape, y);
        if (shape.bits == 8) {
            for (const BYTE* index = row; index != row + shape.width; ++index)
                *out++ = valueOfIndex[*index];
        } else {
            for (LONG x = 0; x < shape.width; ++x)
                *out++ = valueOfIndex[IndexAt(row, x, shape.bits)];
        }
    });
    return form;
}

PngPixels TrueColourForm(const ImageDescriptor& image, const ImageShape& shape)
{
    // Each pixel's colour number, kept while there are at most 256; most photographs pass that
    // within their first rows. Left uninitialised: every byte is written before it is read.
    const size_t pixels = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
    const std::unique_ptr<uint8_t[]> numbers(new uint8_t[pixels]);
    ColourSet colours;
    uint8_t* number = numbers.get();
    for (LONG y = 0; y < shape.height; ++y) {
        const BYTE* pixel = RowOf(image, shape, y);
        uint32_t last = 0xFFFFFFFF;
        int lastNumber = 0;
        for (LONG x = 0; x < shape.width; ++x, pixel += 3) {
            const uint32_t colour = uint32_t { pixel[2] } << 16 | uint32_t { pixel[1] } << 8 | pixel[0];
            if (colour != last) {
                lastNumber = colours.Number(colour);
                if (lastNumber < 0)
                    return {};
                last = colour;
            }
            *number++ = static_cast<uint8_t>(lastNumber);
        }
    }
    std::array<uint8_t, kMostEntries> values {};
    PngPixels form = FormOf(colours.Colours(), values);
    PackRows(form, shape, [&](LONG y, uint8_t* out) {
        const uint8_t* from = numbers.get() + static_cast<size_t>(y) * static_cast<size_t>(shape.width);
        for (const uint8_t* n = from; n != from + shape.width; ++n)
            *out++ = values[*n];
    });
    return form;
}

} // namespace

PngPixels SmallestForm(const ImageDescriptor& image, const ImageShape& shape)
{
    return shape.bits <= 8 ? IndexedForm(image, shape) : TrueColourForm(image, shape);
}

} // namespace imagingkit::pngform
