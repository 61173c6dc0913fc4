/*
 * Draws single-colour swatches off screen through one shared helper and creates an image list of
 * the same size to hold them.
 */
#include "SwatchBitmaps.h"

#include <pravane/user/Guards.h>
#include <win32/ImageList.h>
#include <windows.h>

namespace jvchart {

namespace {

constexpr int kSwatchSize = 16;

// Gives an empty guard when the bitmap or the memory DC can't be made.
gdi::GdiObject<HBITMAP> SwatchWithBorder(COLORREF color, int border)
{
    const user::WindowDC screen(nullptr);
    // Made from the screen DC, because a fresh memory DC would yield a monochrome bitmap.
    gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.Get(), kSwatchSize, kSwatchSize));
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(screen.Get()));
    if (!bitmap || !memory)
        return {};
    // Declared after the DC and bitmap, so the bitmap is deselected before the DC is deleted.
    const gdi::ScopedSelect selected(memory.Get(), bitmap.Get());
    const RECT whole { 0, 0, kSwatchSize, kSwatchSize };
    const RECT inner { border, border, kSwatchSize - border, kSwatchSize - border };
    const gdi::GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
    // A COLORREF's high byte can select palette handling, so it is cleared.
    const gdi::GdiObject<HBRUSH> fill(CreateSolidBrush(color & 0xFFFFFF));
    if (border > 0)
        FillRect(memory.Get(), &whole, white.Get());
    FillRect(memory.Get(), &inner, fill.Get());
    return bitmap;
}

} // namespace

gdi::GdiObject<HBITMAP> MakeSwatch(COLORREF color)
{
    return SwatchWithBorder(color, 0);
}

gdi::GdiObject<HBITMAP> MakeFramedSwatch(COLORREF color)
{
    return SwatchWithBorder(color, 2);
}

HIMAGELIST MakeSwatchList()
{
    return ImageList_Create(kSwatchSize, kSwatchSize, ILC_COLORDDB, 0, 1);
}

} // namespace jvchart
