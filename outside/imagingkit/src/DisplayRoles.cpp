// The display roles: an image shown on a DC through a palette of its colours, and an image made
// from a bitmap.
#include "PixelRows.h"
#include "RoleChecks.h"

#include <imagingkit/ImageRoles.h>

#include <pravane/gdi/Guards.h>
#include <win32/GdiBitmaps.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace imagingkit {

namespace {

// A logical palette of the image's used colours.
gdi::GdiObject<HPALETTE> PaletteOf(const ImageDescriptor& image, const ImageShape& shape)
{
    const std::span<const RGBQUAD> colors = UsedPalette(image, shape);
    // Without colours the handle stays empty, and ShowImage then draws with the palette the DC
    // already has.
    if (colors.empty())
        return gdi::GdiObject<HPALETTE>();
    // LOGPALETTE already contains one entry, so this is one entry more than needed.
    std::vector<std::byte> storage(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    // The version number Windows expects in a logical palette.
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(colors.size());
    // RGBQUAD starts with blue and PALETTEENTRY with red, so the channels are copied by name and
    // not as a block.
    for (size_t i = 0; i < colors.size(); ++i)
        logical->palPalEntry[i] = PALETTEENTRY { colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0 };
    return gdi::GdiObject<HPALETTE>(CreatePalette(logical));
}

} // namespace

// Draws the whole image at x, y in its own size. When `palette` is given, the caller receives the
// logical palette made for the drawing and has to delete it; it is null when the image has no
// colours.
int ShowImage(HDC hdc, HPALETTE* palette, int x, int y, const ImageDescriptor* image)
{
    return RoleBoundary([&] {
        // Cleared first, so the refusals below never leave an old handle with the caller.
        if (palette)
            *palette = nullptr;
        const ImageShape shape = PresentShape(image);
        if (!shape.width)
            return static_cast<int>(kBadImageBuffer);
        if (!hdc)
            return static_cast<int>(kOutOfRange);
        // The header and the used table, together as the drawing reads them.
        BITMAPINFOHEADER header = *image->header;
        // These changes go to a copy, so the caller's header keeps its own values. biClrUsed has
        // to match the entries copied behind the header, as GDI reads that many.
        header.biCompression = BI_RGB;
        header.biClrUsed = static_cast<DWORD>(UsedPalette(*image, shape).size());
        std::vector<std::byte> info(sizeof(BITMAPINFOHEADER) + header.biClrUsed * sizeof(RGBQUAD));
        std::memcpy(info.data(), &header, sizeof header);
        if (header.biClrUsed)
            std::memcpy(info.data() + sizeof header, image->palette, header.biClrUsed * sizeof(RGBQUAD));
        gdi::GdiObject<HPALETTE> logical = PaletteOf(*image, shape);
        HPALETTE previous = nullptr;
        if (logical) {
            // The palette has to be selected and realized before the drawing for its colours to
            // count.
            previous = SelectPalette(hdc, logical.Get(), FALSE);
            RealizePalette(hdc);
        }
        const int lines = SetDIBitsToDevice(hdc, x, y, static_cast<DWORD>(shape.width),
            static_cast<DWORD>(shape.height), 0, 0, 0, static_cast<UINT>(shape.height), image->pixels,
            reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
        // A palette still selected into a DC cannot be properly deleted, so the earlier one goes
        // back before the handle leaves this function or its guard ends.
        if (logical && previous)
            SelectPalette(hdc, previous, FALSE);
        // Ownership passes on before the drawing's result is looked at, so the handle may be set
        // even when kOutOfRange is returned.
        if (palette)
            *palette = logical.Detach();
        return lines > 0 ? static_cast<int>(kOk) : static_cast<int>(kOutOfRange);
    });
}

// The image is 24 bits deep whatever the bitmap's depth, with GetDIBits doing the conversion. It
// is built in a local descriptor and handed over only once all rows are read, so a failure leaves
// the caller's descriptor as it was.
int ImageFromBitmap(HBITMAP bitmap, HPALETTE hpal, ImageDescriptor* image)
{
    return RoleBoundary([&] {
        if (!image)
            return static_cast<int>(kBadImageBuffer);
        BITMAP form {};
        // GetObjectA returns the number of bytes it filled, so a handle to another kind of object
        // fails the size comparison.
        if (!bitmap || GetObjectA(bitmap, sizeof form, &form) != sizeof form)
            return static_cast<int>(kOutOfRange);
        ImageDescriptor made;
        if (const int code = NewImage(made, form.bmWidth, std::abs(form.bmHeight), 24))
            return code;
        const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
        // A bitmap that depends on a palette gets its colours from the one selected in the DC, so
        // `hpal` goes in before the read.
        HPALETTE previous = dc && hpal ? SelectPalette(dc.Get(), hpal, FALSE) : nullptr;
        BITMAPINFO info {};
        // GetDIBits may write to the header it is given, so it gets a copy and the image's own
        // header stays as NewImage made it.
        info.bmiHeader = *made.header;
        const int lines = dc ? GetDIBits(dc.Get(), bitmap, 0, static_cast<UINT>(made.header->biHeight),
                              made.pixels, &info, DIB_RGB_COLORS)
                             : 0;
        // `hpal` belongs to the caller and must not remain selected when the DC goes.
        if (previous)
            SelectPalette(dc.Get(), previous, FALSE);
        // Fewer rows than asked for count as failure. ReleaseImageBlock unlocks the block and
        // takes it off the kit's record, and only then is it freed.
        if (lines != made.header->biHeight) {
            GlobalFree(ReleaseImageBlock(made));
            return static_cast<int>(kInvalidData);
        }
        *image = made;
        return static_cast<int>(kOk);
    });
}

} // namespace imagingkit
