// The object, region and picture records of Windows metafiles as the player plays them. An
// object that cannot be made from its record still takes its slot (as a stock object of its
// kind), so that later records name the slots they were written for.
#include "WmfPlayObjects.h"

#include "LogFontFields.h"
#include "MetafileBitmaps.h"
#include "RegionObject.h"
#include "WmfFormat.h"

#include <win32/GdiBitmaps.h>
#include <win32/GdiObjects.h>
#include <win32/GdiRegions.h>
#include <win32/GdiText.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace gdi::wmf {
namespace {

// Puts a new object in the lowest free slot; with none free the object is let go.
void AddObject(std::span<HGDIOBJ> table, HGDIOBJ object, int stockStandIn)
{
    if (!object)
        object = GetStockObject(stockStandIn);
    auto free = std::find(table.begin(), table.end(), nullptr);
    if (free == table.end()) {
        DeleteObject(object);
        return;
    }
    *free = object;
}

// The object in a slot the record names, or null for an empty slot or one past the table.
HGDIOBJ Slot(std::span<HGDIOBJ> table, uint16_t index)
{
    return index < table.size() ? table[index] : nullptr;
}

HRGN RegionIn(std::span<HGDIOBJ> table, uint16_t index)
{
    HGDIOBJ object = Slot(table, index);
    return object && GetObjectType(object) == OBJ_REGION ? static_cast<HRGN>(object) : nullptr;
}

bool PlayCreatePen(std::span<HGDIOBJ> table, WmfParams& p)
{
    uint16_t style = 0;
    auto width = p.Unsigned(style) ? p.Words<2>() : std::nullopt;
    uint32_t color = 0;
    if (!width || !p.DWord(color))
        return CutShort();
    const LOGPEN pen { style, { (*width)[0], 0 }, color };
    AddObject(table, CreatePenIndirect(&pen), BLACK_PEN);
    return true;
}

// Only the brush styles that carry no picture: a pattern style here has no pattern to take
// (its hatch field is never taken as a handle or an address).
bool PlayCreateBrush(std::span<HGDIOBJ> table, WmfParams& p)
{
    uint16_t style = 0, hatch = 0;
    uint32_t color = 0;
    if (!p.Unsigned(style) || !p.DWord(color) || !p.Unsigned(hatch))
        return CutShort();
    HBRUSH brush = nullptr;
    if (style == BS_NULL)
        brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    else if (style == BS_HATCHED)
        brush = CreateHatchBrush(hatch, color);
    else
        brush = CreateSolidBrush(color);
    AddObject(table, brush, BLACK_BRUSH);
    return true;
}

bool PlayCreateFont(std::span<HGDIOBJ> table, WmfParams& p)
{
    auto w = p.Words<5>();
    std::span<const std::byte> flags;
    if (!w || !p.Reader().ReadBytes(8, flags))
        return CutShort();
    LOGFONTA font = LogFontOfFields(*w, flags);
    // Some writers store a shorter face: take what the record holds, up to its zero.
    const std::span<const uint8_t> face = p.Rest().first(std::min<size_t>(p.Remaining(), kFaceBytes - 1));
    std::memcpy(font.lfFaceName, face.data(), face.size());
    AddObject(table, CreateFontIndirectA(&font), SYSTEM_FONT);
    return true;
}

bool PlayCreatePalette(std::span<HGDIOBJ> table, WmfParams& p)
{
    uint16_t version = 0, count = 0;
    if (!p.Unsigned(version) || !p.Unsigned(count) || !p.Reader().FitsRecords(count, 4))
        return CutShort();
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::max<size_t>(count, 1));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = count;
    const std::span<const uint8_t> entries = p.Rest();
    for (size_t i = 0; i < count; ++i)
        palette->palPalEntry[i]
            = { entries[i * 4], entries[i * 4 + 1], entries[i * 4 + 2], entries[i * 4 + 3] };
    AddObject(table, CreatePalette(palette), DEFAULT_PALETTE);
    return true;
}

bool PlaySetPaletteEntries(HDC hdc, WmfParams& p)
{
    uint16_t start = 0, count = 0;
    if (!p.Unsigned(start) || !p.Unsigned(count) || !p.Reader().FitsRecords(count, 4))
        return CutShort();
    std::vector<PALETTEENTRY> entries(count);
    const std::span<const uint8_t> bytes = p.Rest();
    for (size_t i = 0; i < count; ++i)
        entries[i] = { bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3] };
    SetPaletteEntries(static_cast<HPALETTE>(GetCurrentObject(hdc, OBJ_PAL)), start, count, entries.data());
    return true;
}

// A region object: chain, type, object count, size, scan count, widest scan, bounds, then per
// scan its count of words, top, bottom, the left and right ends, and the count again. Scans
// come top to bottom, apart, so the region is built band by band.
bool PlayCreateRegion(std::span<HGDIOBJ> table, WmfParams& p)
{
    uint16_t chain = 0, type = 0, size = 0, scans = 0, widest = 0;
    uint32_t objects = 0;
    auto bounds = p.Unsigned(chain) && p.Unsigned(type) && p.DWord(objects) && p.Unsigned(size)
            && p.Unsigned(scans) && p.Unsigned(widest)
        ? p.Words<4>()
        : std::nullopt;
    if (!bounds)
        return CutShort();
    Region::Builder builder;
    LONG below = std::numeric_limits<LONG>::min();
    for (uint16_t i = 0; i < scans; ++i) {
        uint16_t count = 0, trailing = 0;
        auto rows = p.Unsigned(count) ? p.Words<2>() : std::nullopt;
        if (!rows || count % 2 != 0 || !p.Reader().FitsRecords(count, 2))
            return CutShort();
        const auto [top, bottom] = *rows;
        if (top < below || bottom < top)
            return kernel::Corrupt("metafile region scans out of order");
        std::vector<Span> spans(count / 2);
        for (Span& span : spans) {
            auto ends = p.Words<2>();
            span = { (*ends)[0], (*ends)[1] };
        }
        if (!p.Unsigned(trailing))
            return CutShort();
        builder.AddBand(top, bottom, std::move(spans));
        below = bottom;
    }
    AddObject(table, NewRegionHandle(builder.Finish()), NULL_BRUSH);
    return true;
}

// A packed DIB from a record, copied to memory of its own: aligned as a BITMAPINFO must be,
// and long enough for the longest header and table the DIB calls look at. `rows` limits the
// rows that must be present (SETDIBTODEV carries only some).
class DibCopy {
public:
    static std::optional<DibCopy> From(
        std::span<const uint8_t> bytes, UINT usage, std::optional<uint64_t> rows = {})
    {
        const auto raw = std::as_bytes(bytes);
        const std::optional<DibInfo> info
            = ReadDibInfo(raw, usage == DIB_PAL_COLORS ? DibColors::PaletteIndices : DibColors::Rgb);
        if (!info)
            return std::nullopt;
        const uint64_t pixels = rows && !info->IsRle() ? *rows * info->stride : info->imageSize;
        if (pixels > bytes.size() - info->bitsOffset)
            return kernel::Corrupt("metafile picture runs past its record");
        constexpr size_t kHeaderBound = kMaxDibHeaderSize + 3 * 4 + kMaxDibColors * 4;
        DibCopy copy;
        copy.m_bytes.assign(std::max(bytes.size(), kHeaderBound), 0);
        std::memcpy(copy.m_bytes.data(), bytes.data(), bytes.size());
        copy.m_bitsOffset = info->bitsOffset;
        copy.m_bitCount = info->bitCount;
        return copy;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_bytes.data()); }
    const uint8_t* Bits() const { return m_bytes.data() + m_bitsOffset; }
    std::span<const uint8_t> Header() const { return { m_bytes.data(), m_bitsOffset }; }
    std::span<const uint8_t> Pixels() const { return std::span(m_bytes).subspan(m_bitsOffset); }
    WORD BitCount() const { return m_bitCount; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_bitsOffset = 0;
    WORD m_bitCount = 0;
};

// A device-dependent bitmap as the old records carry it: type, width, height, bytes per row,
// planes and bits per pixel, then top-down rows (`skip` bytes further on). Only the monochrome
// form can be read: the rows of other depths are the recording device's own pixel layout, whose
// colours that device's palette gave. None otherwise (reported when cut short).
GdiObject<HBITMAP> MonochromeBitmap16(std::span<const uint8_t> bytes, size_t skip)
{
    kernel::ByteReader in(bytes);
    uint16_t type = 0, width = 0, height = 0, rowBytes = 0;
    uint8_t planes = 0, bitsPixel = 0;
    if (!in.ReadU16LE(type) || !in.ReadU16LE(width) || !in.ReadU16LE(height) || !in.ReadU16LE(rowBytes)
        || !in.ReadU8(planes) || !in.ReadU8(bitsPixel) || !in.Skip(skip)) {
        kernel::ReportCorrupt("metafile bitmap header cut short", __FILE__, __LINE__);
        return {};
    }
    if (planes != 1 || bitsPixel != 1 || width == 0 || height == 0 || rowBytes < (width + 15) / 16 * 2
        || rowBytes % 2 != 0)
        return {}; // a depth whose colours are not known here, or nothing to draw
    std::span<const std::byte> rows;
    if (!in.ReadBytes(static_cast<size_t>(rowBytes) * height, rows)) {
        kernel::ReportCorrupt("metafile bitmap rows cut short", __FILE__, __LINE__);
        return {};
    }
    // CreateBitmap takes rows of whole words, as the record has them when rowBytes is the least.
    const size_t packed = (static_cast<size_t>(width) + 15) / 16 * 2;
    std::vector<uint8_t> bits(packed * height);
    for (size_t y = 0; y < height; ++y)
        std::memcpy(bits.data() + y * packed, rows.data() + y * rowBytes, packed);
    return GdiObject<HBITMAP>(CreateBitmap(width, height, 1, 1, bits.data()));
}

// A monochrome pattern becomes a monochrome bitmap, so that it takes the text and background
// colours where it is drawn; other patterns are DIB pattern brushes.
bool PlayDibPatternBrush(std::span<HGDIOBJ> table, WmfParams& p)
{
    uint16_t style = 0, usage = 0;
    if (!p.Unsigned(style) || !p.Unsigned(usage))
        return CutShort();
    if (style == BS_PATTERN)
        usage = DIB_RGB_COLORS;
    const std::optional<DibCopy> dib = DibCopy::From(p.Rest(), usage);
    if (!dib)
        return false;
    HBRUSH brush = nullptr;
    if (style == BS_PATTERN && dib->BitCount() == 1) {
        HBITMAP bitmap = MonochromeBitmapFromDib(dib->Header(), dib->Pixels());
        brush = bitmap ? CreatePatternBrush(bitmap) : nullptr;
        DeleteObject(bitmap);
    } else {
        brush = CreateDIBPatternBrushPt(dib->Info(), usage);
    }
    AddObject(table, brush, BLACK_BRUSH);
    return true;
}

// BITBLT, STRETCHBLT and their DIB forms. The forms without a picture are pattern blits, known
// by their size; they carry a reserved word before the destination.
bool PlayBlit(HDC hdc, WmfParams& p, uint16_t function, size_t recordWords)
{
    const bool stretch = function == META_STRETCHBLT || function == META_DIBSTRETCHBLT;
    const bool withoutPicture = recordWords == static_cast<size_t>(function >> 8) + 3;
    uint32_t rop = 0;
    if (!p.DWord(rop))
        return CutShort();
    std::array<int, 2> sourceSize {};
    if (stretch) {
        auto w = p.Words<2>();
        if (!w)
            return CutShort();
        sourceSize = *w;
    }
    auto source = p.Words<2>();
    if (!source || (withoutPicture && !p.Words<1>()))
        return CutShort();
    auto dest = p.Words<4>();
    if (!dest)
        return CutShort();
    const auto [height, width, y, x] = *dest;
    if (withoutPicture) {
        PatBlt(hdc, x, y, width, height, rop);
        return true;
    }
    if (function == META_BITBLT || function == META_STRETCHBLT) {
        GdiObject<HBITMAP> bitmap = MonochromeBitmap16(p.Rest(), 0);
        GdiObject<HDC> sourceDc(bitmap ? CreateCompatibleDC(hdc) : nullptr);
        if (!sourceDc)
            return true;
        ScopedSelect select(sourceDc.Get(), bitmap.Get());
        StretchBlt(hdc, x, y, width, height, sourceDc.Get(), (*source)[1], (*source)[0],
            stretch ? sourceSize[1] : width, stretch ? sourceSize[0] : height, rop);
        return true;
    }
    const std::optional<DibCopy> dib = DibCopy::From(p.Rest(), DIB_RGB_COLORS);
    if (!dib)
        return false;
    const int srcHeight = stretch ? sourceSize[0] : height;
    const int srcWidth = stretch ? sourceSize[1] : width;
    StretchDIBits(hdc, x, y, width, height, (*source)[1], (*source)[0], srcWidth, srcHeight, dib->Bits(),
        dib->Info(), DIB_RGB_COLORS, rop);
    return true;
}

bool PlayStretchDib(HDC hdc, WmfParams& p)
{
    uint32_t rop = 0;
    uint16_t usage = 0;
    auto w = p.DWord(rop) && p.Unsigned(usage) ? p.Words<8>() : std::nullopt;
    if (!w)
        return CutShort();
    const auto [srcHeight, srcWidth, ySrc, xSrc, height, width, y, x] = *w;
    const std::optional<DibCopy> dib = DibCopy::From(p.Rest(), usage);
    if (!dib)
        return false;
    StretchDIBits(
        hdc, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, dib->Bits(), dib->Info(), usage, rop);
    return true;
}

bool PlaySetDibToDevice(HDC hdc, WmfParams& p)
{
    uint16_t usage = 0, scans = 0, start = 0;
    auto w = p.Unsigned(usage) && p.Unsigned(scans) && p.Unsigned(start) ? p.Words<6>() : std::nullopt;
    if (!w)
        return CutShort();
    const auto [ySrc, xSrc, height, width, y, x] = *w;
    const std::optional<DibCopy> dib = DibCopy::From(p.Rest(), usage, scans);
    if (!dib)
        return false;
    SetDIBitsToDevice(hdc, x, y, static_cast<DWORD>(std::max(width, 0)),
        static_cast<DWORD>(std::max(height, 0)), xSrc, ySrc, start, scans, dib->Bits(), dib->Info(), usage);
    return true;
}

} // namespace

bool MakesAnObject(uint16_t function)
{
    switch (function) {
    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION:
        return true;
    default:
        return false;
    }
}

bool IsObjectRecord(uint16_t function)
{
    if (MakesAnObject(function))
        return true;
    switch (function) {
    case META_SELECTOBJECT:
    case META_SELECTPALETTE:
    case META_REALIZEPALETTE:
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE:
    case META_RESIZEPALETTE:
    case META_DELETEOBJECT:
    case META_SELECTCLIPREGION:
    case META_INVERTREGION:
    case META_PAINTREGION:
    case META_FILLREGION:
    case META_FRAMEREGION:
    case META_BITBLT:
    case META_STRETCHBLT:
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV:
        return true;
    default:
        return false;
    }
}

bool PlayObjectRecord(HDC hdc, std::span<HGDIOBJ> table, WmfParams& p, uint16_t function)
{
    uint16_t index = 0, second = 0;
    switch (function) {
    case META_CREATEPENINDIRECT:
        return PlayCreatePen(table, p);
    case META_CREATEBRUSHINDIRECT:
        return PlayCreateBrush(table, p);
    case META_CREATEFONTINDIRECT:
        return PlayCreateFont(table, p);
    case META_CREATEPALETTE:
        return PlayCreatePalette(table, p);
    case META_CREATEPATTERNBRUSH: {
        // The bitmap's header, its unused bits pointer and 18 reserved bytes, then the rows.
        GdiObject<HBITMAP> bitmap = MonochromeBitmap16(p.Rest(), 4 + 18);
        AddObject(table, bitmap ? CreatePatternBrush(bitmap.Get()) : nullptr, BLACK_BRUSH);
        return true;
    }
    case META_DIBCREATEPATTERNBRUSH:
        return PlayDibPatternBrush(table, p);
    case META_CREATEREGION:
        return PlayCreateRegion(table, p);
    case META_SETPALENTRIES:
        return PlaySetPaletteEntries(hdc, p);
    case META_REALIZEPALETTE:
        ::RealizePalette(hdc);
        return true;
    case META_ANIMATEPALETTE: // a true-colour device shows no palette animation
    case META_RESIZEPALETTE:
        return true;
    case META_BITBLT:
    case META_STRETCHBLT:
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
        return PlayBlit(hdc, p, function, (p.Remaining() + 6) / 2);
    case META_STRETCHDIB:
        return PlayStretchDib(hdc, p);
    case META_SETDIBTODEV:
        return PlaySetDibToDevice(hdc, p);
    default:
        break;
    }
    // The rest name slots.
    if (!p.Unsigned(index))
        return CutShort();
    switch (function) {
    case META_SELECTOBJECT:
        if (HGDIOBJ object = Slot(table, index))
            ::SelectObject(hdc, object);
        return true;
    case META_SELECTPALETTE:
        if (HGDIOBJ object = Slot(table, index))
            ::SelectPalette(hdc, static_cast<HPALETTE>(object), FALSE);
        return true;
    case META_DELETEOBJECT:
        if (HGDIOBJ object = Slot(table, index)) {
            ::DeleteObject(object);
            table[index] = nullptr;
        }
        return true;
    case META_SELECTCLIPREGION:
        SelectClipRgn(hdc, RegionIn(table, index));
        return true;
    case META_INVERTREGION:
        if (HRGN region = RegionIn(table, index))
            InvertRgn(hdc, region);
        return true;
    case META_PAINTREGION:
        if (HRGN region = RegionIn(table, index))
            PaintRgn(hdc, region);
        return true;
    case META_FILLREGION:
    case META_FRAMEREGION: {
        if (!p.Unsigned(second))
            return CutShort();
        HRGN region = RegionIn(table, index);
        auto brush = static_cast<HBRUSH>(Slot(table, second));
        if (function == META_FILLREGION) {
            if (region && brush)
                FillRgn(hdc, region, brush);
            return true;
        }
        auto frame = p.Words<2>(); // height, width
        if (!frame)
            return CutShort();
        if (region && brush)
            FrameRgn(hdc, region, brush, (*frame)[1], (*frame)[0]);
        return true;
    }
    default:
        return true;
    }
}

} // namespace gdi::wmf
