// Pictures as samples, and results handed to the target.
#include "Samples.h"

#include <cstring>

namespace imagingkit::filters {

namespace {

// The colour of table entry `index`, black past the table the descriptor gives.
RGBQUAD TableColor(const ImageDescriptor& image, int bits, BYTE index)
{
    // A colour count of 0 stands for the full table of the depth. With a count of 16, index 20 is
    // black and nothing past the table is read.
    const size_t entries = image.colorCount > 0 ? static_cast<size_t>(image.colorCount) : TableEntries(bits);
    if (!image.palette || index >= entries)
        return RGBQUAD {};
    return image.palette[index];
}

} // namespace

bool IsGrayRamp(const ImageDescriptor& image)
{
    // The count must be exactly 256. A picture that leaves it 0 is read through its table as three
    // channels, even if that table is a ramp.
    if (!image.header || image.header->biBitCount != 8 || !image.palette || image.colorCount != 256)
        return false;
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = image.palette[i];
        if (c.rgbBlue != i || c.rgbGreen != i || c.rgbRed != i)
            return false;
    }
    return true;
}

Samples SamplesOf(const ImageDescriptor& image, const ImageShape& shape)
{
    // This choice sets the depth of a filter's result: one channel ends as 8 bits, three as 24.
    // Indexed colour pictures go to 24 because mixed samples may match no table entry.
    return SamplesOf(image, shape, IsGrayRamp(image) ? 1 : 3);
}

Samples SamplesOf(const ImageDescriptor& image, const ImageShape& shape, int channels)
{
    Samples samples { shape.width, shape.height, channels, {} };
    samples.values.resize(samples.RowLength() * static_cast<size_t>(shape.height));
    const bool levels = IsGrayRamp(image);
    for (LONG y = 0; y < shape.height; ++y) {
        const BYTE* row = RowOf(image, shape, y);
        BYTE* out = samples.Row(y);
        if (shape.bits == 24) {
            if (channels == 3) {
                // Copies only the row's samples, without any padding after them; pixels are
                // already in blue, green, red order.
                std::memcpy(out, row, samples.RowLength());
                continue;
            }
            for (LONG x = 0; x < shape.width; ++x, row += 3)
                out[x] = static_cast<BYTE>((row[0] * 114 + row[1] * 587 + row[2] * 299 + 500) / 1000);
            continue;
        }
        for (LONG x = 0; x < shape.width; ++x) {
            const BYTE index = IndexAt(row, x, shape.bits);
            if (levels) {
                // In a gray ramp the index is the level, so the table is not consulted and the
                // level fills one or three channels alike.
                std::memset(out + static_cast<size_t>(x) * channels, index, static_cast<size_t>(channels));
                continue;
            }
            const RGBQUAD c = TableColor(image, shape.bits, index);
            if (channels == 1) {
                out[x]
                    = static_cast<BYTE>((c.rgbBlue * 114 + c.rgbGreen * 587 + c.rgbRed * 299 + 500) / 1000);
            } else {
                out[3 * x] = c.rgbBlue;
                out[3 * x + 1] = c.rgbGreen;
                out[3 * x + 2] = c.rgbRed;
            }
        }
    }
    return samples;
}

int ImageOfSamples(const Samples& samples, OwnedImage& result)
{
    // Any channel count but 1 gets 24 bits, so it has to be 3 for the row lengths to agree.
    if (const int code
        = NewImage(result.image, samples.width, samples.height, samples.channels == 1 ? 8 : 24))
        return code;
    const ImageShape shape = ShapeOf(result.image);
    for (LONG y = 0; y < samples.height; ++y)
        std::memcpy(RowOf(result.image, shape, y), samples.Row(y), samples.RowLength());
    return kOk;
}

int GiveToTarget(OwnedImage& result, ImageDescriptor* target)
{
    // The target must hold a valid descriptor, empty or not, as its old image is freed before
    // being overwritten.
    FreeImage(target);
    *target = result.image;
    // Emptied so that the destructor of `result` does not free the image the target now holds.
    result.image = ImageDescriptor {};
    return kOk;
}

int GiveSamples(const Samples& samples, ImageDescriptor* target)
{
    OwnedImage result;
    // On failure the target keeps what it held, and `result` frees whatever was made.
    if (const int code = ImageOfSamples(samples, result))
        return code;
    return GiveToTarget(result, target);
}

int CheckSource(const ImageDescriptor* source, ImageShape& shape)
{
    if (!source)
        return kBadImageBuffer;
    shape = ShapeOf(*source);
    // A width of 0 is how an unusable descriptor shows in its shape, so callers that pass this
    // check have pixels to read.
    if (!shape.width)
        return kBadImageBuffer;
    if (shape.bits != 1 && shape.bits != 4 && shape.bits != 8 && shape.bits != 24)
        return kBitsNotSupported;
    return kOk;
}

ChannelHistograms HistogramsOf(const ImageDescriptor& image, const ImageShape& shape)
{
    ChannelHistograms histograms {};
    if (shape.bits == 24) {
        for (LONG y = 0; y < shape.height; ++y) {
            const BYTE* pixel = RowOf(image, shape, y);
            for (LONG x = 0; x < shape.width; ++x, pixel += 3) {
                for (int channel = 0; channel < 3; ++channel)
                    ++histograms[channel][pixel[channel]];
            }
        }
        return histograms;
    }
    // Counts indices first and looks each used one up once. Entries of the same colour add up: 10
    // pixels at one red entry and 5 at another count 15 at that red level.
    std::array<uint64_t, 256> indices {};
    for (LONG y = 0; y < shape.height; ++y) {
        const BYTE* row = RowOf(image, shape, y);
        for (LONG x = 0; x < shape.width; ++x)
            ++indices[IndexAt(row, x, shape.bits)];
    }
    for (int i = 0; i < 256; ++i) {
        // Unused entries add nothing, so a bright colour that no pixel shows cannot sway the
        // histogram filters.
        if (!indices[i])
            continue;
        const RGBQUAD c = TableColor(image, shape.bits, static_cast<BYTE>(i));
        histograms[0][c.rgbBlue] += indices[i];
        histograms[1][c.rgbGreen] += indices[i];
        histograms[2][c.rgbRed] += indices[i];
    }
    return histograms;
}

} // namespace imagingkit::filters
