// The kit's roles by name beside the ordinals they are known by.
#include <imagingkit/ImageFiles.h>

#include <array>

namespace imagingkit {

namespace {

// The rows are not sorted by name or by ordinal, so a lookup has to go through them one by one. No
// ordinal appears twice, either here or against the nonzero ones in kFormats, and a new row should
// keep it that way. The array takes its length from the rows, so adding one needs no count
// changed.
constexpr std::array kRoles {
    KitRole { "AllocateImage", 3 },
    KitRole { "FreeImage", 36 },
    KitRole { "CopyDibImage", 26 },
    KitRole { "ViewDibImage", 86 },
    KitRole { "MoveImage", 23 },
    KitRole { "AllocatePackedDibImage", 160 },
    KitRole { "CopyImagePixels", 20 },
    KitRole { "WriteBackImage", 43 },
    KitRole { "SetWorkingArea", 84 },
    KitRole { "CheckWorkingArea", 12 },
    KitRole { "ResizeImage", 72 },
    KitRole { "ReduceImageColors", 70 },
    KitRole { "ExpandToEightBits", 16 },
    KitRole { "ConvertToTrueColor", 18 },
    KitRole { "MatchImagePalette", 57 },
    KitRole { "CopyImagePalette", 22 },
    KitRole { "ConvertToGray", 15 },
    KitRole { "QuantizeImage", 19 },
    KitRole { "ReduceAndDither", 168 },
    KitRole { "MatchImagePaletteDithered", 167 },
    KitRole { "SetDefaultPalette", 127 },
    KitRole { "SetStandardPalette", 128 },
    KitRole { "ShowImage", 113 },
    KitRole { "DitherForScreen", 14 },
    KitRole { "ConvertToOneBit", 17 },
    KitRole { "ImageFromBitmap", 186 },
    KitRole { "ImageHistogram", 10 },
    KitRole { "ConvolveImage", 58 },
    KitRole { "StretchContrast", 30 },
    KitRole { "FillImage", 117 },
    KitRole { "RotateImage", 169 },
    KitRole { "Blur", 5 },
    KitRole { "BlurBelowThreshold", 6 },
    KitRole { "ChangeBrightness", 11 },
    KitRole { "Cover", 24 },
    KitRole { "CoverClear", 189 },
    KitRole { "Dilate", 191 },
    KitRole { "Erode", 190 },
    KitRole { "ExchangeLevel", 29 },
    KitRole { "CorrectGamma", 129 },
    KitRole { "BrightenFromHistogram", 39 },
    KitRole { "EqualizeHistogram", 40 },
    KitRole { "Kodalith", 44 },
    KitRole { "Negative", 61 },
    KitRole { "Pixellize", 66 },
    KitRole { "RemoveNoise", 71 },
    KitRole { "SharpenGently", 88 },
    KitRole { "Sharpen", 87 },
    KitRole { "Outline", 63 },
};

// The six numbers are matched to the members of FormatOrdinals by position alone, so swapping two
// of them still compiles. Pcx and Targa carry 0 in the second, fourth and sixth places, and code
// that reads the rows has to expect that.
constexpr std::array kFormats {
    FormatOrdinals { ImageFormat::Bmp, 7, 202, 47, 203, 76, 205 },
    FormatOrdinals { ImageFormat::Gif, 38, 198, 49, 199, 162, 201 },
    FormatOrdinals { ImageFormat::Png, 181, 210, 179, 211, 182, 213 },
    FormatOrdinals { ImageFormat::Jpeg, 122, 170, 120, 171, 193, 194 },
    FormatOrdinals { ImageFormat::Pcx, 64, 0, 51, 0, 79, 0 },
    FormatOrdinals { ImageFormat::Targa, 108, 0, 54, 0, 81, 0 },
    FormatOrdinals { ImageFormat::Tiff, 110, 206, 55, 207, 82, 209 },
};

} // namespace

// The span points into a constant array with static storage, so it stays valid for as long as the
// module is loaded, and the caller has nothing to free.
std::span<const KitRole> KitRoles()
{
    return kRoles;
}

// Refers to static storage in the same way as KitRoles, one row per format.
std::span<const FormatOrdinals> FormatRoleOrdinals()
{
    return kFormats;
}

} // namespace imagingkit
