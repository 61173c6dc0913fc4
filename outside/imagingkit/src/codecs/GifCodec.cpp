// GIF files over giflib: the first image on its logical screen, 8 bits deep with the colour map
// it uses (entries past the map are black), the screen outside the image in the background
// colour, and the transparent index of the graphic control extension before it; the images after
// it are counted, not read. Written with LZW at the image's depth. Option bits: 1 interlaced, 2
// the value is the transparent index, 8 a GIF89a header (always so with a transparent index);
// other bits are ignored.
#include "codecs/Codecs.h"

#include "ImageStore.h"
#include "codecs/CallbackBytes.h"
#include "codecs/GifLibrary.h"

#include <pravane/gdi/PackedDib.h>

#include <algorithm>

#include <array>
#include <cstring>
#include <memory>

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace giffile {

namespace {

constexpr std::array<std::string_view, 1> kExtensions { "gif" };
constexpr int kInterlaced = 1;
constexpr int kValueIsTransparent = 2;
constexpr int kGif89 = 8;

// Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1.
constexpr std::array<std::pair<int, int>, 4> kPasses { { { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } } };

struct ByteSource {
    const std::byte* data;
    size_t size;
    size_t at;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto* source = static_cast<ByteSource*>(gif->UserData);
    const size_t taken = std::min(static_cast<size_t>(std::max(count, 0)), source->size - source->at);
    std::memcpy(out, source->data + source->at, taken);
    source->at += taken;
    return static_cast<int>(taken);
}

int WriteBytes(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<std::vector<std::byte>*>(gif->UserData);
    const auto* first = reinterpret_cast<const std::byte*>(data);
    return AppendWithoutThrowing(*out, std::span(first, static_cast<size_t>(std::max(count, 0)))) ? count : 0;
}

struct CloseReader {
    void operator()(GifFileType* gif) const { Giflib().DGifCloseFile(gif, nullptr); }
};
using GifReader = std::unique_ptr<GifFileType, CloseReader>;

// The first image's descriptor and what came before it, its pixels not yet read.
struct GifHeader {
    LONG width = 0; // the canvas: the logical screen, or the image where the screen is empty
    LONG height = 0;
    int transparentIndex = -1;
    const ColorMapObject* map = nullptr;
};

int ReadUpToFirstImage(GifFileType* gif, GifHeader& header)
{
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (Giflib().DGifGetRecordType(gif, &record) == GIF_ERROR)
            return kUnreadableGif;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (Giflib().DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return kUnreadableGif;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control {};
                if (Giflib().DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    header.transparentIndex = control.TransparentColor;
            }
            while (block) {
                if (Giflib().DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return kUnreadableGif;
            }
        } else if (record == TERMINATE_RECORD_TYPE) {
            return kUnreadableGif; // no image
        }
    } while (record != IMAGE_DESC_RECORD_TYPE);
    if (Giflib().DGifGetImageDesc(gif) == GIF_ERROR)
        return kUnreadableGif;
    const GifImageDesc& image = gif->Image;
    header.map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    header.width = gif->SWidth > 0 ? gif->SWidth : image.Left + image.Width;
    header.height = gif->SHeight > 0 ? gif->SHeight : image.Top + image.Height;
    if (image.Width <= 0 || image.Height <= 0 || header.width <= 0 || header.height <= 0)
        return kUnreadableGif;
    // The image's own rows are read whole, so they are held to the limits as the canvas is.
    if (const int code = CheckImageSize(image.Width, image.Height, 8))
        return code;
    return CheckImageSize(header.width, header.height, 8);
}

// Skips what follows an image descriptor: the image's compressed blocks, undecoded.
bool SkipImageData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (Giflib().DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return false;
    while (block) {
        if (Giflib().DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// The images of the file, the first one's descriptor just read: counted by their descriptors up
// to the trailer, their data skipped undecoded. A file damaged after its first image counts the
// images before the damage.
int CountImages(GifFileType* gif)
{
    int images = 1;
    if (!SkipImageData(gif))
        return images;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (Giflib().DGifGetRecordType(gif, &record) != GIF_ERROR && record != TERMINATE_RECORD_TYPE) {
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (Giflib().DGifGetImageDesc(gif) == GIF_ERROR)
                break;
            ++images;
            if (!SkipImageData(gif))
                break;
        } else if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (Giflib().DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                break;
            while (block) {
                if (Giflib().DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return images;
            }
        } else {
            break;
        }
    }
    return images;
}

GifReader OpenGif(ByteSource& source)
{
    int error = 0;
    return GifReader(Giflib().DGifOpen(&source, ReadBytes, &error));
}

int DecodeGif(std::span<const std::byte> file, ImageDescriptor& image)
{
    ByteSource source { file.data(), file.size(), 0 };
    const GifReader gif = OpenGif(source);
    if (!gif)
        return kUnreadableGif;
    GifHeader header;
    if (const int code = ReadUpToFirstImage(gif.get(), header))
        return code;
    const ImageShape shape = ShapeOf(image);
    if (shape.width != header.width || shape.height != header.height || shape.bits != 8)
        return kOutOfRange;
    std::memset(image.palette, 0, 256 * sizeof(RGBQUAD));
    const int entries = header.map ? std::min(header.map->ColorCount, 256) : 0;
    for (int i = 0; i < entries; ++i) {
        const GifColorType& c = header.map->Colors[i];
        image.palette[i] = RGBQUAD { c.Blue, c.Green, c.Red, 0 };
    }
    const BYTE background = static_cast<BYTE>(gif->SBackGroundColor);
    for (LONG y = 0; y < shape.height; ++y)
        std::memset(RowOf(image, shape, y), background, static_cast<size_t>(shape.width));

    const GifImageDesc& desc = gif->Image;
    std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
    auto readRow = [&](int row) {
        if (Giflib().DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR)
            return false;
        const LONG y = desc.Top + row;
        if (y >= shape.height || desc.Left >= shape.width)
            return true; // off the screen: read and dropped
        const LONG count = std::min<LONG>(desc.Width, shape.width - desc.Left);
        std::memcpy(RowOf(image, shape, y) + desc.Left, line.data(), static_cast<size_t>(count));
        return true;
    };
    if (desc.Interlace) {
        for (const auto& [first, step] : kPasses) {
            for (int row = first; row < desc.Height; row += step) {
                if (!readRow(row))
                    return kUnreadableGif;
            }
        }
    } else {
        for (int row = 0; row < desc.Height; ++row) {
            if (!readRow(row))
                return kUnreadableGif;
        }
    }
    image.colorCount = std::max(entries, 1); // widened to the indices used as every decode is
    return kOk;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { Giflib().GifFreeMapObject(map); }
};

bool EncodeGif(
    GifFileType* gif, const ImageDescriptor& image, const ImageShape& shape, int options, int value)
{
    const int entries = static_cast<int>(TableEntries(shape.bits));
    const std::unique_ptr<ColorMapObject, MapDeleter> map(Giflib().GifMakeMapObject(entries, nullptr));
    if (!map)
        return false;
    // Entries past the image's colour count are written black.
    const int count = image.colorCount > 0 ? std::min(image.colorCount, entries) : entries;
    for (int i = 0; i < entries; ++i) {
        const RGBQUAD q = i < count ? image.palette[i] : RGBQUAD {};
        map->Colors[i] = GifColorType { q.rgbRed, q.rgbGreen, q.rgbBlue };
    }
    const bool transparent = (options & kValueIsTransparent) && value >= 0 && value < entries;
    Giflib().EGifSetGifVersion(gif, transparent || (options & kGif89));
    if (Giflib().EGifPutScreenDesc(gif, shape.width, shape.height, shape.bits, 0, map.get()) == GIF_ERROR)
        return false;
    if (transparent) {
        GraphicsControlBlock control { DISPOSAL_UNSPECIFIED, false, 0, value };
        GifByteType block[4];
        Giflib().EGifGCBToExtension(&control, block);
        if (Giflib().EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_ERROR)
            return false;
    }
    const bool interlaced = options & kInterlaced;
    if (Giflib().EGifPutImageDesc(gif, 0, 0, shape.width, shape.height, interlaced, nullptr) == GIF_ERROR)
        return false;
    std::vector<GifPixelType> line(static_cast<size_t>(shape.width));
    auto putRow = [&](LONG y) {
        const BYTE* row = RowOf(image, shape, y);
        for (LONG x = 0; x < shape.width; ++x)
            line[static_cast<size_t>(x)] = IndexAt(row, x, shape.bits);
        return Giflib().EGifPutLine(gif, line.data(), shape.width) != GIF_ERROR;
    };
    if (interlaced) {
        for (const auto& [first, step] : kPasses) {
            for (LONG y = first; y < shape.height; y += step) {
                if (!putRow(y))
                    return false;
            }
        }
        return true;
    }
    for (LONG y = 0; y < shape.height; ++y) {
        if (!putRow(y))
            return false;
    }
    return true;
}

// Without giflib, GIF files read as damaged ones and cannot be written.
class GifCodec final : public ImageCodec {
public:
    ImageFormat Format() const override { return ImageFormat::Gif; }
    std::string_view Name() const override { return "GIF"; }
    std::span<const std::string_view> Extensions() const override { return kExtensions; }
    KitCode UnreadableCode() const override { return kUnreadableGif; }

    bool Sniff(std::span<const std::byte> head) const override
    {
        return head.size() >= 6 && std::memcmp(head.data(), "GIF8", 4) == 0
            && (head[4] == std::byte('7') || head[4] == std::byte('9')) && head[5] == std::byte('a');
    }

    int DoReadInformation(std::span<const std::byte> file, ImageInformation& info) const override
    {
        if (!Sniff(file) || !LoadGiflib())
            return kUnreadableGif;
        ByteSource source { file.data(), file.size(), 0 };
        const GifReader gif = OpenGif(source);
        if (!gif)
            return kUnreadableGif;
        GifHeader header;
        if (const int code = ReadUpToFirstImage(gif.get(), header)) {
            if (code != kNoMemory)
                return code;
            // The image's own sides when they are the ones past the limits, else its screen's.
            const GifImageDesc& image = gif->Image;
            const bool imagePast = CheckImageSize(image.Width, image.Height, 8) == kNoMemory;
            return RefuseSize(info, static_cast<uint64_t>(imagePast ? image.Width : header.width),
                static_cast<uint64_t>(imagePast ? image.Height : header.height));
        }
        info = ImageInformation { header.width, header.height, 8, header.map ? header.map->ColorCount : 0,
            header.transparentIndex, gif->Image.Interlace ? "LZW, interlaced" : "LZW" };
        info.frames = CountImages(gif.get());
        return kOk;
    }

    int DoDecode(std::span<const std::byte> file, ImageDescriptor& image) const override
    {
        if (!ShapeOf(image).width)
            return kBadImageBuffer;
        if (!LoadGiflib())
            return kUnreadableGif;
        return DecodeGif(file, image);
    }

    int DoEncode(const ImageDescriptor& image, int options, int value, EncodedFile& file) const override
    {
        const ImageShape shape = ShapeOf(image);
        if (!shape.width)
            return kBadImageBuffer;
        if (shape.bits > 8 || shape.width > 0xFFFF || shape.height > 0xFFFF)
            return kBitsNotSupported;
        if (!LoadGiflib())
            return kNotSupported;
        std::vector<std::byte> out;
        int error = 0;
        GifFileType* gif = Giflib().EGifOpen(&out, WriteBytes, &error);
        if (!gif)
            return kNoMemory;
        const bool written = EncodeGif(gif, image, shape, options, value);
        if (Giflib().EGifCloseFile(gif, &error) == GIF_ERROR || !written)
            return kInvalidData;
        file.bytes = std::move(out);
        return kOk;
    }
};

} // namespace

} // namespace giffile

const ImageCodec& GifImageCodec()
{
    static const giffile::GifCodec codec;
    return codec;
}

} // namespace imagingkit
