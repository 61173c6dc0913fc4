// The picture readers: the kit's information, a working image of its size, the kit's load, and
// the working image made into the caller's packed DIB, under the wait cursor.
#include <jvimage32/ImageFiles.h>

#include "WaitCursor.h"
#include "WorkingImage.h"

#include <imagingkit/ImageFiles.h>
#include <pravane/kernel/ExportBoundary.h>

#include <optional>

namespace jvimage32 {

namespace {

using imagingkit::ImageFormat;

struct ReadResult {
    HGLOBAL dib = nullptr;
    int code = imagingkit::kNotSupported;
};

// The format's step; `transparentIndex` receives what a GIF's header says. The source is read
// once, and the picture decoded straight into the packed DIB that is handed back.
ReadResult ReadPicture(ImageFormat format, LPCSTR source, int fromMemory, int* transparent)
{
    ReadResult result;
    const imagingkit::ImageCodec& codec = imagingkit::CodecFor(format);
    if (fromMemory && !codec.MemoryForms())
        return result;
    const imagingkit::ImageSource from
        = fromMemory ? imagingkit::ImageSource::Memory(source) : imagingkit::ImageSource::File(source);
    imagingkit::SourceBytes bytes;
    if ((result.code = bytes.Read(codec, from)))
        return result;
    imagingkit::ImageInformation info;
    if ((result.code = codec.ReadInformation(bytes.Bytes(), info)))
        return result;
    // A 4-bit bitmap is worked on at 8 bits.
    const int depth = format == ImageFormat::Bmp && info.bitsPerPixel == 4 ? 8 : info.bitsPerPixel;
    WorkingImage image;
    if ((result.code = imagingkit::AllocatePackedDibImage(image.Get(), info.width, info.height, depth)))
        return result;
    if (transparent)
        *transparent = info.transparentIndex >= 0 ? 0x01000000 | info.transparentIndex : -1;
    if ((result.code = codec.Decode(bytes.Bytes(), *image.Get())))
        return result;
    result.dib = imagingkit::DetachPackedDib(image.Get());
    return result;
}

HGLOBAL Read(ImageFormat format, LPCSTR source, int* error, int fromMemory, int* transparent = nullptr)
{
    const WaitCursor wait;
    const ReadResult result = kernel::CatchStandard<ReadResult>(
        [&] { return ReadPicture(format, source, fromMemory, transparent); },
        [](kernel::Thrown thrown) {
            return ReadResult { nullptr, imagingkit::kThrownCodes.For(thrown) };
        });
    if (error)
        *error = result.code;
    return result.dib;
}

} // namespace

} // namespace jvimage32

using imagingkit::ImageFormat;
using jvimage32::Read;

HGLOBAL ReadBMP(LPCSTR lpSource, int* error, int fromMemory)
{
    return Read(ImageFormat::Bmp, lpSource, error, fromMemory);
}

HGLOBAL ReadPNG(LPCSTR lpSource, int* error, int fromMemory)
{
    return Read(ImageFormat::Png, lpSource, error, fromMemory);
}

HGLOBAL ReadJPEG(LPCSTR lpSource, int* error, int fromMemory)
{
    return Read(ImageFormat::Jpeg, lpSource, error, fromMemory);
}

HGLOBAL ReadTIFF(LPCSTR lpSource, int* error, int fromMemory)
{
    return Read(ImageFormat::Tiff, lpSource, error, fromMemory);
}

HGLOBAL ReadPCX(LPCSTR lpSource, int* error, int fromMemory)
{
    return Read(ImageFormat::Pcx, lpSource, error, fromMemory);
}

HGLOBAL ReadTARGA(LPCSTR lpSource, int* error, int fromMemory)
{
    return Read(ImageFormat::Targa, lpSource, error, fromMemory);
}

HGLOBAL ReadBIF(LPCSTR, int* error, int)
{
    const jvimage32::WaitCursor wait;
    if (error)
        *error = imagingkit::kNotSupported;
    return nullptr;
}

HGLOBAL ReadGIF(LPCSTR lpSource, int* error, int* transparent, int fromMemory)
{
    return Read(ImageFormat::Gif, lpSource, error, fromMemory, transparent);
}
