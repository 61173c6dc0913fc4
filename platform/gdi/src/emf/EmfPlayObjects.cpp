// The object, region and picture records of enhanced metafiles as the player plays them. Create
// records name their slot; slot 0 stands for the metafile and is never filled.
#include "EmfPlayObjects.h"

#include "LogFontFields.h"
#include "MetafileBitmaps.h"
#include "RegionObject.h"

#include <win32/CodePages.h>

#include <pravane/gdi/Guards.h>

namespace gdi::emf {
namespace {

// The most lengths a user style holds.
constexpr uint32_t kMaxUserStyleEntries = 16;

bool PlayCreatePen(std::span<HGDIOBJ> table, EmfFields& f, uint32_t type)
{
    uint32_t index = 0, style = 0;
    int32_t width = 0;
    COLORREF color = 0;
    std::vector<DWORD> userStyle;
    if (type == EMR_CREATEPEN) {
        auto w = f.Unsigned(index) && f.Unsigned(style) ? f.Ints<2>() : std::nullopt;
        if (!w || !f.Unsigned(color))
            return CutShort();
        width = (*w)[0];
    } else { // EXTCREATEPEN: the pattern's offsets and sizes, then the extended pen: style,
        // width, brush style, colour, hatch, and a user style's count and lengths
        uint32_t brushStyle = 0, entries = 0;
        auto w = f.Unsigned(index) && f.Skip(16) && f.Unsigned(style) ? f.Ints<1>() : std::nullopt;
        if (!w || !f.Unsigned(brushStyle) || !f.Unsigned(color))
            return CutShort();
        width = (*w)[0];
        // Lengths past the most a pen takes are not read: the pen draws solid.
        if ((style & PS_STYLE_MASK) == PS_USERSTYLE && f.Skip(4) && f.Unsigned(entries)
            && entries <= kMaxUserStyleEntries) {
            userStyle.resize(entries);
            for (DWORD& length : userStyle) {
                if (!f.Unsigned(length))
                    return CutShort();
            }
        }
    }
    HGDIOBJ* slot = CreateSlot(table, index);
    if (!slot)
        return kernel::Corrupt("enhanced metafile object index out of range");
    if (!userStyle.empty()) {
        // Only the style, type, end and join bits: the pen is drawn in its colour alone.
        const DWORD kept = style & (PS_STYLE_MASK | PS_TYPE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK);
        const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
        const LOGBRUSH brush { BS_SOLID, color, 0 };
        *slot = ExtCreatePen(kept, geometric ? static_cast<DWORD>(width) : 1, &brush,
            static_cast<DWORD>(userStyle.size()), userStyle.data());
        if (*slot)
            return true;
    }
    *slot = CreatePen(static_cast<int>(style & PS_STYLE_MASK), width, color);
    return true;
}

// Only the brush styles that carry no picture: a pattern style here has no pattern to take, and
// its hatch field is never taken as a handle or an address.
bool PlayCreateBrush(std::span<HGDIOBJ> table, EmfFields& f)
{
    uint32_t index = 0, style = 0, color = 0, hatch = 0;
    if (!f.Unsigned(index) || !f.Unsigned(style) || !f.Unsigned(color) || !f.Unsigned(hatch))
        return CutShort();
    HGDIOBJ* slot = CreateSlot(table, index);
    if (!slot)
        return kernel::Corrupt("enhanced metafile object index out of range");
    if (style == BS_NULL)
        *slot = GetStockObject(NULL_BRUSH);
    else if (style == BS_HATCHED)
        *slot = CreateHatchBrush(static_cast<int>(hatch), color);
    else
        *slot = CreateSolidBrush(color);
    return true;
}

// A monochrome brush takes the text and background colours where it is drawn, so its picture
// becomes a monochrome bitmap; other pictures are DIB pattern brushes.
bool PlayCreatePatternBrush(std::span<HGDIOBJ> table, EmfFields& f, uint32_t type)
{
    uint32_t index = 0, usage = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    if (!f.Unsigned(index) || !f.Unsigned(usage) || !f.Unsigned(offBmi) || !f.Unsigned(cbBmi)
        || !f.Unsigned(offBits) || !f.Unsigned(cbBits))
        return CutShort();
    if (type == EMR_CREATEMONOBRUSH)
        usage = DIB_RGB_COLORS;
    const std::optional<DibCopy> dib = ReadDib(f, offBmi, cbBmi, offBits, cbBits, usage);
    HGDIOBJ* slot = CreateSlot(table, index);
    if (!dib || !slot)
        return false;
    if (type == EMR_CREATEMONOBRUSH) {
        HBITMAP bitmap = MonochromeBitmapFromDib(dib->Header(), dib->Pixels());
        *slot = bitmap ? CreatePatternBrush(bitmap) : nullptr;
        DeleteObject(bitmap);
        if (*slot)
            return true;
    }
    // The brush reads the picture as one packed DIB: header and table, then the rows.
    std::vector<uint8_t> packed(dib->bytes.begin(), dib->bytes.begin() + cbBmi);
    packed.insert(
        packed.end(), dib->bytes.begin() + static_cast<ptrdiff_t>(dib->bitsOffset), dib->bytes.end());
    packed.resize(std::max<size_t>(packed.size(), dib->bitsOffset));
    *slot = CreateDIBPatternBrushPt(packed.data(), usage);
    return true;
}

// CREATEPALETTE: the slot, then the logical palette (version, count, entries).
bool PlayCreatePalette(std::span<HGDIOBJ> table, EmfFields& f)
{
    uint32_t index = 0, head = 0;
    if (!f.Unsigned(index) || !f.Unsigned(head))
        return CutShort();
    const uint32_t count = head >> 16;
    const auto entries = f.At(16, uint64_t(count) * 4);
    if (!entries)
        return CutShort();
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::max<size_t>(count, 1));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = entries->data() + i * 4;
        palette->palPalEntry[i] = { e[0], e[1], e[2], e[3] };
    }
    HGDIOBJ* slot = CreateSlot(table, index);
    if (!slot)
        return kernel::Corrupt("enhanced metafile object index out of range");
    *slot = CreatePalette(palette);
    return true;
}

// EXTCREATEFONTINDIRECTW: the slot, then a LOGFONT of wide characters (more may follow).
bool PlayCreateFont(std::span<HGDIOBJ> table, EmfFields& f)
{
    uint32_t index = 0;
    auto w = f.Unsigned(index) ? f.Ints<5>() : std::nullopt;
    const auto flags = f.At(8 + 4 + 20, 8);
    const auto face = f.Utf16At(8 + 4 + 28, 32);
    if (!w || !flags || !face)
        return CutShort();
    LOGFONTA font = LogFontOfFields(*w, *flags);
    WCHAR units[32] {};
    std::copy_n(face->begin(), 31, units); // the last unit stays the end
    WideCharToMultiByte(CP_ACP, 0, units, -1, font.lfFaceName, LF_FACESIZE - 1, nullptr, nullptr);
    HGDIOBJ* slot = CreateSlot(table, index);
    if (!slot)
        return kernel::Corrupt("enhanced metafile object index out of range");
    *slot = CreateFontIndirectA(&font);
    return true;
}

// A region's data as the clip and region records carry it: a header, then its rectangles.
std::optional<Region> ReadRegion(const EmfFields& f, uint64_t offset, uint32_t size)
{
    const auto data = f.At(offset, size);
    if (!data)
        return kernel::Corrupt("enhanced metafile region outside its record");
    kernel::ByteReader in(*data);
    uint32_t headerSize = 0, kind = 0, count = 0, bytes = 0;
    if (!in.ReadU32LE(headerSize) || !in.ReadU32LE(kind) || !in.ReadU32LE(count) || !in.ReadU32LE(bytes)
        || headerSize < 32 || !in.Skip(headerSize - 16) || !in.FitsRecords(count, 16))
        return kernel::Corrupt("enhanced metafile region data cut short");
    std::vector<RECT> rects(count);
    for (RECT& rc : rects) {
        int32_t v[4] = {};
        for (int32_t& x : v)
            in.ReadS32LE(x);
        rc = { v[0], v[1], v[2], v[3] };
    }
    // Rectangles come in y-x order; a band at a time keeps the union cheap.
    Region region;
    size_t i = 0;
    while (i < rects.size()) {
        Region::Builder band;
        std::vector<Span> spans;
        const RECT first = rects[i];
        for (; i < rects.size() && rects[i].top == first.top && rects[i].bottom == first.bottom; ++i)
            spans.push_back({ rects[i].left, rects[i].right });
        if (first.top < first.bottom)
            band.AddBand(first.top, first.bottom, std::move(spans));
        region = region.Union(band.Finish());
    }
    return region;
}

bool PlayRegionRecord(HDC hdc, std::span<HGDIOBJ> table, EmfFields& f, uint32_t type)
{
    if (type == EMR_EXTSELECTCLIPRGN) {
        uint32_t size = 0, mode = 0;
        if (!f.Unsigned(size) || !f.Unsigned(mode))
            return CutShort();
        if (size == 0) {
            ExtSelectClipRgn(hdc, nullptr, static_cast<int>(mode));
            return true;
        }
        const std::optional<Region> region = ReadRegion(f, 16, size);
        if (!region)
            return false;
        HRGN handle = NewRegionHandle(*region);
        ExtSelectClipRgn(hdc, handle, static_cast<int>(mode));
        DeleteObject(handle);
        return true;
    }
    // FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN: bounds, data size, the brush (and the frame), data.
    uint32_t size = 0, brush = 0;
    if (!f.Skip(16) || !f.Unsigned(size))
        return CutShort();
    const bool withBrush = type == EMR_FILLRGN || type == EMR_FRAMERGN;
    if (withBrush && !f.Unsigned(brush))
        return CutShort();
    std::array<int32_t, 2> frame {};
    if (type == EMR_FRAMERGN) {
        auto w = f.Ints<2>();
        if (!w)
            return CutShort();
        frame = *w;
    }
    const uint64_t offset = 8 + 16 + 4 + (withBrush ? 4 : 0) + (type == EMR_FRAMERGN ? 8 : 0);
    const std::optional<Region> region = ReadRegion(f, offset, size);
    if (!region)
        return false;
    HRGN handle = NewRegionHandle(*region);
    auto hbr = static_cast<HBRUSH>(ObjectAt(table, brush));
    if (type == EMR_FILLRGN && hbr)
        FillRgn(hdc, handle, hbr);
    else if (type == EMR_FRAMERGN && hbr)
        FrameRgn(hdc, handle, hbr, frame[0], frame[1]);
    else if (type == EMR_INVERTRGN)
        InvertRgn(hdc, handle);
    else if (type == EMR_PAINTRGN)
        PaintRgn(hdc, handle);
    DeleteObject(handle);
    return true;
}

// BITBLT and STRETCHBLT: bounds, destination, ROP, source origin, its transform and colour, then
// the picture; a blit without a picture is a pattern blit.
bool PlayBlit(HDC hdc, EmfFields& f, uint32_t type)
{
    auto dest = f.Skip(16) ? f.Ints<4>() : std::nullopt;
    uint32_t rop = 0, background = 0, usage = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    auto source = dest && f.Unsigned(rop) ? f.Ints<2>() : std::nullopt;
    if (!source || !f.Skip(24) || !f.Unsigned(background) || !f.Unsigned(usage) || !f.Unsigned(offBmi)
        || !f.Unsigned(cbBmi) || !f.Unsigned(offBits) || !f.Unsigned(cbBits))
        return CutShort();
    std::array<int32_t, 2> sourceSize { (*dest)[2], (*dest)[3] };
    if (type == EMR_STRETCHBLT) {
        auto size = f.Ints<2>();
        if (!size)
            return CutShort();
        sourceSize = *size;
    }
    const auto [x, y, cx, cy] = *dest;
    if (cbBmi == 0) {
        PatBlt(hdc, x, y, cx, cy, rop);
        return true;
    }
    const std::optional<DibCopy> dib = ReadDib(f, offBmi, cbBmi, offBits, cbBits, usage);
    if (!dib)
        return false;
    StretchDIBits(hdc, x, y, cx, cy, (*source)[0], (*source)[1], sourceSize[0], sourceSize[1], dib->Bits(),
        dib->Info(), usage, rop);
    return true;
}

// MASKBLT: bounds, destination, ROP4, source origin, its transform and colour, its picture
// (none when the ROPs do not read it), then the mask's origin and picture. The source is drawn
// into a memory DC of its own.
bool PlayMaskBlt(HDC hdc, EmfFields& f)
{
    auto dest = f.Skip(16) ? f.Ints<4>() : std::nullopt;
    uint32_t rop = 0, usage = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    auto source = dest && f.Unsigned(rop) ? f.Ints<2>() : std::nullopt;
    if (!source || !f.Skip(28) || !f.Unsigned(usage) || !f.Unsigned(offBmi) || !f.Unsigned(cbBmi)
        || !f.Unsigned(offBits) || !f.Unsigned(cbBits))
        return CutShort();
    uint32_t maskUsage = 0, offMask = 0, cbMask = 0, offMaskBits = 0, cbMaskBits = 0;
    auto maskAt = f.Ints<2>();
    if (!maskAt || !f.Unsigned(maskUsage) || !f.Unsigned(offMask) || !f.Unsigned(cbMask)
        || !f.Unsigned(offMaskBits) || !f.Unsigned(cbMaskBits))
        return CutShort();
    const std::optional<DibCopy> mask = ReadDib(f, offMask, cbMask, offMaskBits, cbMaskBits, DIB_RGB_COLORS);
    if (!mask)
        return false;
    gdi::GdiObject<HBITMAP> maskBitmap(MonochromeBitmapFromDib(mask->Header(), mask->Pixels()));
    if (!maskBitmap)
        return kernel::Corrupt("enhanced metafile mask is not monochrome");
    const auto [x, y, cx, cy] = *dest;
    gdi::GdiObject<HDC> sourceDc;
    gdi::GdiObject<HBITMAP> sourceBitmap;
    std::optional<gdi::ScopedSelect> select;
    if (cbBmi != 0) {
        const std::optional<DibCopy> dib = ReadDib(f, offBmi, cbBmi, offBits, cbBits, usage);
        if (!dib)
            return false;
        sourceDc.Reset(CreateCompatibleDC(hdc));
        const BITMAPINFOHEADER& header = dib->Info()->bmiHeader;
        const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        sourceBitmap.Reset(CreateCompatibleBitmap(hdc, header.biWidth, height));
        if (!sourceDc || !sourceBitmap)
            return true;
        select.emplace(sourceDc.Get(), sourceBitmap.Get());
        SetDIBitsToDevice(sourceDc.Get(), 0, 0, static_cast<DWORD>(header.biWidth),
            static_cast<DWORD>(height), 0, 0, 0, static_cast<UINT>(height), dib->Bits(), dib->Info(), usage);
    }
    MaskBlt(hdc, x, y, cx, cy, sourceDc.Get(), (*source)[0], (*source)[1], maskBitmap.Get(), (*maskAt)[0],
        (*maskAt)[1], rop);
    return true;
}

bool PlayStretchDib(HDC hdc, EmfFields& f)
{
    auto box = f.Skip(16) ? f.Ints<6>() : std::nullopt; // dest origin, source origin and size
    uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0, usage = 0, rop = 0;
    if (!box || !f.Unsigned(offBmi) || !f.Unsigned(cbBmi) || !f.Unsigned(offBits) || !f.Unsigned(cbBits)
        || !f.Unsigned(usage) || !f.Unsigned(rop))
        return CutShort();
    auto size = f.Ints<2>();
    if (!size)
        return CutShort();
    const std::optional<DibCopy> dib = ReadDib(f, offBmi, cbBmi, offBits, cbBits, usage);
    if (!dib)
        return false;
    const auto [x, y, xSrc, ySrc, cxSrc, cySrc] = *box;
    StretchDIBits(
        hdc, x, y, (*size)[0], (*size)[1], xSrc, ySrc, cxSrc, cySrc, dib->Bits(), dib->Info(), usage, rop);
    return true;
}

bool PlaySetDibToDevice(HDC hdc, EmfFields& f)
{
    auto box = f.Skip(16) ? f.Ints<6>() : std::nullopt; // dest origin, source origin and size
    uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0, usage = 0, start = 0, scans = 0;
    if (!box || !f.Unsigned(offBmi) || !f.Unsigned(cbBmi) || !f.Unsigned(offBits) || !f.Unsigned(cbBits)
        || !f.Unsigned(usage) || !f.Unsigned(start) || !f.Unsigned(scans))
        return CutShort();
    const std::optional<DibCopy> dib = ReadDib(f, offBmi, cbBmi, offBits, cbBits, usage, scans);
    if (!dib)
        return false;
    const auto [x, y, xSrc, ySrc, cx, cy] = *box;
    SetDIBitsToDevice(hdc, x, y, static_cast<DWORD>(std::max(cx, 0)), static_cast<DWORD>(std::max(cy, 0)),
        xSrc, ySrc, start, scans, dib->Bits(), dib->Info(), usage);
    return true;
}

} // namespace

bool MakesAnObject(uint32_t type)
{
    switch (type) {
    case EMR_CREATEPALETTE:
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEFONTINDIRECTW:
        return true;
    default:
        return false;
    }
}

bool IsObjectRecord(uint32_t type)
{
    if (MakesAnObject(type))
        return true;
    switch (type) {
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE:
    case EMR_EXTSELECTCLIPRGN:
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_MASKBLT:
    case kPlgBltRecord:
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE:
        return true;
    default:
        return false;
    }
}

bool PlayObjectRecord(HDC hdc, std::span<HGDIOBJ> table, EmfFields& f, uint32_t type)
{
    switch (type) {
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE: {
        uint32_t index = 0;
        if (!f.Unsigned(index))
            return CutShort();
        HGDIOBJ object = ObjectAt(table, index);
        if (!object)
            return true;
        if (type == EMR_SELECTOBJECT) {
            SelectObject(hdc, object);
        } else if (type == EMR_SELECTPALETTE) {
            SelectPalette(hdc, static_cast<HPALETTE>(object), FALSE);
        } else if (!(index & ENHMETA_STOCK_OBJECT)) {
            DeleteObject(object);
            table[index] = nullptr;
        }
        return true;
    }
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
        return PlayCreatePen(table, f, type);
    case EMR_CREATEBRUSHINDIRECT:
        return PlayCreateBrush(table, f);
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
        return PlayCreatePatternBrush(table, f, type);
    case EMR_EXTCREATEFONTINDIRECTW:
        return PlayCreateFont(table, f);
    case EMR_CREATEPALETTE:
        return PlayCreatePalette(table, f);
    case EMR_MASKBLT:
        return PlayMaskBlt(hdc, f);
    case kPlgBltRecord:
        return PlayPlgBlt(hdc, f);
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
        return PlayBlit(hdc, f, type);
    case EMR_STRETCHDIBITS:
        return PlayStretchDib(hdc, f);
    case EMR_SETDIBITSTODEVICE:
        return PlaySetDibToDevice(hdc, f);
    default:
        return PlayRegionRecord(hdc, table, f, type);
    }
}

} // namespace gdi::emf
