// The kit's format roles: information, load and save of each format, from and to files or
// global memory blocks, over the codec table.
#pragma once

#include <imagingkit/ImageCodec.h>

#include <pravane/kernel/Guards.h>

namespace imagingkit {

// Where a picture is read from: a file (a path as components spell them), or the start of a
// global memory block holding the whole file image, whose size bounds every read.
struct ImageSource {
    const char* fileName = nullptr;
    const void* memory = nullptr;

    static ImageSource File(const char* name) { return { name, nullptr }; }
    static ImageSource Memory(const void* block) { return { nullptr, block }; }
};

// Where a picture is written: a file, replaced whole, or a variable that receives the start of
// a new global block sized exactly to the file image, which then belongs to the caller.
struct ImageTarget {
    const char* fileName = nullptr;
    BYTE** memory = nullptr;

    static ImageTarget File(const char* name) { return { name, nullptr }; }
    static ImageTarget Memory(BYTE** block) { return { nullptr, block }; }
};

// A memory source that starts no global block gives -50; so does a memory form of a format
// that has none. A file that cannot be read gives -4, one that cannot be written -10.
IMAGINGKIT_API int ReadImageInformation(ImageFormat format, ImageSource source, ImageInformation* info);
// Loads into `image`, allocated by the caller at the information's size and depth.
IMAGINGKIT_API int ReadImage(ImageFormat format, ImageSource source, ImageDescriptor* image);
IMAGINGKIT_API int SaveImage(
    ImageFormat format, ImageTarget target, const ImageDescriptor* image, int options, int value);

// A source's bytes read once, for the information and the load of the same picture: a file
// into a block held here, a memory source where it lies, bounded by its block.
class IMAGINGKIT_API SourceBytes {
public:
    // 0; -50 for a memory source that starts no block, or of a format without memory forms;
    // -4 for a file that cannot be read; -14 when memory runs out or the file is past the 1 GiB
    // the kit holds.
    int Read(const ImageCodec& codec, ImageSource source);
    std::span<const std::byte> Bytes() const { return m_bytes; }

private:
    kernel::GlobalMemory m_storage; // locked while held
    std::span<const std::byte> m_bytes;
};

// The ordinals the format roles are known by (0: the form does not exist).
struct FormatOrdinals {
    ImageFormat format;
    int informationFile, informationMemory;
    int loadFile, loadMemory;
    int saveFile, saveMemory;
};
IMAGINGKIT_API std::span<const FormatOrdinals> FormatRoleOrdinals();

} // namespace imagingkit
