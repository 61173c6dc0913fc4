// The picture writers: the caller's DIB seen in place, or the kit's working copy of it where the
// format changes the picture (locked only while it is read), the format's clamps and
// reductions, and the kit's save, under the wait cursor.
#include <jvimage32/ImageFiles.h>

#include "WaitCursor.h"
#include "WorkingImage.h"

#include <imagingkit/ImageFiles.h>
#include <imagingkit/ImageFilters.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>

#include <algorithm>

namespace jvimage32 {

namespace {

using imagingkit::ImageFormat;

// Writers reduce deeper pictures to a full 8-bit palette.
constexpr int kWriterColors = 256;

// The options each format's writer is given, values out of its range taken as 0; `bits` is the
// depth of the caller's picture.
struct WriterOptions {
    int options = 0;
    int value = 0;
};

WriterOptions OptionsFor(ImageFormat format, int bits, int options, int value)
{
    switch (format) {
    case ImageFormat::Bmp:
        return { options == 1 ? 1 : 0, 0 };
    case ImageFormat::Png:
        return { options >= 0 && options <= 10 ? options : 0, 0 };
    case ImageFormat::Gif:
        return { options, value };
    case ImageFormat::Jpeg:
        return { options >= 0 && options <= 2 ? options : 0, std::clamp(value, 1, 100) };
    case ImageFormat::Pcx:
        return {};
    case ImageFormat::Targa:
        return { options == 1 ? 1 : 0, 0 };
    case ImageFormat::Tiff:
        if (bits <= 8)
            return { 2, 0 };
        return { options == 2 || options == 3 || options == 4 ? options : 0, 0 };
    }
    return {};
}

// Whether the format takes a picture of this depth as it is; else ReducePixels changes it first.
bool KeepsPixels(ImageFormat format, int bits)
{
    switch (format) {
    case ImageFormat::Gif:
        return bits == 8;
    case ImageFormat::Jpeg:
        return bits > 4;
    case ImageFormat::Pcx:
        return bits != 24;
    case ImageFormat::Targa:
        return bits != 4;
    default:
        return true;
    }
}

// The format's reduction of the working copy: GIF takes 8 bits, JPEG and PCX 8 bits from 1 and
// 4 or from 24; a 4-bit TARGA picture is widened, then sharpened as SharpenImage would.
int ReducePixels(ImageFormat format, imagingkit::ImageDescriptor& image)
{
    if (KeepsPixels(format, image.header->biBitCount))
        return imagingkit::kOk;
    const int code = ReduceTo8Bits(image, kWriterColors);
    if (code || format != ImageFormat::Targa)
        return code;
    return imagingkit::Sharpen(&image, &image);
}

// Whether the bytes that pad each 24-bit row to 4 are zero, as in the kit's copies, which take
// the pixels alone (indexed rows are copied whole).
bool PaddingAsCopied(const imagingkit::ImageDescriptor& view)
{
    const BITMAPINFOHEADER& header = *view.header;
    if (header.biBitCount != 24)
        return true;
    const size_t used = static_cast<size_t>(header.biWidth) * 3;
    const size_t stride = imagingkit::RowBytes(header.biWidth, 24);
    for (LONG y = 0; y < header.biHeight; ++y) {
        const BYTE* row = view.pixels + stride * static_cast<size_t>(y);
        for (size_t i = used; i < stride; ++i) {
            if (row[i])
                return false;
        }
    }
    return true;
}

// The caller's DIB seen in place, without a copy, when it is already what the kit's copy would
// be (plain bottom-up rows at 1, 4, 8 or 24 bits, the whole colour table of its depth, zero
// padding) and the format takes it as it is; false when a copy is needed.
bool ViewInPlace(ImageFormat format, void* dib, imagingkit::ImageDescriptor& view)
{
    if (imagingkit::ViewDibImage(dib, &view))
        return false;
    const int bits = view.header->biBitCount;
    const bool wholeTable = bits > 8 || view.colorCount == 1 << bits;
    return wholeTable && KeepsPixels(format, bits) && PaddingAsCopied(view);
}

// Writes the picture; `error` gets the last error a failed save left (the system's reason for a
// file that could not be written), which unlocking the picture afterwards would clear.
int WritePicture(
    ImageFormat format, HGLOBAL dib, LPVOID target, int options, int value, int toMemory, DWORD& error)
{
    const imagingkit::ImageCodec& codec = imagingkit::CodecFor(format);
    const imagingkit::ImageTarget to = toMemory ? imagingkit::ImageTarget::Memory(static_cast<BYTE**>(target))
                                                : imagingkit::ImageTarget::File(static_cast<LPCSTR>(target));
    const auto save = [&](imagingkit::ImageDescriptor* image, const WriterOptions& writer) {
        const int code = imagingkit::SaveImage(format, to, image, writer.options, writer.value);
        error = code == imagingkit::kOk ? ERROR_SUCCESS : GetLastError();
        return code;
    };
    {
        // Locked only while it is written.
        const kernel::GlobalLockGuard lock(dib);
        imagingkit::ImageDescriptor view;
        if (lock && ViewInPlace(format, lock.Get(), view)) {
            if (toMemory && !codec.MemoryForms())
                return imagingkit::kNotSupported;
            const WriterOptions writer = OptionsFor(format, view.header->biBitCount, options, value);
            return save(&view, writer);
        }
    }
    WorkingImage copy;
    if (const int code = CopyOfDib(dib, *copy.Get()))
        return code;
    if (toMemory && !codec.MemoryForms())
        return imagingkit::kNotSupported;
    const WriterOptions writer = OptionsFor(format, copy->header->biBitCount, options, value);
    if (const int code = ReducePixels(format, *copy.Get()))
        return code;
    return save(copy.Get(), writer);
}

int Write(ImageFormat format, HGLOBAL dib, LPVOID target, int options, int value, int toMemory)
{
    DWORD error = ERROR_SUCCESS;
    int code = imagingkit::kOk;
    {
        const WaitCursor wait;
        code = kernel::CodeBoundary(imagingkit::kThrownCodes,
            [&] { return WritePicture(format, dib, target, options, value, toMemory, error); });
    }
    if (error != ERROR_SUCCESS)
        SetLastError(error);
    return code;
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
