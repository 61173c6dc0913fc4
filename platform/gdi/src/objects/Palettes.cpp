// Logical palettes: creation, selection, realisation on a true-colour device, and lookups.
#include "Palette.h"

#include "DeviceContext.h"
#include "Dib.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/GdiObjects.h>

#include <algorithm>
#include <cstring>

namespace gdi {

const std::vector<PALETTEENTRY>& DefaultPaletteEntries()
{
    static const std::vector<PALETTEENTRY> entries = {
        { 0, 0, 0, 0 },
        { 128, 0, 0, 0 },
        { 0, 128, 0, 0 },
        { 128, 128, 0, 0 },
        { 0, 0, 128, 0 },
        { 128, 0, 128, 0 },
        { 0, 128, 128, 0 },
        { 192, 192, 192, 0 },
        { 192, 220, 192, 0 },
        { 166, 202, 240, 0 },
        { 255, 251, 240, 0 },
        { 160, 160, 164, 0 },
        { 128, 128, 128, 0 },
        { 255, 0, 0, 0 },
        { 0, 255, 0, 0 },
        { 255, 255, 0, 0 },
        { 0, 0, 255, 0 },
        { 255, 0, 255, 0 },
        { 0, 255, 255, 0 },
        { 255, 255, 255, 0 },
    };
    return entries;
}

UINT NearestColorIndex(std::span<const Pixel> colors, Pixel color)
{
    UINT best = 0;
    long bestDistance = -1;
    const long r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    for (UINT i = 0; i < colors.size(); ++i) {
        const long dr = r - long((colors[i] >> 16) & 0xFF), dg = g - long((colors[i] >> 8) & 0xFF),
                   db = b - long(colors[i] & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

UINT Palette::NearestIndex(Pixel color) const
{
    std::vector<Pixel> colors;
    colors.reserve(m_entries.size());
    for (const PALETTEENTRY& e : m_entries)
        colors.push_back(PixelFromEntry(e));
    return NearestColorIndex(colors, color);
}

int Palette::GetObjectData(int cb, void* buffer) const
{
    // A palette answers its entry count as a WORD.
    const WORD count = static_cast<WORD>(m_entries.size());
    if (!buffer)
        return sizeof(count);
    if (cb < static_cast<int>(sizeof(count)))
        return 0;
    std::memcpy(buffer, &count, sizeof(count));
    return sizeof(count);
}

Pixel PaletteColor(const Palette& palette, COLORREF color)
{
    if (color >> 24 != 0x01)
        return PixelFromColorRef(color & 0xFFFFFF);
    const auto& entries = palette.Entries();
    const size_t index = color & 0xFFFF;
    return entries.empty() ? 0 : PixelFromEntry(entries[index < entries.size() ? index : 0]);
}

} // namespace gdi

using gdi::DeviceContext;

namespace {

gdi::Palette* FindPalette(HPALETTE h)
{
    return gdi::FindObjectAs<gdi::Palette>(h, kernel::HandleKind::Palette);
}

} // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal)
{
    return kernel::ExportBoundary(static_cast<HPALETTE>(nullptr), [&]() -> HPALETTE {
        if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0)
            return nullptr;
        std::vector<PALETTEENTRY> entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
        return static_cast<HPALETTE>(gdi::RegisterObject(std::make_unique<gdi::Palette>(std::move(entries))));
    });
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    gdi::Palette* palette = FindPalette(hPal);
    if (!dc || !palette)
        return nullptr;
    const HGDIOBJ previous = dc->Select(*palette);
    if (previous)
        dc->Notify(gdi::StateCall::SelectObject, {}, palette);
    return static_cast<HPALETTE>(previous);
}

UINT WINAPI RealizePalette(HDC hdc)
{
    // A true-colour device maps every entry as it is.
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return GDI_ERROR;
    dc->Notify(gdi::StateCall::RealizePalette);
    return static_cast<UINT>(dc->SelectedPalette().Entries().size());
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    gdi::Palette* palette = FindPalette(hpal);
    if (!palette)
        return 0;
    const auto& entries = palette->Entries();
    if (!pPalEntries)
        return static_cast<UINT>(entries.size());
    if (iStart >= entries.size())
        return 0;
    const UINT n = std::min<UINT>(cEntries, static_cast<UINT>(entries.size()) - iStart);
    std::copy_n(entries.begin() + iStart, n, pPalEntries);
    return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries)
{
    gdi::Palette* palette = FindPalette(hpal);
    if (!palette || !pPalEntries)
        return 0;
    auto& entries = palette->Entries();
    if (iStart >= entries.size())
        return 0;
    const UINT n = std::min<UINT>(cEntries, static_cast<UINT>(entries.size()) - iStart);
    std::copy_n(pPalEntries, n, entries.begin() + iStart);
    return n;
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    return kernel::ExportBoundary(static_cast<UINT>(0), [&]() -> UINT {
        // The system palette of an 8-bit display: static colours at both ends, a colour cube between.
        static const std::vector<PALETTEENTRY> system = [] {
            std::vector<PALETTEENTRY> all;
            for (gdi::Pixel p : gdi::DefaultColorTable(8))
                all.push_back({ BYTE(p >> 16), BYTE(p >> 8), BYTE(p), 0 });
            return all;
        }();
        if (!DeviceContext::FromHandle(hdc))
            return 0;
        if (!pPalEntries)
            return static_cast<UINT>(system.size());
        if (iStart >= system.size())
            return 0;
        const UINT n = std::min<UINT>(cEntries, static_cast<UINT>(system.size()) - iStart);
        std::copy_n(system.begin() + iStart, n, pPalEntries);
        return n;
    });
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return CLR_INVALID;
    return dc->GetDevice().NearestColor(*dc, color);
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color)
{
    return kernel::ExportBoundary(static_cast<UINT>(CLR_INVALID), [&]() -> UINT {
        gdi::Palette* palette = FindPalette(h);
        if (!palette)
            return CLR_INVALID;
        return palette->NearestIndex(gdi::PixelFromColorRef(color & 0xFFFFFF));
    });
}
