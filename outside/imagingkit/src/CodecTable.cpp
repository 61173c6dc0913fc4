// The one table of the kit's codecs.
#include "codecs/Codecs.h"
#include "ImageStore.h"

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Paths.h>

#include <array>

namespace imagingkit {

namespace {

// Gives the rest of the kit one way to its codecs: chosen by format, by a file's first bytes or by
// a path's extension, then run through the ImageCodec members here. Those members wrap the codecs'
// own Do functions in one boundary, so that a throw from the standard library comes back as a kit
// code. The lookups share a static array of pointers, built on first use, and its order decides
// which codec is asked first.
const std::array<const ImageCodec*, 7>& Table()
{
    static const std::array<const ImageCodec*, 7> table { &BmpImageCodec(), &GifImageCodec(),
        &PngImageCodec(), &JpegImageCodec(), &PcxImageCodec(), &TargaImageCodec(), &TiffImageCodec() };
    return table;
}

} // namespace

int ImageCodec::ReadInformation(std::span<const std::byte> file, ImageInformation& info) const
{
    return kernel::CodeBoundary(kThrownCodes, [&] { return DoReadInformation(file, info); });
}

int ImageCodec::Decode(std::span<const std::byte> file, ImageDescriptor& image) const
{
    return kernel::CodeBoundary(kThrownCodes, [&] {
        const int code = DoDecode(file, image);
        // Inside the boundary too, so a throw while the table is being widened also becomes a
        // code.
        if (code == kOk)
            CoverUsedIndices(image); // a file's table may be shorter than the indices its pixels use
        return code;
    });
}

int ImageCodec::Encode(const ImageDescriptor& image, int options, int value, EncodedFile& file) const
{
    return kernel::CodeBoundary(kThrownCodes, [&] { return DoEncode(image, options, value, file); });
}

int ImageCodec::Encode(
    const ImageDescriptor& image, int options, int value, std::vector<std::byte>& file) const
{
    return kernel::CodeBoundary(kThrownCodes, [&] {
        EncodedFile encoded;
        // `file` is assigned only after the encode and the append have succeeded, so a failure
        // leaves the caller's bytes as they were.
        if (const int code = DoEncode(image, options, value, encoded))
            return code;
        encoded.bytes.insert(encoded.bytes.end(), encoded.rows.begin(), encoded.rows.end());
        file = std::move(encoded.bytes);
        return static_cast<int>(kOk);
    });
}

std::span<const ImageCodec* const> ImageCodecs()
{
    return Table();
}

const ImageCodec& CodecFor(ImageFormat format)
{
    for (const ImageCodec* codec : Table()) {
        if (codec->Format() == format)
            return *codec;
    }
    // A format without an entry in the table still gets a codec object, so callers need no null
    // test.
    return UnsupportedImageCodec(format);
}

const ImageCodec* SniffCodec(std::span<const std::byte> head)
{
    // TARGA, which has no signature, is tried last: its place in the table is the last but one.
    for (const ImageCodec* codec : Table()) {
        if (codec->Format() == ImageFormat::Targa)
            continue;
        if (codec->Sniff(head))
            return codec;
    }
    const ImageCodec& targa = CodecFor(ImageFormat::Targa);
    return targa.Sniff(head) ? &targa : nullptr;
}

const ImageCodec* CodecForExtension(std::string_view path)
{
    std::string_view extension = kernel::ExtensionOf(path);
    // The known extensions are compared without their dot and in either case, so ".BMP" is looked
    // up as "BMP" and matches "bmp".
    if (extension.starts_with('.'))
        extension.remove_prefix(1);
    for (const ImageCodec* codec : Table()) {
        for (std::string_view known : codec->Extensions()) {
            if (kernel::EqualsNoCase(known, extension))
                return codec;
        }
    }
    return nullptr;
}

} // namespace imagingkit
