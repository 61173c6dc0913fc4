// Reads pictures through every codec of the imaging kit from a global block, as the memory
// sources are read: what a codec accepts is written by every codec with each of its options and
// must read back, to the same colours where the format is lossless.
#include <imagingkit/ImageCodec.h>
#include <imagingkit/ImageFiles.h>

#include <pravane/kernel/Guards.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace imagingkit;

// Pictures past this only time allocations; the limits have tests of their own.
constexpr uint64_t kMaxPixels = 1 << 18;

std::vector<uint32_t> Colors(const ImageDescriptor& image)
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

int Decode(const ImageCodec& codec, std::span<const std::byte> file, ImageDescriptor& image)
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

void WriteAndReadBack(const ImageDescriptor& image)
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
            if (Decode(*codec, file, again) != kOk || (codec->Lossless() && Colors(again) != colors))
                __builtin_trap();
            FreeImage(&again);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file image in a block of exactly its size, as a memory source is.
    const kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
    const kernel::GlobalLockGuard lock(block.Get());
    if (!lock)
        return 0;
    std::memcpy(lock.Get(), data, size);
    const std::span<const std::byte> file(static_cast<const std::byte*>(lock.Get()), GlobalSize(block.Get()));
    for (const ImageCodec* codec : ImageCodecs()) {
        ImageDescriptor image;
        const int code = Decode(*codec, file, image);
        if (code == kOk)
            WriteAndReadBack(image);
        FreeImage(&image);
    }
    HGLOBAL dib = nullptr;
    if (DecodePicture(file, &dib) == kOk)
        GlobalFree(dib);
    return 0;
}
