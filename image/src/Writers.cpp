// The picture writers: the kit's working copy of the caller's DIB (locked only while it is
// made), the format's clamps and reductions, and the kit's save, under the wait cursor.
#include <jvimage32/ImageFiles.h>

#include "WaitCursor.h"
#include "WorkingImage.h"

#include <imagingkit/ImageFiles.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>

#include <algorithm>

namespace jvimage32 {

namespace {

using imagingkit::ImageFormat;

// Writers reduce deeper pictures to a full 8-bit palette.
constexpr int kWriterColors = 256;

// What each format does to the working copy and its options before the kit saves it.
struct Prepared {
    int code = imagingkit::kOk;
    int options = 0;
    int value = 0;
};

Prepared Prepare(ImageFormat format, imagingkit::ImageDescriptor& image, int options, int value)
{
    const int bits = image.header->biBitCount;
    switch (format) {
    case ImageFormat::Bmp:
        return { imagingkit::kOk, options == 1 ? 1 : 0, 0 };
    case ImageFormat::Png:
        return { imagingkit::kOk, options >= 0 && options <= 10 ? options : 0, 0 };
    case ImageFormat::Gif:
        return { bits == 8 ? imagingkit::kOk : ReduceTo8Bits(image, kWriterColors), options, value };
    case ImageFormat::Jpeg:
        return { bits <= 4 ? ReduceTo8Bits(image, kWriterColors) : imagingkit::kOk,
            options >= 0 && options <= 2 ? options : 0, std::clamp(value, 1, 100) };
    case ImageFormat::Pcx:
        return { bits == 24 ? ReduceTo8Bits(image, kWriterColors) : imagingkit::kOk, 0, 0 };
    case ImageFormat::Targa:
        // FIXME: a 4-bit picture is also to be sharpened by the kit's sharpen filter once it exists.
        return { bits == 4 ? ReduceTo8Bits(image, kWriterColors) : imagingkit::kOk, options == 1 ? 1 : 0, 0 };
    case ImageFormat::Tiff:
        if (bits <= 8)
            return { imagingkit::kOk, 2, 0 };
        return { imagingkit::kOk, options == 2 || options == 3 || options == 4 ? options : 0, 0 };
    }
    return { imagingkit::kNotSupported };
}

int WritePicture(ImageFormat format, HGLOBAL dib, LPVOID target, int options, int value, int toMemory)
{
    const imagingkit::ImageCodec& codec = imagingkit::CodecFor(format);
    WorkingImage copy;
    if (const int code = CopyOfDib(dib, *copy.Get()))
        return code;
    if (toMemory && !codec.MemoryForms())
        return imagingkit::kNotSupported;
    const Prepared prepared = Prepare(format, *copy.Get(), options, value);
    if (prepared.code)
        return prepared.code;
    const imagingkit::ImageTarget to = toMemory ? imagingkit::ImageTarget::Memory(static_cast<BYTE**>(target))
                                                : imagingkit::ImageTarget::File(static_cast<LPCSTR>(target));
    return imagingkit::SaveImage(format, to, copy.Get(), prepared.options, prepared.value);
}

int Write(ImageFormat format, HGLOBAL dib, LPVOID target, int options, int value, int toMemory)
{
    const WaitCursor wait;
    return kernel::ExportBoundary(static_cast<int>(imagingkit::kNoMemory),
        [&] { return WritePicture(format, dib, target, options, value, toMemory); });
}

} // namespace

} // namespace jvimage32

using imagingkit::ImageFormat;
using jvimage32::Write;

int WriteBMP(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory)
{
    return Write(ImageFormat::Bmp, hDib, lpTarget, options, value, toMemory);
}

int WriteGIF(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory)
{
    return Write(ImageFormat::Gif, hDib, lpTarget, options, value, toMemory);
}

int WriteJPEG(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory)
{
    return Write(ImageFormat::Jpeg, hDib, lpTarget, options, value, toMemory);
}

int WritePCX(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory)
{
    return Write(ImageFormat::Pcx, hDib, lpTarget, options, value, toMemory);
}

int WritePNG(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory)
{
    return Write(ImageFormat::Png, hDib, lpTarget, options, value, toMemory);
}

int WriteTARGA(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory)
{
    return Write(ImageFormat::Targa, hDib, lpTarget, options, value, toMemory);
}

int WriteTIFF(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory)
{
    return Write(ImageFormat::Tiff, hDib, lpTarget, options, value, toMemory);
}

int WriteBIF(HGLOBAL, LPVOID, int, int, int)
{
    const jvimage32::WaitCursor wait;
    return imagingkit::kNotSupported;
}
