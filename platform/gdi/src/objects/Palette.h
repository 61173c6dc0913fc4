// Logical palettes and the default palette of every DC.
#pragma once

#include "ObjectBase.h"

#include <platform/GdiSurface.h>

#include <span>
#include <vector>

namespace gdi {

class Palette : public ObjectBase {
public:
    explicit Palette(std::vector<PALETTEENTRY> entries)
        : ObjectBase(kernel::HandleKind::Palette)
        , m_entries(std::move(entries))
    {
    }

    std::vector<PALETTEENTRY>& Entries() { return m_entries; }
    const std::vector<PALETTEENTRY>& Entries() const { return m_entries; }
    // The entry closest to a colour (squared distance), first of equals; 0 when empty.
    UINT NearestIndex(Pixel color) const;

    int GetObjectData(int cb, void* buffer) const override;

private:
    std::vector<PALETTEENTRY> m_entries;
};

// The index of the colour closest to `color` (squared distance), first of equals; 0 when empty.
UINT NearestColorIndex(std::span<const Pixel> colors, Pixel color);

// The 20 static colours of the default palette, in its order.
const std::vector<PALETTEENTRY>& DefaultPaletteEntries();
inline Pixel PixelFromEntry(const PALETTEENTRY& e)
{
    return (Pixel(e.peRed) << 16) | (Pixel(e.peGreen) << 8) | e.peBlue;
}
// A COLORREF as a pixel: PALETTEINDEX takes an entry of `palette` (entry 0 when out of range).
Pixel PaletteColor(const Palette& palette, COLORREF color);

} // namespace gdi
