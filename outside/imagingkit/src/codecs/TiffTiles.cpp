// Tiled pages read from their samples, tile by tile, each pixel shown over white at 24 bits.
#include "codecs/TiffTiles.h"

#include <imagingkit/KitCodes.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace imagingkit::tifftiles {

namespace {

bool IsGray(const TiledForm& form)
{
    return form.photometric == PHOTOMETRIC_MINISBLACK || form.photometric == PHOTOMETRIC_MINISWHITE;
}

// The samples of a pixel that make its colour: the gray or index, three of colour (red, green
// and blue, or another space's), or the four inks.
uint16_t ColourSamples(const TiledForm& form)
{
    switch (form.photometric) {
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_YCBCR:
    case PHOTOMETRIC_CIELAB:
        return 3;
    case PHOTOMETRIC_SEPARATED:
        return 4;
    default:
        return 1;
    }
}

// Whether the sample after the colour is alpha, and shown so: gray and RGB with alpha the file
// states, and the fourth sample of RGB, which libtiff takes as associated alpha when the file
// says nothing.
bool HasAlpha(const TiledForm& form)
{
    const bool stated = form.alpha == EXTRASAMPLE_ASSOCALPHA || form.alpha == EXTRASAMPLE_UNASSALPHA;
    if (IsGray(form))
        return stated && form.samples >= 2;
    return form.photometric == PHOTOMETRIC_RGB && form.samples >= 4;
}

bool Associated(const TiledForm& form)
{
    return form.alpha != EXTRASAMPLE_UNASSALPHA;
}

// Sample `index` of a row of packed samples, highest bits first, 16-bit ones in the machine's
// order as libtiff leaves them.
uint32_t SampleAt(const uint8_t* row, size_t index, int bits)
{
    switch (bits) {
    case 8:
        return row[index];
    case 16: {
        uint16_t value = 0;
        std::memcpy(&value, row + 2 * index, 2);
        return value;
    }
    default: {
        const size_t bit = index * static_cast<size_t>(bits);
        const int shift = 8 - bits - static_cast<int>(bit & 7);
        return (row[bit >> 3] >> shift) & ((1u << bits) - 1);
    }
    }
}

// The palette as 8-bit colours, red, green and blue an entry; empty when the file has none.
// Colour maps hold 16-bit values; some writers put 8-bit ones there.
std::vector<std::array<BYTE, 3>> PaletteOf(TIFF* tiff, int bits)
{
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (!Libtiff().GetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        return {};
    const size_t entries = size_t { 1 } << bits;
    bool eightBit = true;
    for (size_t i = 0; i < entries; ++i)
        eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
    const int shift = eightBit ? 0 : 8;
    std::vector<std::array<BYTE, 3>> palette(entries);
    for (size_t i = 0; i < entries; ++i)
        palette[i] = { static_cast<BYTE>(red[i] >> shift), static_cast<BYTE>(green[i] >> shift),
            static_cast<BYTE>(blue[i] >> shift) };
    return palette;
}

// Shows one pixel's samples as blue, green and red. 16-bit RGB is taken to 8 bits a sample before
// its alpha is applied, as libtiff's RGBA reader takes it in strips, so that a page reads alike
// in tiles and in strips; gray keeps its 16 bits, as the codec's own reading of strips does.
class PixelShader {
public:
    PixelShader(const TiledForm& form, std::vector<std::array<BYTE, 3>> palette)
        : m_form(form)
        , m_narrowed(form.photometric == PHOTOMETRIC_RGB && form.bitsPerSample == 16)
        , m_full(m_narrowed ? 255 : (1u << form.bitsPerSample) - 1)
        , m_alpha(HasAlpha(form))
        , m_associated(Associated(form))
        , m_palette(std::move(palette))
    {
    }

    // Samples the pixel needs: its colour's, then its alpha's when it shows one.
    size_t Needed() const { return ColourSamples(m_form) + (m_alpha ? 1u : 0u); }

    void Shade(const uint32_t* wide, BYTE* bgr) const
    {
        std::array<uint32_t, 5> narrow;
        const uint32_t* s = wide;
        if (m_narrowed) {
            for (size_t i = 0; i < Needed(); ++i)
                narrow[i] = (wide[i] * 255 + 32767) / 65535;
            s = narrow.data();
        }
        const uint32_t alpha = m_alpha ? s[ColourSamples(m_form)] : m_full;
        switch (m_form.photometric) {
        case PHOTOMETRIC_PALETTE: {
            const std::array<BYTE, 3>& colour = m_palette[s[0]];
            bgr[0] = colour[2];
            bgr[1] = colour[1];
            bgr[2] = colour[0];
            break;
        }
        case PHOTOMETRIC_RGB:
            for (int c = 0; c < 3; ++c)
                bgr[2 - c] = OnWhite(s[c], alpha, m_full, m_associated, false);
            break;
        case PHOTOMETRIC_SEPARATED:
            for (int c = 0; c < 3; ++c)
                bgr[2 - c] = InkLeft(s[c], s[3], m_full);
            break;
        default:
            bgr[0] = bgr[1] = bgr[2]
                = OnWhite(s[0], alpha, m_full, m_associated, m_form.photometric == PHOTOMETRIC_MINISWHITE);
        }
    }

private:
    TiledForm m_form;
    bool m_narrowed;
    uint32_t m_full;
    bool m_alpha;
    bool m_associated;
    std::vector<std::array<BYTE, 3>> m_palette;
};

// Where a pixel of the page's stored order lands in the picture, top row first.
struct Placement {
    bool mirrored = false;
    bool upsideDown = false;
};

Placement PlacementOf(uint16_t orientation)
{
    return { orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_BOTRIGHT,
        orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_BOTLEFT };
}

// No tile is larger than the largest single allocation libtiff is allowed for the page.
constexpr tmsize_t kLargestTile = tmsize_t { 512 } << 20;

} // namespace

TiledForm TiledFormOf(TIFF* tiff)
{
    TiledForm form;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &form.bitsPerSample);
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &form.samples);
    if (!Libtiff().GetField(tiff, TIFFTAG_PHOTOMETRIC, &form.photometric))
        form.photometric = form.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    uint16_t extraCount = 0;
    uint16_t* extras = nullptr;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extras);
    form.alpha = extraCount >= 1 ? extras[0] : EXTRASAMPLE_UNSPECIFIED;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &form.orientation);
    uint16_t inks = INKSET_CMYK;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_INKSET, &inks);
    form.cmykInks = inks == INKSET_CMYK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    Libtiff().GetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    form.separatePlanes = planar == PLANARCONFIG_SEPARATE;
    return form;
}

bool ReadsForm(const TiledForm& form)
{
    const uint16_t bits = form.bitsPerSample;
    const bool wholeBytes = bits == 8 || bits == 16;
    if (form.orientation < ORIENTATION_TOPLEFT || form.orientation > ORIENTATION_BOTLEFT)
        return false;
    switch (form.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        return bits == 1 || bits == 2 || bits == 4 || wholeBytes;
    case PHOTOMETRIC_PALETTE:
        return (bits == 1 || bits == 2 || bits == 4 || bits == 8) && form.samples == 1;
    case PHOTOMETRIC_RGB:
        return wholeBytes && form.samples >= 3;
    case PHOTOMETRIC_SEPARATED:
        return wholeBytes && form.samples >= 4 && form.cmykInks;
    default:
        return false;
    }
}

std::string FormName(const TiledForm& form)
{
    std::string kind;
    switch (form.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        kind = "gray";
        break;
    case PHOTOMETRIC_PALETTE:
        kind = "palette";
        break;
    case PHOTOMETRIC_RGB:
        kind = "RGB";
        break;
    case PHOTOMETRIC_SEPARATED:
        kind = form.cmykInks ? "CMYK" : "separated inks";
        break;
    case PHOTOMETRIC_YCBCR:
        kind = "YCbCr";
        break;
    case PHOTOMETRIC_CIELAB:
        kind = "CIE L*a*b*";
        break;
    default:
        kind = "photometric " + std::to_string(form.photometric);
    }
    std::string name = std::to_string(form.bitsPerSample) + "-bit " + kind;
    if (form.samples > ColourSamples(form))
        name += HasAlpha(form)
            ? " with alpha"
            : " with " + std::to_string(form.samples - ColourSamples(form)) + " extra samples";
    if (form.separatePlanes)
        name += " in separate planes";
    return name + " in tiles";
}

BYTE OnWhite(uint32_t sample, uint32_t alpha, uint32_t full, bool associated, bool ink)
{
    const uint64_t whole = uint64_t { full } * full;
    uint64_t covered = 0; // the covered part's lightness, out of full * full
    if (associated) {
        const uint64_t stored = std::min(sample, alpha);
        covered = (ink ? alpha - stored : stored) * full;
    } else {
        covered = uint64_t { ink ? full - sample : sample } * alpha;
    }
    const uint64_t shown = covered + uint64_t { full - alpha } * full;
    return static_cast<BYTE>((shown * 255 + whole / 2) / whole);
}

BYTE InkLeft(uint32_t ink, uint32_t black, uint32_t full)
{
    const uint64_t whole = uint64_t { full } * full;
    const uint64_t left = uint64_t { full - ink } * (full - black);
    return static_cast<BYTE>((left * 255 + whole / 2) / whole);
}

int ReadTiles(TIFF* tiff, const TiledForm& form, ImageDescriptor& image, const ImageShape& shape)
{
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    Libtiff().GetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    Libtiff().GetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
    const tmsize_t tileBytes = Libtiff().TileSize(tiff);
    const tmsize_t rowBytes = Libtiff().TileRowSize(tiff);
    const size_t rowSamples = static_cast<size_t>(tileWidth) * (form.separatePlanes ? 1 : form.samples);
    if (tileWidth == 0 || tileLength == 0 || rowBytes <= 0 || tileBytes / rowBytes < tmsize_t { tileLength }
        || static_cast<uint64_t>(rowBytes) * 8 < uint64_t { rowSamples } * form.bitsPerSample)
        return kUnreadableTiff;
    if (tileBytes > kLargestTile)
        return kNoMemory;
    std::vector<std::array<BYTE, 3>> palette;
    if (form.photometric == PHOTOMETRIC_PALETTE && (palette = PaletteOf(tiff, form.bitsPerSample)).empty())
        return kUnreadableTiff;
    const PixelShader shader(form, std::move(palette));
    // Interleaved samples come in one tile a place; separate planes in a tile each, of which only
    // those of the colour and its alpha are read.
    const size_t planes = form.separatePlanes ? shader.Needed() : 1;
    std::vector<std::vector<uint8_t>> tiles(planes, std::vector<uint8_t>(static_cast<size_t>(tileBytes)));
    const Placement placement = PlacementOf(form.orientation);
    const auto width = static_cast<uint32_t>(shape.width);
    const auto height = static_cast<uint32_t>(shape.height);
    std::array<uint32_t, 5> samples {};
    for (uint32_t top = 0; top < height; top += tileLength) {
        for (uint32_t left = 0; left < width; left += tileWidth) {
            for (size_t p = 0; p < planes; ++p) {
                const uint32_t tile = Libtiff().ComputeTile(tiff, left, top, 0, static_cast<uint16_t>(p));
                if (Libtiff().ReadEncodedTile(tiff, tile, tiles[p].data(), tileBytes) < 0)
                    return kUnreadableTiff;
            }
            // A tile past the picture's edge holds padding there, which is passed over.
            const uint32_t rows = std::min(tileLength, height - top);
            const uint32_t columns = std::min(tileWidth, width - left);
            for (uint32_t r = 0; r < rows; ++r) {
                const uint32_t y = placement.upsideDown ? height - 1 - (top + r) : top + r;
                BYTE* out = RowOf(image, shape, static_cast<LONG>(y));
                const size_t at = static_cast<size_t>(r) * static_cast<size_t>(rowBytes);
                for (uint32_t c = 0; c < columns; ++c) {
                    for (size_t s = 0; s < shader.Needed(); ++s) {
                        samples[s] = form.separatePlanes
                            ? SampleAt(tiles[s].data() + at, c, form.bitsPerSample)
                            : SampleAt(
                                tiles[0].data() + at, size_t { c } * form.samples + s, form.bitsPerSample);
                    }
                    const uint32_t x = placement.mirrored ? width - 1 - (left + c) : left + c;
                    shader.Shade(samples.data(), out + 3 * static_cast<size_t>(x));
                }
            }
        }
    }
    return kOk;
}

} // namespace imagingkit::tifftiles
