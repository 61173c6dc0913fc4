// PNG files over libpng. Palette pictures keep their depth (2 bits widen to 4), gray ones come
// out 8-bit with a gray ramp (1-bit gray stays 1-bit), colour ones 24-bit; 16-bit samples are
// cut to their high byte, and transparency is composited over white (a palette's entries, else
// each pixel). Pictures are written in the smallest form that keeps their colours (PngForm.h).
// Options: 0 to 9 the deflate level, 10 interlaced at the default level.
#include "codecs/Codecs.h"

#include "ImageStore.h"
#include "codecs/CallbackBytes.h"
#include "codecs/PngForm.h"
#include "codecs/PngLibrary.h"

#include <pravane/gdi/PackedDib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <string>

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace pngfile {

namespace {

constexpr std::array<std::string_view, 1> kExtensions { "png" };
// Beyond the rows, what a file the kit writes holds: its signature, chunks and their headers.
constexpr size_t kChunkRoom = size_t { 64 } << 10;
constexpr std::array<std::byte, 8> kSignature { std::byte(0x89), std::byte('P'), std::byte('N'),
    std::byte('G'), std::byte('\r'), std::byte('\n'), std::byte(0x1A), std::byte('\n') };

uint32_t BigEndian32(std::span<const std::byte> file, size_t at)
{
    return static_cast<uint32_t>(file[at]) << 24 | static_cast<uint32_t>(file[at + 1]) << 16
        | static_cast<uint32_t>(file[at + 2]) << 8 | static_cast<uint32_t>(file[at + 3]);
}

constexpr uint32_t kImageData = 0x49444154; // "IDAT"
constexpr uint32_t kImageEnd = 0x49454E44; // "IEND"

// Whether each chunk libpng will read, up to the first of type `last` (or the end chunk), states
// a length the file holds. libpng allocates and clears a chunk's stated length before it reads
// its bytes, so a few hundred bytes stating a text chunk of half a gigabyte would cost that much
// memory before the short read refused them; such a file is refused here instead, with the code
// libpng's short read gives.
bool ChunksFitTheFile(std::span<const std::byte> file, uint32_t last)
{
    constexpr size_t kChunkFrame = 12; // length, type and check
    for (size_t at = kSignature.size(); file.size() - at >= kChunkFrame;) {
        const uint32_t length = BigEndian32(file, at);
        const uint32_t type = BigEndian32(file, at + 4);
        if (length > file.size() - at - kChunkFrame)
            return false;
        if (type == last || type == kImageEnd)
            break;
        at += kChunkFrame + length;
    }
    return true;
}

struct ByteSource {
    const std::byte* data;
    size_t size;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<ByteSource*>(Libpng().get_io_ptr(png));
    if (count > source->size - source->at)
        Libpng().error(png, "file cut short");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void WriteBytes(png_structp png, png_bytep data, size_t count)
{
    auto* out = static_cast<std::vector<std::byte>*>(Libpng().get_io_ptr(png));
    if (!AppendWithoutThrowing(*out, std::span(reinterpret_cast<const std::byte*>(data), count)))
        Libpng().error(png, "out of memory");
}

void Flush(png_structp) { }

// libpng's failures end the call through longjmp to the function that set the jump.
void Fail(png_structp png, png_const_charp)
{
    Libpng().longjmp(png, 1);
}
void Warn(png_structp, png_const_charp) { }

// One libpng read, destroyed on every path.
class PngRead {
public:
    explicit PngRead(std::span<const std::byte> file)
        : m_source { file.data(), file.size(), 0 }
    {
        m_png = Libpng().create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
        if (m_png)
            m_info = Libpng().create_info_struct(m_png);
        if (m_info) {
            Libpng().set_read_fn(m_png, &m_source, ReadBytes);
            Libpng().set_user_limits(m_png, gdi::kMaxDibSide, gdi::kMaxDibSide);
        }
    }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;
    ~PngRead() { Libpng().destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }

    explicit operator bool() const { return m_info != nullptr; }
    png_structp Png() const { return m_png; }
    png_infop Info() const { return m_info; }

private:
    ByteSource m_source;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// The header as the kit reads it; the transforms that give the kit's rows are set on the way.
struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colorType = 0;
    int bitDepth = 0; // of the file
    int kitDepth = 0;
    bool composite = false; // pixels come as gray + alpha or RGBA, composited here
    bool interlaced = false;
    int paletteEntries = 0;
};

// Reads the header and sets the transforms; false on a libpng failure. Only trivially
// destructible objects live in this frame, which longjmp leaves.
bool ReadLayout(PngRead& read, PngLayout& layout)
{
    png_structp png = read.Png();
    png_infop info = read.Info();
    if (setjmp(PngJump(png)))
        return false;
    Libpng().read_info(png, info);
    int interlace = 0;
    Libpng().get_IHDR(png, info, &layout.width, &layout.height, &layout.bitDepth, &layout.colorType,
        &interlace, nullptr, nullptr);
    layout.interlaced = interlace != PNG_INTERLACE_NONE;
    const bool hasTrns = Libpng().get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (layout.bitDepth == 16)
        Libpng().set_strip_16(png);
    switch (layout.colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
        png_colorp entries = nullptr;
        Libpng().get_PLTE(png, info, &entries, &layout.paletteEntries);
        if (layout.bitDepth == 2)
            Libpng().set_packing(png); // to one index a byte; widened to 4 bits below
        layout.kitDepth = layout.bitDepth == 2 ? 4 : layout.bitDepth;
        break;
    }
    case PNG_COLOR_TYPE_GRAY:
        if (hasTrns) {
            Libpng().set_expand_gray_1_2_4_to_8(png);
            Libpng().set_tRNS_to_alpha(png);
            layout.composite = true;
            layout.kitDepth = 8;
        } else if (layout.bitDepth == 1) {
            layout.kitDepth = 1;
        } else {
            Libpng().set_expand_gray_1_2_4_to_8(png);
            layout.kitDepth = 8;
        }
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        layout.composite = true;
        layout.kitDepth = 8;
        break;
    default: // RGB and RGBA
        Libpng().set_bgr(png);
        if (hasTrns)
            Libpng().set_tRNS_to_alpha(png);
        layout.composite = hasTrns || layout.colorType == PNG_COLOR_TYPE_RGB_ALPHA;
        layout.kitDepth = 24;
        break;
    }
    if (layout.interlaced)
        Libpng().set_interlace_handling(png);
    Libpng().read_update_info(png, info);
    return true;
}

bool ReadRows(PngRead& read, png_bytepp rows)
{
    if (setjmp(PngJump(read.Png())))
        return false;
    Libpng().read_image(read.Png(), rows);
    Libpng().read_end(read.Png(), nullptr); // a file cut after its pixels is damaged too
    return true;
}

BYTE OverWhite(BYTE value, BYTE alpha)
{
    return static_cast<BYTE>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

// A palette's entries, each composited over white by its alpha.
void FillPalette(PngRead& read, const PngLayout& layout, ImageDescriptor& image)
{
    png_colorp entries = nullptr;
    int count = 0;
    Libpng().get_PLTE(read.Png(), read.Info(), &entries, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (Libpng().get_valid(read.Png(), read.Info(), PNG_INFO_tRNS))
        Libpng().get_tRNS(read.Png(), read.Info(), &alphas, &alphaCount, nullptr);
    const int table = static_cast<int>(TableEntries(layout.kitDepth));
    count = std::min(count, table);
    std::memset(image.palette, 0, static_cast<size_t>(table) * sizeof(RGBQUAD));
    for (int i = 0; i < count; ++i) {
        const BYTE alpha = i < alphaCount ? alphas[i] : 255;
        image.palette[i] = RGBQUAD { OverWhite(entries[i].blue, alpha), OverWhite(entries[i].green, alpha),
            OverWhite(entries[i].red, alpha), 0 };
    }
    image.colorCount = count;
}

void FillGrayRamp(ImageDescriptor& image, int bits)
{
    const size_t entries = TableEntries(bits);
    for (size_t i = 0; i < entries; ++i) {
        const auto level = static_cast<BYTE>(i * 255 / (entries - 1));
        image.palette[i] = RGBQUAD { level, level, level, 0 };
    }
    image.colorCount = static_cast<int>(entries);
}

// The transparency decoding flattens on white, and the index of a palette's clear colour, which
// is the one GIF files have.
void DescribeTransparency(PngRead& read, const PngLayout& layout, ImageInformation& info)
{
    if (layout.colorType != PNG_COLOR_TYPE_PALETTE) {
        if (layout.composite)
            info.flattenedTransparency = layout.colorType & PNG_COLOR_MASK_ALPHA
                ? "an alpha channel"
                : "a transparent colour (tRNS)";
        return;
    }
    png_bytep alphas = nullptr;
    int count = 0;
    if (Libpng().get_valid(read.Png(), read.Info(), PNG_INFO_tRNS))
        Libpng().get_tRNS(read.Png(), read.Info(), &alphas, &count, nullptr);
    const std::span<const png_byte> entries(
        alphas, static_cast<size_t>(std::clamp(count, 0, layout.paletteEntries)));
    const auto clear = std::ranges::find(entries, png_byte { 0 });
    if (clear != entries.end())
        info.transparentIndex = static_cast<int>(clear - entries.begin());
    const auto notOpaque = std::ranges::count_if(entries, [](png_byte alpha) { return alpha != 255; });
    if (notOpaque == 1 && info.transparentIndex >= 0)
        info.flattenedTransparency = "a transparent colour, index " + std::to_string(info.transparentIndex);
    else if (notOpaque > 0)
        info.flattenedTransparency = "transparent palette colours (tRNS)";
}

int DecodePng(std::span<const std::byte> file, ImageDescriptor& image)
{
    PngRead read(file);
    if (!read)
        return kNoMemory;
    PngLayout layout;
    if (!ReadLayout(read, layout))
        return kUnreadablePng;
    const ImageShape shape = ShapeOf(image);
    if (shape.width != static_cast<LONG>(layout.width) || shape.height != static_cast<LONG>(layout.height)
        || shape.bits != layout.kitDepth)
        return kOutOfRange;
    const size_t rowBytes = Libpng().get_rowbytes(read.Png(), read.Info());
    // Rows libpng fills apart from the image's: composited pixels and 2-bit indices a byte each.
    const bool apart
        = layout.composite || (layout.bitDepth == 2 && layout.colorType == PNG_COLOR_TYPE_PALETTE);
    if (!apart && rowBytes > shape.stride)
        return kUnreadablePng;
    std::vector<png_byte> scratch(apart ? rowBytes * layout.height : 0);
    std::vector<png_bytep> rows(layout.height);
    for (png_uint_32 y = 0; y < layout.height; ++y)
        rows[y] = apart ? scratch.data() + rowBytes * y : RowOf(image, shape, static_cast<LONG>(y));
    if (!ReadRows(read, rows.data()))
        return kUnreadablePng;
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE)
        FillPalette(read, layout, image);
    else if (shape.bits <= 8)
        FillGrayRamp(image, shape.bits);
    if (!apart)
        return kOk;
    const int channels = Libpng().get_channels(read.Png(), read.Info());
    for (LONG y = 0; y < shape.height; ++y) {
        const png_byte* from = rows[static_cast<size_t>(y)];
        BYTE* row = RowOf(image, shape, y);
        for (LONG x = 0; x < shape.width; ++x) {
            const png_byte* pixel = from + static_cast<size_t>(x) * static_cast<size_t>(channels);
            if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
                SetIndex(row, x, 4, pixel[0]);
            } else if (channels == 2) {
                row[x] = OverWhite(pixel[0], pixel[1]);
            } else {
                const BYTE alpha = channels == 4 ? pixel[3] : 255;
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = OverWhite(pixel[c], alpha);
            }
        }
    }
    return kOk;
}

// One libpng write, destroyed on every path.
class PngWrite {
public:
    explicit PngWrite(std::vector<std::byte>& out)
    {
        m_png = Libpng().create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
        if (m_png)
            m_info = Libpng().create_info_struct(m_png);
        if (m_info)
            Libpng().set_write_fn(m_png, &out, WriteBytes, Flush);
    }
    PngWrite(const PngWrite&) = delete;
    PngWrite& operator=(const PngWrite&) = delete;
    ~PngWrite() { Libpng().destroy_write_struct(&m_png, m_info ? &m_info : nullptr); }

    explicit operator bool() const { return m_info != nullptr; }
    png_structp Png() const { return m_png; }
    png_infop Info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

bool WritePng(PngWrite& write, const ImageShape& shape, const pngform::PngPixels& pixels,
    const std::vector<png_color>& palette, int level, bool interlaced, png_bytepp rows)
{
    png_structp png = write.Png();
    png_infop info = write.Info();
    if (setjmp(PngJump(png)))
        return false;
    const int colorType = pixels.samples == pngform::Samples::Gray ? PNG_COLOR_TYPE_GRAY
        : pixels.samples == pngform::Samples::Palette              ? PNG_COLOR_TYPE_PALETTE
                                                                   : PNG_COLOR_TYPE_RGB;
    Libpng().set_IHDR(png, info, static_cast<png_uint_32>(shape.width),
        static_cast<png_uint_32>(shape.height), pixels.bits, colorType,
        interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        Libpng().set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    Libpng().set_compression_level(png, level);
    Libpng().write_info(png, info);
    if (colorType == PNG_COLOR_TYPE_RGB)
        Libpng().set_bgr(png);
    if (interlaced)
        Libpng().set_interlace_handling(png);
    Libpng().write_image(png, rows);
    Libpng().write_end(png, info);
    return true;
}

// Without libpng, PNG files read as damaged ones and cannot be written.
class PngCodec final : public ImageCodec {
public:
    ImageFormat Format() const override { return ImageFormat::Png; }
    std::string_view Name() const override { return "PNG"; }
    std::span<const std::string_view> Extensions() const override { return kExtensions; }
    KitCode UnreadableCode() const override { return kUnreadablePng; }

    bool Sniff(std::span<const std::byte> head) const override
    {
        return head.size() >= kSignature.size()
            && std::equal(kSignature.begin(), kSignature.end(), head.begin());
    }

    int DoReadInformation(std::span<const std::byte> file, ImageInformation& info) const override
    {
        if (!Sniff(file))
            return kUnreadablePng;
        // The header chunk alone: its width and height are checked before libpng sees them.
        if (file.size() < 33)
            return kUnreadablePng;
        const uint32_t width = BigEndian32(file, 16);
        const uint32_t height = BigEndian32(file, 20);
        if (width > static_cast<uint32_t>(gdi::kMaxDibSide)
            || height > static_cast<uint32_t>(gdi::kMaxDibSide)
            || static_cast<uint64_t>(width) * height > gdi::kMaxDibPixels)
            return width && height ? RefuseSize(info, width, height) : kUnreadablePng;
        if (!ChunksFitTheFile(file, kImageData) || !LoadLibpng())
            return kUnreadablePng;
        PngRead read(file);
        if (!read)
            return kNoMemory;
        PngLayout layout;
        if (!ReadLayout(read, layout))
            return kUnreadablePng;
        if (const int code = CheckStatedSize(
                info, static_cast<LONG>(layout.width), static_cast<LONG>(layout.height), layout.kitDepth))
            return code;
        info = ImageInformation { static_cast<LONG>(layout.width), static_cast<LONG>(layout.height),
            layout.kitDepth,
            layout.colorType == PNG_COLOR_TYPE_PALETTE ? layout.paletteEntries
                                                       : static_cast<int>(TableEntries(layout.kitDepth)),
            -1, layout.interlaced ? "deflate, interlaced" : "deflate" };
        DescribeTransparency(read, layout, info);
        return kOk;
    }

    int DoDecode(std::span<const std::byte> file, ImageDescriptor& image) const override
    {
        if (!ShapeOf(image).width)
            return kBadImageBuffer;
        if (!ChunksFitTheFile(file, kImageEnd) || !LoadLibpng())
            return kUnreadablePng;
        return DecodePng(file, image);
    }

    int DoEncode(const ImageDescriptor& image, int options, int, EncodedFile& file) const override
    {
        const ImageShape shape = ShapeOf(image);
        if (!shape.width)
            return kBadImageBuffer;
        if (!LoadLibpng())
            return kNotSupported;
        if (options < 0 || options > 10)
            options = 0;
        const bool interlaced = options == 10;
        const int level = interlaced ? 6 : options;
        // The smallest form that keeps every pixel's colour, whatever the image's depth and table.
        pngform::PngPixels pixels = pngform::SmallestForm(image, shape);
        std::vector<png_color> palette;
        for (uint32_t colour : pixels.palette)
            palette.push_back({ static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                static_cast<png_byte>(colour) });
        std::vector<png_bytep> rows(static_cast<size_t>(shape.height));
        for (LONG y = 0; y < shape.height; ++y) {
            rows[static_cast<size_t>(y)] = pixels.samples == pngform::Samples::Rgb
                ? RowOf(image, shape, y)
                : pixels.rows.data() + pixels.stride * static_cast<size_t>(y);
        }
        // Room for the rows uncompressed, so the file is not moved as it grows; pages never
        // written are never touched.
        std::vector<std::byte> out;
        out.reserve(
            (pixels.samples == pngform::Samples::Rgb ? shape.stride * static_cast<size_t>(shape.height)
                                                     : pixels.rows.size())
            + kChunkRoom);
        PngWrite write(out);
        if (!write)
            return kNoMemory;
        if (!WritePng(write, shape, pixels, palette, level, interlaced, rows.data()))
            return kInvalidData;
        file.bytes = std::move(out);
        return kOk;
    }
};

} // namespace

} // namespace pngfile

const ImageCodec& PngImageCodec()
{
    static const pngfile::PngCodec codec;
    return codec;
}

} // namespace imagingkit
