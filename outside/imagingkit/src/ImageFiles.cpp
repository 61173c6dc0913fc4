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

// Writes the file image whole: a file through the whole-file replacement, the encoder's bytes
// then the rows it left in place; memory into a new block of exactly the file's size.
int WriteTarget(const ImageCodec& codec, ImageTarget target, const EncodedFile& file)
{
    const auto* rows = reinterpret_cast<const uint8_t*>(file.rows.data());
    if (!target.fileName) {
        if (!codec.MemoryForms() || !target.memory)
            return kNotSupported;
        kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, file.Size()));
        if (!block)
            return kNoMemory;
        // The caller reads the file through the address and frees the block, still locked.
        auto* start = static_cast<BYTE*>(GlobalLock(block.Get()));
        if (!start)
            return kCannotLock;
        std::memcpy(start, file.bytes.data(), file.bytes.size());
        if (!file.rows.empty())
            std::memcpy(start + file.bytes.size(), rows, file.rows.size());
        block.Detach();
        *target.memory = start;
        return kOk;
    }
    kernel::FileReplace replace(kernel::ResolvePath(target.fileName));
    const bool written
        = replace.Write({ reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size() })
        && replace.Write({ rows, file.rows.size() }) && replace.Commit();
    if (written)
        return kOk;
    SetLastError(replace.Win32Error());
    return kCannotCreateFile;
}

} // namespace

// A block rather than a vector for a file: a picture-sized block comes zeroed from the system's
// pages, with no pass over it before the read fills it.
int SourceBytes::Read(const ImageCodec& codec, ImageSource source)
{
    if (!source.fileName) {
        if (!codec.MemoryForms() || !source.memory)
            return kNotSupported;
        const HGLOBAL block = GlobalHandle(source.memory);
        if (!block)
            return kNotSupported;
        m_bytes = { static_cast<const std::byte*>(source.memory), GlobalSize(block) };
        return kOk;
    }
    std::ifstream in(kernel::ResolvePath(source.fileName), std::ios::binary | std::ios::ate);
    if (!in)
        return kCannotOpenFile;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return kCannotOpenFile;
    // A file past what the kit holds is memory it will not take: said as such, not as a file
    // that cannot be opened.
    if (static_cast<uint64_t>(size) > kMaxFileBytes)
        return kNoMemory;
    m_storage = kernel::GlobalMemory(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size)));
    auto* data = m_storage ? static_cast<char*>(GlobalLock(m_storage.Get())) : nullptr;
    if (!data)
        return kNoMemory;
    in.seekg(0);
    if (!in.read(data, size))
        return kCannotOpenFile;
    m_bytes = { reinterpret_cast<const std::byte*>(data), static_cast<size_t>(size) };
    return kOk;
}

int ReadImageInformation(ImageFormat format, ImageSource source, ImageInformation* info)
{
    return kernel::CodeBoundary(kThrownCodes, [&]() -> int {
        if (!info)
            return kOutOfRange;
        const ImageCodec& codec = CodecFor(format);
        SourceBytes bytes;
        if (const int code = bytes.Read(codec, source))
            return code;
        return codec.ReadInformation(bytes.Bytes(), *info);
    });
}

int ReadImage(ImageFormat format, ImageSource source, ImageDescriptor* image)
{
    return kernel::CodeBoundary(kThrownCodes, [&]() -> int {
        if (!image || !image->header)
            return kBadImageBuffer;
        const ImageCodec& codec = CodecFor(format);
        SourceBytes bytes;
        if (const int code = bytes.Read(codec, source))
            return code;
        return codec.Decode(bytes.Bytes(), *image);
    });
}

int SaveImage(ImageFormat format, ImageTarget target, const ImageDescriptor* image, int options, int value)
{
    return kernel::CodeBoundary(kThrownCodes, [&]() -> int {
        if (!image || !image->header)
            return kBadImageBuffer;
        const ImageCodec& codec = CodecFor(format);
        if (!target.fileName && (!codec.MemoryForms() || !target.memory))
            return kNotSupported;
        EncodedFile file;
        if (const int code = codec.Encode(*image, options, value, file))
            return code;
        return WriteTarget(codec, target, file);
    });
}

int DecodePicture(std::span<const std::byte> file, HGLOBAL* dib)
{
    return kernel::CodeBoundary(kThrownCodes, [&]() -> int {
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
