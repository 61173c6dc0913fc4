// What the imaging kit's fuzz targets share: a picture decoded from a global block of exactly
// the input's size, as memory sources are read, then written by every codec with each of its
// options and read back, to the same colours where the format is lossless.
#pragma once

#include <imagingkit/ImageCodec.h>
#include <imagingkit/ImageFiles.h>

#include <pravane/kernel/Guards.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace kitfuzz {

using namespace imagingkit;

// Pictures past this only time allocations; the limits have tests of their own.
constexpr uint64_t kMaxPixels = 1 << 18;

inline std::vector<uint32_t> Colors(const ImageDescriptor& image)
{
    const BITMAPINFOHEADER& header = *image.header;
    const size_t stride = RowBytes(header.biWidth, header.biBitCount);
    std::vector<uint32_t> colors;
    for (LONG y = 0; y < header.biHeight; ++y) {
        const BYTE* row = image.pixels + stride * static_cast<size_t>(y);
        for (LONG x = 0; x < header.biWidth; ++x) {
            RGBQUAD q {};
            switch (header.biBitCount) {
            case 1:
                q = image.palette[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                q = image.palette[x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4];
                break;
            case 8:
                q = image.palette[row[x]];
                break;
            default:
                q = RGBQUAD { row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 0 };
            }
            colors.push_back(uint32_t { q.rgbRed } << 16 | uint32_t { q.rgbGreen } << 8 | q.rgbBlue);
        }
    }
    return colors;
}

// The codec's byte decoder, as the kit's roles use it.
inline int DecodeBytes(const ImageCodec& codec, std::span<const std::byte> file, ImageDescriptor& image)
{
    ImageInformation info;
    if (const int code = codec.ReadInformation(file, info))
        return code;
    if (static_cast<uint64_t>(info.width) * static_cast<uint64_t>(info.height) > kMaxPixels)
        return kNoMemory;
    if (const int code = AllocateImage(&image, info.width, info.height, info.bitsPerPixel))
        return code;
    return codec.Decode(file, image);
}

// The format's memory form: the information and the load from the start of the block.
inline int DecodeMemory(ImageFormat format, const void* block, ImageDescriptor& image)
{
    const ImageSource source = ImageSource::Memory(block);
    ImageInformation info;
    if (const int code = ReadImageInformation(format, source, &info))
        return code;
    if (static_cast<uint64_t>(info.width) * static_cast<uint64_t>(info.height) > kMaxPixels)
        return kNoMemory;
    if (const int code = AllocateImage(&image, info.width, info.height, info.bitsPerPixel))
        return code;
    return ReadImage(format, source, &image);
}

inline void WriteAndReadBack(const ImageDescriptor& image)
{
    const std::vector<uint32_t> colors = Colors(image);
    for (const ImageCodec* codec : ImageCodecs()) {
        for (int options : { 0, 1, 10 }) {
            std::vector<std::byte> file;
            const int written = codec->Encode(image, options, 0, file);
            if (written == kBitsNotSupported) // a depth the format does not hold (GIF at 24 bits)
                continue;
            if (written != kOk)
                __builtin_trap();
            ImageDescriptor again;
            if (DecodeBytes(*codec, file, again) != kOk || (codec->Lossless() && Colors(again) != colors))
                __builtin_trap();
            FreeImage(&again);
        }
    }
}

// The input in a block of exactly its size, decoded as `format` (through its memory form when
// it has one, else through its byte decoder), and what is accepted written and read back.
inline int FuzzOneFormat(ImageFormat format, bool memoryForm, const uint8_t* data, size_t size)
{
    const kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
    const kernel::GlobalLockGuard lock(block.Get());
    if (!lock)
        return 0;
    std::memcpy(lock.Get(), data, size);
    ImageDescriptor image;
    const std::span<const std::byte> file(static_cast<const std::byte*>(lock.Get()), GlobalSize(block.Get()));
    const int code
        = memoryForm ? DecodeMemory(format, lock.Get(), image) : DecodeBytes(CodecFor(format), file, image);
    if (code == kOk)
        WriteAndReadBack(image);
    FreeImage(&image);
    return 0;
}

} // namespace kitfuzz
