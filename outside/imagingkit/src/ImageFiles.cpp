// The kit's format roles over the codec table: sources read whole and bounded, targets written
// whole.
#include <imagingkit/ImageFiles.h>

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Guards.h>
#include <pravane/kernel/Paths.h>

#include <cstring>
#include <fstream>

namespace imagingkit {

namespace {

// Files past this are not pictures the kit can hold anyway.
constexpr uint64_t kMaxFileBytes = uint64_t { 1 } << 30;

// The source's bytes: a memory source within its block, a file read into `storage`. A global
// block rather than a vector: a picture-sized block comes zeroed from the system's pages, with
// no pass over it before the read fills it. The block stays locked until it is freed.
int ReadSource(const ImageCodec& codec, ImageSource source, kernel::GlobalMemory& storage,
    std::span<const std::byte>& bytes)
{
    if (!source.fileName) {
        if (!codec.MemoryForms() || !source.memory)
            return kNotSupported;
        const HGLOBAL block = GlobalHandle(source.memory);
        if (!block)
            return kNotSupported;
        bytes = { static_cast<const std::byte*>(source.memory), GlobalSize(block) };
        return kOk;
    }
    std::ifstream in(kernel::ResolvePath(source.fileName), std::ios::binary | std::ios::ate);
    if (!in)
        return kCannotOpenFile;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes)
        return kCannotOpenFile;
    storage = kernel::GlobalMemory(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size)));
    auto* data = storage ? static_cast<char*>(GlobalLock(storage.Get())) : nullptr;
    if (!data)
        return kNoMemory;
    in.seekg(0);
    if (!in.read(data, size))
        return kCannotOpenFile;
    bytes = { reinterpret_cast<const std::byte*>(data), static_cast<size_t>(size) };
    return kOk;
}

int WriteTarget(const ImageCodec& codec, ImageTarget target, std::span<const std::byte> file)
{
    if (!target.fileName) {
        if (!codec.MemoryForms() || !target.memory)
            return kNotSupported;
        kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, file.size()));
        if (!block)
            return kNoMemory;
        // The caller reads the file through the address and frees the block, still locked.
        auto* start = static_cast<BYTE*>(GlobalLock(block.Get()));
        if (!start)
            return kCannotLock;
        std::memcpy(start, file.data(), file.size());
        block.Detach();
        *target.memory = start;
        return kOk;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    return kernel::ReplaceFileContents(target.fileName, bytes) ? kOk : kCannotCreateFile;
}

} // namespace

int ReadImageInformation(ImageFormat format, ImageSource source, ImageInformation* info)
{
    return kernel::ExportBoundary(static_cast<int>(kNoMemory), [&]() -> int {
        if (!info)
            return kOutOfRange;
        const ImageCodec& codec = CodecFor(format);
        kernel::GlobalMemory storage;
        std::span<const std::byte> bytes;
        if (const int code = ReadSource(codec, source, storage, bytes))
            return code;
        return codec.ReadInformation(bytes, *info);
    });
}

int ReadImage(ImageFormat format, ImageSource source, ImageDescriptor* image)
{
    return kernel::ExportBoundary(static_cast<int>(kNoMemory), [&]() -> int {
        if (!image || !image->header)
            return kBadImageBuffer;
        const ImageCodec& codec = CodecFor(format);
        kernel::GlobalMemory storage;
        std::span<const std::byte> bytes;
        if (const int code = ReadSource(codec, source, storage, bytes))
            return code;
        return codec.Decode(bytes, *image);
    });
}

int SaveImage(ImageFormat format, ImageTarget target, const ImageDescriptor* image, int options, int value)
{
    return kernel::ExportBoundary(static_cast<int>(kNoMemory), [&]() -> int {
        if (!image || !image->header)
            return kBadImageBuffer;
        const ImageCodec& codec = CodecFor(format);
        if (!target.fileName && (!codec.MemoryForms() || !target.memory))
            return kNotSupported;
        std::vector<std::byte> file;
        if (const int code = codec.Encode(*image, options, value, file))
            return code;
        return WriteTarget(codec, target, file);
    });
}

int DecodePicture(std::span<const std::byte> file, HGLOBAL* dib)
{
    return kernel::ExportBoundary(static_cast<int>(kNoMemory), [&]() -> int {
        if (!dib)
            return kOutOfRange;
        *dib = nullptr;
        const ImageCodec* codec = SniffCodec(file);
        if (!codec)
            return kInvalidFiletype;
        ImageInformation info;
        if (const int code = codec->ReadInformation(file, info))
            return code;
        ImageDescriptor image;
        if (const int code = AllocatePackedDibImage(&image, info.width, info.height, info.bitsPerPixel))
            return code;
        if (const int code = codec->Decode(file, image)) {
            FreeImage(&image);
            return code;
        }
        *dib = DetachPackedDib(&image);
        return kOk;
    });
}

} // namespace imagingkit
