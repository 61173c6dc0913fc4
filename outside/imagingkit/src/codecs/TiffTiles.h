// Tiled TIFF pages read tile by tile into the kit's 24-bit rows. libtiff's RGBA reader steps
// through a 16-bit gray tile that runs past the picture's edge as if it ended there, so the
// layouts the codec reads in strips are read here from their samples when they come in tiles:
// gray of 1, 2, 4, 8 and 16 bits, palette of up to 8, RGB and CMYK of 8 and 16, with an alpha
// sample or without, pixels interleaved or in separate planes.
#pragma once

#include "ImageStore.h"
#include "codecs/TiffLibrary.h"

#include <string>

namespace imagingkit::tifftiles {

// What a tiled page holds, as its tags state it.
struct TiledForm {
    uint16_t bitsPerSample = 1;
    uint16_t samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t alpha = EXTRASAMPLE_UNSPECIFIED; // how the first extra sample holds alpha
    uint16_t orientation = ORIENTATION_TOPLEFT;
    bool cmykInks = true; // separated inks are cyan, magenta, yellow and black
    bool separatePlanes = false;
};

// What a tiled page's tags state of its form.
TiledForm TiledFormOf(TIFF* tiff);

// Whether the tile reader reads the form; a form it does not read goes to libtiff's RGBA reader.
bool ReadsForm(const TiledForm& form);

// The form in words for people ("16-bit gray with alpha in tiles"), to name one that is refused.
std::string FormName(const TiledForm& form);

// A sample of `full` at most, and its alpha of the same `full`, shown over white at 8 bits; the
// sample is a lightness, or ink when `ink` (white-is-zero gray). Associated alpha holds the
// sample already multiplied by it.
BYTE OnWhite(uint32_t sample, uint32_t alpha, uint32_t full, bool associated, bool ink);

// What an ink and the black leave of white, both of `full` at most, at 8 bits: as libtiff's RGBA
// reader takes 8-bit CMYK.
BYTE InkLeft(uint32_t ink, uint32_t black, uint32_t full);

// Reads the page's tiles into the 24-bit image of the page's size: 0 or the kit's code for an
// unreadable file.
int ReadTiles(TIFF* tiff, const TiledForm& form, ImageDescriptor& image, const ImageShape& shape);

} // namespace imagingkit::tifftiles
