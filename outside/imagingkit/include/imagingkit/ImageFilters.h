// The kit's image filters and its outline. Contrast expansion is the contrast stretch role and
// gray the gray conversion (ImageRoles.h).
//
// Every filter reads `source` and gives its result to `target`, which may be the source itself:
// whatever image `target` held is freed (a view is only let go) and replaced by the result, and
// on failure both are left as they were. Filters work on the whole picture; the working area is
// not consulted. Parameters out of range give -1 and change nothing.
//
// Pictures are worked on as samples: a 24-bit picture as its blue, green and red bytes, an
// 8-bit picture whose table is the gray ramp as its indices, any other indexed picture as the
// colours its table gives. Filters that map each colour on its own keep the depth (on an indexed
// picture they change its table); filters that mix neighbours give an 8-bit gray picture from
// gray samples and a 24-bit one otherwise.
#pragma once

#include <imagingkit/ImagingKit.h>

namespace imagingkit {

// Colour by colour. Levels are 0..255.
IMAGINGKIT_API int Negative(const ImageDescriptor* source, ImageDescriptor* target);
// Adds `amount` (-255..255) to every sample, clamped.
IMAGINGKIT_API int ChangeBrightness(int amount, const ImageDescriptor* source, ImageDescriptor* target);
// 255 * (v / 255)^(1 / gamma); gamma in (0, 10].
IMAGINGKIT_API int CorrectGamma(double gamma, const ImageDescriptor* source, ImageDescriptor* target);
// Samples from `low` to `high` (0 <= low <= high <= 255) become `level` (0..255).
IMAGINGKIT_API int ExchangeLevel(
    int low, int high, int level, const ImageDescriptor* source, ImageDescriptor* target);
// A colour whose intensity (0.299 R + 0.587 G + 0.114 B) is above `threshold` (0..255) becomes
// white, any other black.
IMAGINGKIT_API int Kodalith(int threshold, const ImageDescriptor* source, ImageDescriptor* target);
// Every sample scaled so that the brightest sample of the picture becomes 255.
IMAGINGKIT_API int BrightenFromHistogram(const ImageDescriptor* source, ImageDescriptor* target);
// Each channel mapped through its cumulative histogram, level 0's share taken as black.
IMAGINGKIT_API int EqualizeHistogram(const ImageDescriptor* source, ImageDescriptor* target);

// Neighbourhoods; the picture's edge pixels stand for those beyond it.
// 1 2 1 / 2 4 2 / 1 2 1, divided by 16.
IMAGINGKIT_API int Blur(const ImageDescriptor* source, ImageDescriptor* target);
// The blur taken only where it differs from the sample by at most `threshold` (0..255).
IMAGINGKIT_API int BlurBelowThreshold(int threshold, const ImageDescriptor* source, ImageDescriptor* target);
// -1 -1 -1 / -1 9 -1 / -1 -1 -1.
IMAGINGKIT_API int Sharpen(const ImageDescriptor* source, ImageDescriptor* target);
// 0 -1 0 / -1 8 -1 / 0 -1 0, divided by 4.
IMAGINGKIT_API int SharpenGently(const ImageDescriptor* source, ImageDescriptor* target);
// The largest (Dilate) or smallest (Erode) sample of each 3 x 3 neighbourhood, `passes` times
// (1..100).
IMAGINGKIT_API int Dilate(int passes, const ImageDescriptor* source, ImageDescriptor* target);
IMAGINGKIT_API int Erode(int passes, const ImageDescriptor* source, ImageDescriptor* target);
// The median of each 3 x 3 neighbourhood, channel by channel.
IMAGINGKIT_API int RemoveNoise(const ImageDescriptor* source, ImageDescriptor* target);
// Squares of `side` (1..1024) pixels from the top-left, each filled with its mean.
IMAGINGKIT_API int Pixellize(int side, const ImageDescriptor* source, ImageDescriptor* target);

// Two pictures: `cover` laid over `source` from their top-left pixels; the result has the
// source's size. Cover: with an opacity of `percent` (0..100). CoverClear: opaque, but the
// cover's pixels of the colour `clear` (0x00BBGGRR, 0..0xFFFFFF) let the source show.
IMAGINGKIT_API int Cover(
    int percent, const ImageDescriptor* source, const ImageDescriptor* cover, ImageDescriptor* target);
IMAGINGKIT_API int CoverClear(
    int clear, const ImageDescriptor* source, const ImageDescriptor* cover, ImageDescriptor* target);

// The kit's outline: edges: each sample becomes |8 x centre - its eight neighbours|, clamped to 255.
IMAGINGKIT_API int Outline(const ImageDescriptor* source, ImageDescriptor* target);

} // namespace imagingkit
