// TIFF files over libtiff, read and written in memory through client procedures. The first
// page (the others are counted): tiled pages in the forms TiffTiles.h reads are read from their
// samples to 24 bits; in strips, 1-, 4- and 8-bit palette and gray pictures keep their depth
// (white-is-zero gray with an inverted ramp); 16-bit CMYK in strips, which libtiff's RGBA reader
// does not take, is made 24-bit here as that reader makes 8-bit CMYK, its extra samples left as
// that reader leaves them; gray with alpha in strips is flattened on white here, its alpha taken
// as the file states it; every other form goes through that reader to 24 bits, alpha composited
// over white. Options are the kit's compression codes: 0 none (also 1 and values out
// of range); 2 CCITT modified Huffman at 1 bit, PackBits above; 3 CCITT Group 3 at 1 bit, LZW
// above; 4 CCITT Group 4 at 1 bit, Deflate above. The CCITT codes need a black-and-white
// picture: a 1-bit picture of two other colours is written with its palette and the code for
// deeper pictures.
#include "codecs/Codecs.h"

#include "ImageStore.h"
#include "codecs/CallbackBytes.h"
#include "codecs/TiffLibrary.h"
#include "codecs/TiffTiles.h"

#include <pravane/gdi/PackedDib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace tifffile {

namespace {

constexpr std::array<std::string_view, 2> kExtensions { "tif", "tiff" };
// No single allocation libtiff makes for a picture within the kit's limits is larger.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t { 512 } << 20;
// Beyond the rows, what a file the kit writes holds: its header, tags, colour map and strip table.
constexpr size_t kTagRoom = size_t { 64 } << 10;

// A file image in memory that libtiff reads, or grows as it writes.
struct MemoryFile {
    const std::byte* data = nullptr;
    size_t size = 0;
    std::vector<std::byte>* out = nullptr;
    size_t at = 0;
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const size_t available = file->at < file->size ? file->size - file->at : 0;
    const size_t taken = std::min(static_cast<size_t>(std::max<tmsize_t>(count, 0)), available);
    std::memcpy(buffer, file->data + file->at, taken);
    file->at += taken;
    return static_cast<tmsize_t>(taken);
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t count)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (!file->out || count < 0)
        return -1;
    const size_t n = static_cast<size_t>(count);
    if (!GrowWithoutThrowing(*file->out, file->at + n))
        return -1;
    std::memcpy(file->out->data() + file->at, buffer, n);
    file->at += n;
    file->data = file->out->data();
    file->size = file->out->size();
    return count;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const uint64_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? file->size : 0;
    const uint64_t target = base + offset; // libtiff passes backward moves as wrapped values
    if (target > (uint64_t { 1 } << 40))
        return static_cast<toff_t>(-1);
    file->at = static_cast<size_t>(target);
    return target;
}

int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->size;
}

// The file image is handed over as a mapped file, read in place: libtiff's own buffer for an
// uncompressed tile is rounded up to whole kilobytes, and its tile reads (the RGBA reader's
// among them) then refuse a tile of 16 x 16 or 48 x 48 RGB pixels for a byte count other than
// its size.
int MapProc(thandle_t handle, void** base, toff_t* size)
{
    const auto* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<std::byte*>(file->data); // libtiff only reads a file it maps
    *size = file->size;
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t) { }

int Quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: libtiff's own handler prints nothing either
}

// libtiff reads past a tag it cannot read with a warning (a colour map cut short turns a
// palette picture gray); a file with such a tag is damaged.
int NoteDamage(TIFF*, void* damaged, const char*, const char* format, va_list)
{
    if (damaged && std::strstr(format, "IO error"))
        *static_cast<bool*>(damaged) = true;
    return 1;
}

struct CloseTiff {
    void operator()(TIFF* tiff) const { Libtiff().Close(tiff); }
};
using Tiff = std::unique_ptr<TIFF, CloseTiff>;

Tiff OpenTiff(MemoryFile& file, const char* mode, bool* damaged = nullptr)
{
    const std::unique_ptr<TIFFOpenOptions, decltype(TiffCalls::OpenOptionsFree)> options(
        Libtiff().OpenOptionsAlloc(), Libtiff().OpenOptionsFree);
    if (!options)
        return nullptr;
    Libtiff().OpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
    Libtiff().OpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
    Libtiff().OpenOptionsSetWarningHandlerExtR(options.get(), NoteDamage, damaged);
    return Tiff(Libtiff().ClientOpenExt("picture", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc,
        SizeProc, MapProc, UnmapProc, options.get()));
}

// The first page's form and the depth the kit reads it at.
struct TiffLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bitsPerSample = 1;
    uint16_t samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t compression = COMPRESSION_NONE;
    bool indexed = false; // read by rows at its own depth
    bool cmyk16 = false; // 16-bit CMYK, pixels interleaved in strips, read by rows to 24 bits
    bool grayAlpha = false; // 8- or 16-bit gray and alpha in strips, read by rows to 24 bits
    bool tiles = false; // a tiled form read from its samples, to 24 bits
    uint16_t alpha = EXTRASAMPLE_UNSPECIFIED; // how the first extra sample holds alpha, if it does
    bool separatePlanes = false;
    int kitDepth = 0;
    std::string refused; // the form in words, when the codec does not read it
};

// Whether the page is 16-bit CMYK, and so not one libtiff's RGBA reader reads.
bool IsCmyk16(TIFF* tiff, const TiffLayout& layout)
{
    uint16_t inks = INKSET_CMYK;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_INKSET, &inks);
    return layout.photometric == PHOTOMETRIC_SEPARATED && layout.bitsPerSample == 16 && layout.samples >= 4
        && inks == INKSET_CMYK;
}

// How the page's first extra sample holds alpha (ExtraSamples), or unspecified when it has none.
uint16_t StatedAlpha(TIFF* tiff)
{
    uint16_t extraCount = 0;
    uint16_t* extras = nullptr;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extras);
    return extraCount >= 1 ? extras[0] : EXTRASAMPLE_UNSPECIFIED;
}

// Whether the page's alpha is flattened on white as it is read: alpha the file states, or the
// fourth sample of RGB, which libtiff's RGBA reader takes as alpha when the file says nothing.
bool FlattensAlpha(const TiffLayout& layout)
{
    return layout.alpha == EXTRASAMPLE_ASSOCALPHA || layout.alpha == EXTRASAMPLE_UNASSALPHA
        || (layout.photometric == PHOTOMETRIC_RGB && layout.samples >= 4);
}

// Whether the page is gray with an alpha sample: libtiff's RGBA reader gives its gray as stored at
// 8 bits, premultiplied in separate planes and without the alpha at 16 bits, whatever the file
// says, so strips are read here and tiles refused.
int ReadGrayAlphaForm(TIFF* tiff, TiffLayout& layout)
{
    const bool gray
        = layout.photometric == PHOTOMETRIC_MINISBLACK || layout.photometric == PHOTOMETRIC_MINISWHITE;
    const bool alpha = layout.samples >= 2
        && (layout.alpha == EXTRASAMPLE_ASSOCALPHA || layout.alpha == EXTRASAMPLE_UNASSALPHA);
    if (!gray || !alpha || (layout.bitsPerSample != 8 && layout.bitsPerSample != 16))
        return kOk;
    uint16_t planar = PLANARCONFIG_CONTIG;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    layout.grayAlpha = true;
    layout.separatePlanes = planar == PLANARCONFIG_SEPARATE;
    return kOk;
}

std::string CompressionName(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
        return "none";
    case COMPRESSION_CCITTRLE:
        return "CCITT modified Huffman";
    case COMPRESSION_CCITTFAX3:
        return "CCITT Group 3";
    case COMPRESSION_CCITTFAX4:
        return "CCITT Group 4";
    case COMPRESSION_LZW:
        return "LZW";
    case COMPRESSION_PACKBITS:
        return "PackBits";
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return "Deflate";
    case COMPRESSION_JPEG:
        return "JPEG";
    default:
        return "code " + std::to_string(compression);
    }
}

// Whether libtiff's RGBA reader takes the page, or the code that refuses it.
int CheckRgbaReaderTakes(TIFF* tiff, const TiffLayout& layout)
{
    char message[1024];
    if (Libtiff().RGBAImageOK(tiff, message))
        return kOk;
    const uint16_t bits = layout.bitsPerSample;
    return bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 ? kUnsupportedTiffBits
                                                                          : kUnsupportedCompression;
}

// A tiled page: read from its samples in the forms the tile reader takes, by the RGBA reader in
// the others it takes, and refused with its form named otherwise.
int ReadTiledLayout(TIFF* tiff, TiffLayout& layout)
{
    const tifftiles::TiledForm form = tifftiles::TiledFormOf(tiff);
    layout.kitDepth = 24;
    layout.alpha = form.alpha;
    if (!Libtiff().IsCODECConfigured(layout.compression)) {
        layout.refused = tifftiles::FormName(form) + ", compressed by " + CompressionName(layout.compression);
        return kUnsupportedCompression;
    }
    layout.tiles = tifftiles::ReadsForm(form);
    if (!layout.tiles) {
        if (const int code = CheckRgbaReaderTakes(tiff, layout)) {
            layout.refused = tifftiles::FormName(form);
            return code;
        }
        // That reader does not read uncompressed tiles whose bits come in reversed order.
        uint16_t fillOrder = FILLORDER_MSB2LSB;
        Libtiff().GetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fillOrder);
        if (fillOrder == FILLORDER_LSB2MSB && layout.compression == COMPRESSION_NONE) {
            layout.refused = tifftiles::FormName(form) + ", uncompressed, their bits in reversed order";
            return kUnreadableTiff;
        }
    }
    return CheckImageSize(static_cast<LONG>(layout.width), static_cast<LONG>(layout.height), layout.kitDepth);
}

int ReadLayout(TIFF* tiff, TiffLayout& layout)
{
    if (!Libtiff().GetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width)
        || !Libtiff().GetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height))
        return kUnreadableTiff;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
    if (!Libtiff().GetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric))
        layout.photometric = layout.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    if (layout.width == 0 || layout.height == 0)
        return kUnreadableTiff;
    if (layout.width > static_cast<uint32_t>(gdi::kMaxDibSide)
        || layout.height > static_cast<uint32_t>(gdi::kMaxDibSide))
        return kNoMemory;
    if (Libtiff().IsTiled(tiff))
        return ReadTiledLayout(tiff, layout);
    const bool oneSample = layout.samples == 1;
    const bool kept = layout.bitsPerSample == 1 || layout.bitsPerSample == 4 || layout.bitsPerSample == 8;
    const bool paletteOrGray = layout.photometric == PHOTOMETRIC_PALETTE
        || layout.photometric == PHOTOMETRIC_MINISBLACK || layout.photometric == PHOTOMETRIC_MINISWHITE;
    layout.indexed = oneSample && kept && paletteOrGray;
    layout.kitDepth = layout.indexed ? layout.bitsPerSample : 24;
    layout.alpha = StatedAlpha(tiff);
    if (const int code = ReadGrayAlphaForm(tiff, layout))
        return code;
    if (IsCmyk16(tiff, layout)) {
        uint16_t planar = PLANARCONFIG_CONTIG;
        Libtiff().GetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
        if (planar != PLANARCONFIG_CONTIG)
            return kUnsupportedTiffBits;
        layout.cmyk16 = true;
    } else if (!layout.indexed && !layout.grayAlpha) {
        if (const int code = CheckRgbaReaderTakes(tiff, layout))
            return code;
    }
    return CheckImageSize(static_cast<LONG>(layout.width), static_cast<LONG>(layout.height), layout.kitDepth);
}

void FillIndexedPalette(TIFF* tiff, const TiffLayout& layout, ImageDescriptor& image)
{
    const size_t entries = TableEntries(layout.kitDepth);
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (layout.photometric == PHOTOMETRIC_PALETTE
        && Libtiff().GetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) {
        // Colour maps hold 16-bit values; some writers put 8-bit ones there.
        bool eightBit = true;
        for (size_t i = 0; i < entries; ++i)
            eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
        const int shift = eightBit ? 0 : 8;
        for (size_t i = 0; i < entries; ++i)
            image.palette[i] = RGBQUAD { static_cast<BYTE>(blue[i] >> shift),
                static_cast<BYTE>(green[i] >> shift), static_cast<BYTE>(red[i] >> shift), 0 };
    } else {
        const bool inverted = layout.photometric == PHOTOMETRIC_MINISWHITE;
        for (size_t i = 0; i < entries; ++i) {
            auto level = static_cast<BYTE>(i * 255 / (entries - 1));
            if (inverted)
                level = static_cast<BYTE>(255 - level);
            image.palette[i] = RGBQUAD { level, level, level, 0 };
        }
    }
    image.colorCount = static_cast<int>(entries);
}

// Whether the page is 8-bit RGB in strips, pixels interleaved, no alpha, top row first: rows the
// RGBA reader would give as they are stored, which are then read straight into the image.
bool PlainRgb(TIFF* tiff, const TiffLayout& layout)
{
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    return layout.photometric == PHOTOMETRIC_RGB && layout.samples == 3 && layout.bitsPerSample == 8
        && planar == PLANARCONFIG_CONTIG && orientation == ORIENTATION_TOPLEFT && !Libtiff().IsTiled(tiff);
}

int ReadRgbRows(TIFF* tiff, ImageDescriptor& image, const ImageShape& shape)
{
    const tmsize_t lineBytes = Libtiff().ScanlineSize(tiff);
    if (lineBytes != static_cast<tmsize_t>(shape.width) * 3)
        return kUnreadableTiff;
    for (LONG y = 0; y < shape.height; ++y) {
        BYTE* row = RowOf(image, shape, y);
        if (Libtiff().ReadScanline(tiff, row, static_cast<uint32_t>(y), 0) < 0)
            return kUnreadableTiff;
        for (LONG x = 0; x < shape.width; ++x)
            std::swap(row[3 * x], row[3 * x + 2]);
    }
    return kOk;
}

int ReadCmyk16Rows(TIFF* tiff, const TiffLayout& layout, ImageDescriptor& image, const ImageShape& shape)
{
    const size_t samples = layout.samples;
    if (Libtiff().ScanlineSize(tiff) != static_cast<tmsize_t>(static_cast<size_t>(shape.width) * samples * 2))
        return kUnreadableTiff;
    std::vector<uint16_t> line(static_cast<size_t>(shape.width) * samples);
    for (LONG y = 0; y < shape.height; ++y) {
        if (Libtiff().ReadScanline(tiff, line.data(), static_cast<uint32_t>(y), 0) < 0)
            return kUnreadableTiff;
        BYTE* row = RowOf(image, shape, y);
        const uint16_t* ink = line.data();
        for (LONG x = 0; x < shape.width; ++x, ink += samples, row += 3) {
            row[0] = tifftiles::InkLeft(ink[2], ink[3], 0xFFFF); // blue, under yellow
            row[1] = tifftiles::InkLeft(ink[1], ink[3], 0xFFFF); // green, under magenta
            row[2] = tifftiles::InkLeft(ink[0], ink[3], 0xFFFF); // red, under cyan
        }
    }
    return kOk;
}

int ReadGrayAlphaRows(TIFF* tiff, const TiffLayout& layout, ImageDescriptor& image, const ImageShape& shape)
{
    const size_t width = static_cast<size_t>(shape.width);
    const size_t step = layout.separatePlanes ? 1 : layout.samples; // samples a pixel has in a line read
    const bool wide = layout.bitsPerSample == 16;
    const uint32_t full = wide ? 65535 : 255;
    const size_t lineBytes = width * step * (wide ? 2 : 1);
    if (Libtiff().ScanlineSize(tiff) != static_cast<tmsize_t>(lineBytes))
        return kUnreadableTiff;
    std::vector<uint16_t> line((lineBytes + 1) / 2); // 16-bit samples come in the machine's order
    const auto sample = [&](size_t i) -> uint32_t {
        return wide ? line[i] : reinterpret_cast<const uint8_t*>(line.data())[i];
    };
    // Separate planes: the whole alpha plane first, so that each plane's strips are read in order.
    std::vector<uint16_t> alphas(layout.separatePlanes ? width * static_cast<size_t>(shape.height) : 0);
    for (LONG y = 0; y < shape.height && layout.separatePlanes; ++y) {
        if (Libtiff().ReadScanline(tiff, line.data(), static_cast<uint32_t>(y), 1) < 0)
            return kUnreadableTiff;
        for (size_t x = 0; x < width; ++x)
            alphas[static_cast<size_t>(y) * width + x] = static_cast<uint16_t>(sample(x));
    }
    for (LONG y = 0; y < shape.height; ++y) {
        if (Libtiff().ReadScanline(tiff, line.data(), static_cast<uint32_t>(y), 0) < 0)
            return kUnreadableTiff;
        BYTE* row = RowOf(image, shape, y);
        for (size_t x = 0; x < width; ++x, row += 3) {
            const uint32_t alpha
                = layout.separatePlanes ? alphas[static_cast<size_t>(y) * width + x] : sample(x * step + 1);
            row[0] = row[1] = row[2] = tifftiles::OnWhite(sample(x * step), alpha, full,
                layout.alpha == EXTRASAMPLE_ASSOCALPHA, layout.photometric == PHOTOMETRIC_MINISWHITE);
        }
    }
    return kOk;
}

int DecodeTiff(std::span<const std::byte> bytes, ImageDescriptor& image)
{
    MemoryFile file { bytes.data(), bytes.size() };
    bool damaged = false;
    const Tiff tiff = OpenTiff(file, "r", &damaged);
    if (!tiff || damaged)
        return kUnreadableTiff;
    TiffLayout layout;
    if (const int code = ReadLayout(tiff.get(), layout))
        return code;
    const ImageShape shape = ShapeOf(image);
    if (shape.width != static_cast<LONG>(layout.width) || shape.height != static_cast<LONG>(layout.height)
        || shape.bits != layout.kitDepth)
        return kOutOfRange;
    if (layout.indexed) {
        const tmsize_t lineBytes = Libtiff().ScanlineSize(tiff.get());
        if (lineBytes <= 0 || static_cast<size_t>(lineBytes) > shape.stride)
            return kUnreadableTiff;
        for (LONG y = 0; y < shape.height; ++y) {
            if (Libtiff().ReadScanline(tiff.get(), RowOf(image, shape, y), static_cast<uint32_t>(y), 0) < 0)
                return kUnreadableTiff;
        }
        FillIndexedPalette(tiff.get(), layout, image);
        return kOk;
    }
    if (layout.tiles)
        return tifftiles::ReadTiles(tiff.get(), tifftiles::TiledFormOf(tiff.get()), image, shape);
    if (layout.cmyk16)
        return ReadCmyk16Rows(tiff.get(), layout, image, shape);
    if (layout.grayAlpha)
        return ReadGrayAlphaRows(tiff.get(), layout, image, shape);
    if (PlainRgb(tiff.get(), layout))
        return ReadRgbRows(tiff.get(), image, shape);
    std::vector<uint32_t> raster(static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height));
    // Stopping at the first strip that does not read: a damaged file gives no partial picture.
    constexpr int kStopOnError = 1;
    if (!Libtiff().ReadRGBAImageOriented(
            tiff.get(), layout.width, layout.height, raster.data(), ORIENTATION_TOPLEFT, kStopOnError))
        return kUnreadableTiff;
    for (LONG y = 0; y < shape.height; ++y) {
        BYTE* row = RowOf(image, shape, y);
        const uint32_t* from = raster.data() + static_cast<size_t>(y) * static_cast<size_t>(shape.width);
        for (LONG x = 0; x < shape.width; ++x) {
            // The reader gives colour with alpha premultiplied, whether the file's alpha is associated
            // or not: over white, add what the alpha leaves.
            const uint32_t pixel = from[x];
            const int clear = 255 - static_cast<int>(TIFFGetA(pixel));
            row[3 * x] = static_cast<BYTE>(std::min(255, static_cast<int>(TIFFGetB(pixel)) + clear));
            row[3 * x + 1] = static_cast<BYTE>(std::min(255, static_cast<int>(TIFFGetG(pixel)) + clear));
            row[3 * x + 2] = static_cast<BYTE>(std::min(255, static_cast<int>(TIFFGetR(pixel)) + clear));
        }
    }
    return kOk;
}

// The photometric a 1-bit picture is written with when it is black and white.
std::optional<uint16_t> BilevelPhotometric(const ImageDescriptor& image, const ImageShape& shape)
{
    if (shape.bits != 1)
        return std::nullopt;
    auto is = [](const RGBQUAD& q, BYTE level) {
        return q.rgbRed == level && q.rgbGreen == level && q.rgbBlue == level;
    };
    if (is(image.palette[0], 0) && is(image.palette[1], 255))
        return PHOTOMETRIC_MINISBLACK;
    if (is(image.palette[0], 255) && is(image.palette[1], 0))
        return PHOTOMETRIC_MINISWHITE; // which is 0
    return std::nullopt;
}

uint16_t CompressionFor(int options, bool bilevel)
{
    switch (options) {
    case 2:
        return bilevel ? COMPRESSION_CCITTRLE : COMPRESSION_PACKBITS;
    case 3:
        return bilevel ? COMPRESSION_CCITTFAX3 : COMPRESSION_LZW;
    case 4:
        return bilevel ? COMPRESSION_CCITTFAX4 : COMPRESSION_ADOBE_DEFLATE;
    default:
        return COMPRESSION_NONE;
    }
}

int EncodeTiff(
    const ImageDescriptor& image, const ImageShape& shape, int options, std::vector<std::byte>& out)
{
    // Room for the rows uncompressed, what PackBits adds at worst (a byte in 128) and the tags,
    // so the file is not moved as it grows.
    const size_t rows = shape.stride * static_cast<size_t>(shape.height);
    out.reserve(rows + rows / 128 + kTagRoom);
    MemoryFile file { nullptr, 0, &out };
    const Tiff tiff = OpenTiff(file, "w");
    if (!tiff)
        return kNoMemory;
    TIFF* t = tiff.get();
    const std::optional<uint16_t> bilevel = BilevelPhotometric(image, shape);
    const bool indexed = shape.bits <= 8;
    Libtiff().SetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(shape.width));
    Libtiff().SetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(shape.height));
    Libtiff().SetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(indexed ? shape.bits : 8));
    Libtiff().SetField(t, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(indexed ? 1 : 3));
    Libtiff().SetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    Libtiff().SetField(t, TIFFTAG_COMPRESSION, CompressionFor(options, bilevel.has_value()));
    Libtiff().SetField(t, TIFFTAG_PHOTOMETRIC,
        bilevel       ? *bilevel
            : indexed ? PHOTOMETRIC_PALETTE
                      : PHOTOMETRIC_RGB);
    std::vector<uint16_t> map;
    if (indexed && !bilevel) {
        const size_t entries = TableEntries(shape.bits);
        const size_t count
            = image.colorCount > 0 ? std::min(static_cast<size_t>(image.colorCount), entries) : entries;
        map.assign(3 * entries, 0);
        for (size_t i = 0; i < count; ++i) {
            map[i] = static_cast<uint16_t>(image.palette[i].rgbRed * 257);
            map[entries + i] = static_cast<uint16_t>(image.palette[i].rgbGreen * 257);
            map[2 * entries + i] = static_cast<uint16_t>(image.palette[i].rgbBlue * 257);
        }
        Libtiff().SetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + entries, map.data() + 2 * entries);
    }
    Libtiff().SetField(t, TIFFTAG_ROWSPERSTRIP, Libtiff().DefaultStripSize(t, 0));
    std::vector<BYTE> line(shape.stride);
    for (LONG y = 0; y < shape.height; ++y) {
        const BYTE* row = RowOf(image, shape, y);
        std::memcpy(line.data(), row, shape.stride);
        if (!indexed) {
            for (LONG x = 0; x < shape.width; ++x)
                std::swap(line[3 * static_cast<size_t>(x)], line[3 * static_cast<size_t>(x) + 2]);
        }
        if (Libtiff().WriteScanline(t, line.data(), static_cast<uint32_t>(y), 0) < 0)
            return kInvalidData;
    }
    if (!Libtiff().WriteDirectory(t))
        return kInvalidData;
    return kOk;
}

// Without libtiff, TIFF files read as damaged ones and cannot be written.
class TiffCodec final : public ImageCodec {
public:
    ImageFormat Format() const override { return ImageFormat::Tiff; }
    std::string_view Name() const override { return "TIFF"; }
    std::span<const std::string_view> Extensions() const override { return kExtensions; }
    KitCode UnreadableCode() const override { return kUnreadableTiff; }

    bool Sniff(std::span<const std::byte> head) const override
    {
        if (head.size() < 4)
            return false;
        const bool intel = head[0] == std::byte('I') && head[1] == std::byte('I') && head[3] == std::byte(0)
            && (head[2] == std::byte(42) || head[2] == std::byte(43));
        const bool motorola = head[0] == std::byte('M') && head[1] == std::byte('M')
            && head[2] == std::byte(0) && (head[3] == std::byte(42) || head[3] == std::byte(43));
        return intel || motorola;
    }

    int DoReadInformation(std::span<const std::byte> bytes, ImageInformation& info) const override
    {
        if (!Sniff(bytes) || !LoadLibtiff())
            return kUnreadableTiff;
        MemoryFile file { bytes.data(), bytes.size() };
        bool damaged = false;
        const Tiff tiff = OpenTiff(file, "r", &damaged);
        if (!tiff || damaged)
            return kUnreadableTiff;
        TiffLayout layout;
        if (const int code = ReadLayout(tiff.get(), layout)) {
            info.refusedForm = layout.refused;
            return code == kNoMemory ? RefuseSize(info, layout.width, layout.height) : code;
        }
        info = ImageInformation { static_cast<LONG>(layout.width), static_cast<LONG>(layout.height),
            layout.kitDepth, layout.indexed ? static_cast<int>(TableEntries(layout.kitDepth)) : 0, -1,
            CompressionName(layout.compression) };
        info.frames = std::max(1, static_cast<int>(Libtiff().NumberOfDirectories(tiff.get())));
        if (FlattensAlpha(layout))
            info.flattenedTransparency = "an alpha channel";
        return kOk;
    }

    int DoDecode(std::span<const std::byte> file, ImageDescriptor& image) const override
    {
        if (!ShapeOf(image).width)
            return kBadImageBuffer;
        if (!LoadLibtiff())
            return kUnreadableTiff;
        return DecodeTiff(file, image);
    }

    int DoEncode(const ImageDescriptor& image, int options, int, EncodedFile& file) const override
    {
        const ImageShape shape = ShapeOf(image);
        if (!shape.width)
            return kBadImageBuffer;
        if (!LoadLibtiff())
            return kNotSupported;
        std::vector<std::byte> out;
        if (const int code = EncodeTiff(image, shape, options, out))
            return code;
        file.bytes = std::move(out);
        return kOk;
    }
};

} // namespace

} // namespace tifffile

const ImageCodec& TiffImageCodec()
{
    static const tifffile::TiffCodec codec;
    return codec;
}

} // namespace imagingkit
