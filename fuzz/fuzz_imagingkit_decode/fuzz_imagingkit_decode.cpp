// Reads pictures through every codec of the imaging kit from a global block, as the memory
// sources are read: what a codec accepts is written by every codec with each of its options and
// must read back, to the same colours where the format is lossless.
#include "KitPictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file image in a block of exactly its size, as a memory source is.
    const kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
    const kernel::GlobalLockGuard lock(block.Get());
    if (!lock)
        return 0;
    std::memcpy(lock.Get(), data, size);
    const std::span<const std::byte> file(static_cast<const std::byte*>(lock.Get()), GlobalSize(block.Get()));
    for (const imagingkit::ImageCodec* codec : imagingkit::ImageCodecs()) {
        imagingkit::ImageDescriptor image;
        const int code = kitfuzz::DecodeBytes(*codec, file, image);
        if (code == imagingkit::kOk)
            kitfuzz::WriteAndReadBack(image);
        imagingkit::FreeImage(&image);
    }
    HGLOBAL dib = nullptr;
    if (imagingkit::DecodePicture(file, &dib) == imagingkit::kOk)
        GlobalFree(dib);
    return 0;
}
