// The seam between the kit and its picture formats: one codec per format, each sniffing,
// measuring, decoding and encoding file images held in memory, and the one table of them that
// the kit's format roles, jvimage32 and every other reader of pictures go through.
#pragma once

#include <imagingkit/ImagingKit.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace imagingkit {

enum class ImageFormat { Bmp, Gif, Png, Jpeg, Pcx, Targa, Tiff };

// What a picture's header says, before any pixel is decoded.
struct ImageInformation {
    LONG width = 0;
    LONG height = 0;
    int bitsPerPixel = 0; // the kit depth its pixels decode to (a 4-bit BMP says 4)
    int colors = 0; // entries of its colour table; 0 for true colour
    int transparentIndex = -1; // the palette index shown as transparent, -1 for none
    std::string compression; // as the format names it, for people
    int frames = 1; // the pictures the file holds (an animation's frames, pages); the first is read
    // The transparency the file holds that decoding flattens on white, in words for people ("an
    // alpha channel"); empty when it holds none. A GIF's transparent colour is not flattened: its
    // pixels keep their index.
    std::string flattenedTransparency {};
    // The transparency the file holds that decoding leaves out, each pixel keeping its colour as
    // if opaque (a bitmap's alpha mask); empty when it holds none.
    std::string droppedTransparency {};
    // When the file is refused for the form its picture takes, that form in words for people
    // ("16-bit gray with alpha in tiles"), to stand beside the code's text; empty otherwise.
    std::string refusedForm {};
};

// A file image as an encoder leaves it: the bytes it made, then, for a format that stores the
// image's rows as the kit holds them, those rows where they lie, to be written after the bytes
// without a copy. The rows belong to the encoded image, which must outlive the file's writing.
struct EncodedFile {
    std::vector<std::byte> bytes;
    std::span<const std::byte> rows;

    size_t Size() const { return bytes.size() + rows.size(); }
};

class IMAGINGKIT_API ImageCodec {
public:
    virtual ~ImageCodec() = default;

    virtual ImageFormat Format() const = 0;
    virtual std::string_view Name() const = 0;
    // File-name extensions, lower case, without the dot; the first is the one written.
    virtual std::span<const std::string_view> Extensions() const = 0;
    // Whether jvimage32 offers the format's memory sources and targets.
    virtual bool MemoryForms() const { return true; }
    // Whether a written picture reads back to the colours written.
    virtual bool Lossless() const { return true; }
    // The code a damaged or cut file of the format gives.
    virtual KitCode UnreadableCode() const = 0;

    // Whether the first bytes of a file look like the format.
    virtual bool Sniff(std::span<const std::byte> head) const = 0;
    // The header's information; a picture past the platform's limits is refused here (-14),
    // before anything is allocated for it, with only its width and height in `info` (at most
    // LONG's largest), so that the refusal can say them.
    int ReadInformation(std::span<const std::byte> file, ImageInformation& info) const;
    // Decodes the pixels into `image`, allocated at the information's size and depth (or at 8
    // bits for a 4-bit picture). A failure may leave the image's pixels half written.
    int Decode(std::span<const std::byte> file, ImageDescriptor& image) const;
    // Encodes the image with the format's options (their meanings are the codec's; values out of
    // range are taken as 0) into a whole file image.
    int Encode(const ImageDescriptor& image, int options, int value, std::vector<std::byte>& file) const;
    // As Encode, with the image's rows left in place where the file holds them as they are.
    int Encode(const ImageDescriptor& image, int options, int value, EncodedFile& file) const;

private:
    // What each codec does; the calls above give -14 when memory runs out on the way.
    virtual int DoReadInformation(std::span<const std::byte> file, ImageInformation& info) const = 0;
    virtual int DoDecode(std::span<const std::byte> file, ImageDescriptor& image) const = 0;
    virtual int DoEncode(const ImageDescriptor& image, int options, int value, EncodedFile& file) const = 0;
};

// Every codec, in the order of ImageFormat.
IMAGINGKIT_API std::span<const ImageCodec* const> ImageCodecs();
IMAGINGKIT_API const ImageCodec& CodecFor(ImageFormat format);
// The codec whose Sniff accepts the bytes; null when none does.
IMAGINGKIT_API const ImageCodec* SniffCodec(std::span<const std::byte> head);
// The codec whose extensions hold the path's; null when none does.
IMAGINGKIT_API const ImageCodec* CodecForExtension(std::string_view path);

// A whole file image read into a new packed DIB in a movable global block, which the caller
// frees: sniffed, measured, allocated and decoded. 0, or the codec's code (-11 when no codec
// knows the bytes).
IMAGINGKIT_API int DecodePicture(std::span<const std::byte> file, HGLOBAL* dib);

} // namespace imagingkit
