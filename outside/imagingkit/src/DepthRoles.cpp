// The depth conversions: indexed images widened to 8 bits, any image made 24-bit or gray.
#include "PixelRows.h"
#include "RoleChecks.h"

#include <imagingkit/ImageRoles.h>

#include <algorithm>
#include <vector>

namespace imagingkit {

// Converts images between depths row by row, the target having been allocated by the caller at the
// source's size. Widening to 8 bits copies indices and palette, while the true-colour and gray
// conversions read each row as colours into a buffer and write it out from there. Each role checks
// the shapes and depths before it writes, so a refused call changes nothing.
int ExpandToEightBits(const ImageDescriptor* source, ImageDescriptor* target)
{
    const ImageShape from = PresentShape(source);
    const ImageShape to = PresentShape(target);
    if (const int code = CheckPair(from, to))
        return code;
    if (from.bits > 8 || to.bits != 8)
        return kBitsNotSupported;
    for (LONG y = 0; y < from.height; ++y) {
        const BYTE* in = RowOf(*source, from, y);
        BYTE* out = RowOf(*target, to, y);
        // The two descriptors share their pixels, so the row already holds its indices.
        if (in == out)
            continue;
        for (LONG x = 0; x < from.width; ++x)
            out[x] = IndexAt(in, x, from.bits);
    }
    const std::span<const RGBQUAD> palette = UsedPalette(*source, from);
    const size_t room = PaletteRoom(*target, to);
    const size_t count = std::min(palette.size(), room);
    // With a shared table the clearing would wipe the colours about to be copied. Otherwise a
    // 16-colour source leaves entries 16 to 255 black.
    if (target->palette != source->palette) {
        std::fill_n(target->palette, room, RGBQUAD {});
        std::copy_n(palette.begin(), count, target->palette);
    }
    target->colorCount = static_cast<int>(count);
    return kOk;
}

int ConvertToTrueColor(const ImageDescriptor* source, ImageDescriptor* target)
{
    return RoleBoundary([&] {
        const ImageShape from = PresentShape(source);
        const ImageShape to = PresentShape(target);
        if (const int code = CheckPair(from, to))
            return code;
        if (to.bits != 24)
            return static_cast<int>(kBitsNotSupported);
        // One buffer serves all rows; each is read whole before it is written.
        std::vector<Rgb> row(static_cast<size_t>(from.width));
        for (LONG y = 0; y < from.height; ++y) {
            ReadColors(*source, from, y, 0, row);
            WriteColors(*target, to, y, 0, row);
        }
        target->colorCount = 0;
        return static_cast<int>(kOk);
    });
}

int ConvertToGray(const ImageDescriptor* source, ImageDescriptor* target)
{
    return RoleBoundary([&] {
        const ImageShape from = PresentShape(source);
        const ImageShape to = PresentShape(target);
        if (const int code = CheckPair(from, to))
            return code;
        if (to.bits != 8 && to.bits != 24)
            return static_cast<int>(kBitsNotSupported);
        // The ramp below fills all 256 entries, so a view with a shorter table would be written
        // past its end.
        if (to.bits == 8 && PaletteRoom(*target, to) < 256)
            return static_cast<int>(kBadImageBuffer);
        std::vector<Rgb> row(static_cast<size_t>(from.width));
        for (LONG y = 0; y < from.height; ++y) {
            ReadColors(*source, from, y, 0, row);
            for (Rgb& color : row) {
                const BYTE level = LumaOf(color);
                color = { level, level, level };
            }
            if (to.bits == 24) {
                WriteColors(*target, to, y, 0, row);
                continue;
            }
            BYTE* out = RowOf(*target, to, y);
            // All three channels hold the same level by now, so red alone gives the index.
            for (size_t x = 0; x < row.size(); ++x)
                out[x] = row[x].red;
        }
        // Written after the rows, because an indexed source may share this table and its colours
        // are read through it until the last row.
        if (to.bits == 8) {
            for (int i = 0; i < 256; ++i)
                target->palette[i]
                    = RGBQUAD { static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0 };
            target->colorCount = 256;
        }
        return static_cast<int>(kOk);
    });
}

} // namespace imagingkit
