// What the kit's tests share: packed DIBs in global blocks from bytes, kit images filled with a
// pattern of every depth, and pixels read back as colours.
#pragma once

#include <imagingkit/ImagingKit.h>

#include <pravane/kernel/Guards.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kittest {

using Bytes = std::vector<std::byte>;

inline void Put(Bytes& out, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(std::byte(value >> 8 * i));
}

// A 40-byte header, then `table` (0x00RRGGBB each), then `pixels` as given.
inline Bytes PackedDib(LONG width, LONG height, WORD bits, DWORD compression,
    const std::vector<uint32_t>& table, const Bytes& pixels, DWORD clrUsed = 0)
{
    Bytes out;
    Put(out, 40, 4);
    Put(out, static_cast<uint32_t>(width), 4);
    Put(out, static_cast<uint32_t>(height), 4);
    Put(out, 1, 2);
    Put(out, bits, 2);
    Put(out, compression, 4);
    Put(out, static_cast<uint32_t>(pixels.size()), 4);
    Put(out, 0, 8);
    Put(out, clrUsed, 4);
    Put(out, 0, 4);
    for (uint32_t color : table)
        Put(out, color, 4);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A movable block holding the bytes, locked by nobody.
inline kernel::GlobalMemory Block(const Bytes& bytes)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    const kernel::GlobalLockGuard lock(block.Get());
    std::memcpy(lock.Get(), bytes.data(), bytes.size());
    return block;
}

// The colour of pixel (x, y from the top) as 0x00RRGGBB.
inline uint32_t ColorAt(const imagingkit::ImageDescriptor& image, LONG x, LONG y)
{
    const BITMAPINFOHEADER& header = *image.header;
    const size_t stride = imagingkit::RowBytes(header.biWidth, header.biBitCount);
    const BYTE* row = image.pixels + stride * static_cast<size_t>(header.biHeight - 1 - y);
    auto quad = [](const RGBQUAD& q) {
        return uint32_t { q.rgbRed } << 16 | uint32_t { q.rgbGreen } << 8 | q.rgbBlue;
    };
    switch (header.biBitCount) {
    case 1:
        return quad(image.palette[(row[x / 8] >> (7 - x % 8)) & 1]);
    case 4:
        return quad(image.palette[x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4]);
    case 8:
        return quad(image.palette[row[x]]);
    default:
        return uint32_t { row[x * 3 + 2] } << 16 | uint32_t { row[x * 3 + 1] } << 8 | row[x * 3];
    }
}

// Every pixel's colour, top row first.
inline std::vector<uint32_t> Colors(const imagingkit::ImageDescriptor& image)
{
    std::vector<uint32_t> colors;
    for (LONG y = 0; y < image.header->biHeight; ++y) {
        for (LONG x = 0; x < image.header->biWidth; ++x)
            colors.push_back(ColorAt(image, x, y));
    }
    return colors;
}

// The mean difference of every channel of every pixel, in levels; -1 for pictures of other sizes.
inline double MeanError(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift : { 0, 8, 16 })
            sum += std::abs(static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF));
    }
    return sum / (3.0 * static_cast<double>(a.size()));
}

// Fills an empty `target` with a copy of `source` (its size, depth, pixels and palette), for
// roles that write a target of the source's size.
inline int CopyInto(const imagingkit::ImageDescriptor* source, imagingkit::ImageDescriptor* target)
{
    const BITMAPINFOHEADER& header = *source->header;
    if (const int code
        = imagingkit::AllocateImage(target, header.biWidth, header.biHeight, header.biBitCount))
        return code;
    return imagingkit::CopyImagePixels(source, target);
}

// A kit image with a pattern of every index of its table (runs and changes alike), or of
// colours at 24 bits, and a palette of distinct colours.
inline imagingkit::ImageDescriptor Pattern(LONG width, LONG height, int bits)
{
    imagingkit::ImageDescriptor image;
    if (imagingkit::AllocateImage(&image, width, height, bits) != 0)
        return image;
    const size_t stride = imagingkit::RowBytes(width, bits);
    const int entries = bits <= 8 ? 1 << bits : 0;
    for (int i = 0; i < entries; ++i)
        image.palette[i]
            = RGBQUAD { static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 11), 0 };
    for (LONG y = 0; y < height; ++y) {
        BYTE* row = image.pixels + stride * static_cast<size_t>(height - 1 - y);
        for (LONG x = 0; x < width; ++x) {
            // Runs on the left half, a change at every pixel on the right.
            const uint32_t value
                = x < width / 2 ? static_cast<uint32_t>(y) : static_cast<uint32_t>(x * 7 + y * 3);
            if (bits == 24) {
                row[x * 3] = static_cast<BYTE>(value * 5);
                row[x * 3 + 1] = static_cast<BYTE>(value * 3 + y);
                row[x * 3 + 2] = static_cast<BYTE>(x * 9);
            } else if (bits == 8) {
                row[x] = static_cast<BYTE>(value);
            } else if (bits == 4) {
                row[x / 2] = static_cast<BYTE>(
                    x % 2 ? (row[x / 2] & 0xF0) | (value & 15) : (row[x / 2] & 15) | (value & 15) << 4);
            } else if (value & 1) {
                row[x / 8] = static_cast<BYTE>(row[x / 8] | 0x80 >> (x % 8));
            }
        }
    }
    return image;
}

// Sets pixel (x, y from the top) of a 24-bit kit image to 0x00RRGGBB.
inline void PutColor(imagingkit::ImageDescriptor& image, LONG x, LONG y, uint32_t color)
{
    const BITMAPINFOHEADER& header = *image.header;
    BYTE* row = image.pixels
        + imagingkit::RowBytes(header.biWidth, 24) * static_cast<size_t>(header.biHeight - 1 - y);
    row[x * 3] = static_cast<BYTE>(color);
    row[x * 3 + 1] = static_cast<BYTE>(color >> 8);
    row[x * 3 + 2] = static_cast<BYTE>(color >> 16);
}

// A smooth 24-bit picture with a little noise, like a photograph; empty when it cannot be made.
inline imagingkit::ImageDescriptor Photo(LONG width, LONG height)
{
    imagingkit::ImageDescriptor image;
    if (imagingkit::AllocateImage(&image, width, height, 24) != 0)
        return image;
    uint32_t noise = 12345;
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            noise = noise * 1103515245 + 12345;
            const int jitter = static_cast<int>(noise >> 28) - 8;
            auto level = [&](double v) {
                return static_cast<uint32_t>(std::clamp(static_cast<int>(v) + jitter, 0, 255));
            };
            PutColor(image, x, y,
                level(255.0 * x / width) << 16 | level(128 + 120 * std::sin(y * 0.2)) << 8
                    | level(255.0 * (x + y) / (width + height)));
        }
    }
    return image;
}

// Frees the kit image at the end of the scope.
class KitImage {
public:
    explicit KitImage(imagingkit::ImageDescriptor image = {})
        : m_image(image)
    {
    }
    KitImage(const KitImage&) = delete;
    KitImage& operator=(const KitImage&) = delete;
    ~KitImage() { imagingkit::FreeImage(&m_image); }
    imagingkit::ImageDescriptor* operator->() { return &m_image; }
    imagingkit::ImageDescriptor& operator*() { return m_image; }

private:
    imagingkit::ImageDescriptor m_image;
};

} // namespace kittest
