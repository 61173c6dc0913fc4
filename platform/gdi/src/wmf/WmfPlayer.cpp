// Playing Windows metafiles: the header and record chain, and the records of state, lines,
// figures, fills and text, each played through the GDI call it stands for. Object, region and
// picture records are in WmfPlayObjects.cpp.
#include "WmfPlayer.h"

#include "DeviceContext.h"
#include "PolygonMembers.h"
#include "WmfFormat.h"
#include "WmfPlayObjects.h"

#include <win32/GdiBitmaps.h>
#include <win32/GdiDC.h>
#include <win32/GdiDraw.h>
#include <win32/GdiRegions.h>
#include <win32/GdiText.h>

#include <pravane/gdi/MetafileRecords.h>

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace gdi::wmf {

std::optional<Header> ReadHeader(std::span<const uint8_t> bytes)
{
    kernel::ByteReader in(bytes);
    Header h;
    uint16_t headerWords = 0, version = 0, parameters = 0;
    if (!in.ReadU16LE(h.type) || !in.ReadU16LE(headerWords) || !in.ReadU16LE(version)
        || !in.ReadU32LE(h.sizeWords) || !in.ReadU16LE(h.objects) || !in.ReadU32LE(h.largestRecord)
        || !in.ReadU16LE(parameters))
        return kernel::Corrupt("metafile header cut short");
    if ((h.type != kMemoryType && h.type != kDiskType) || headerWords != kHeaderWords)
        return kernel::Corrupt("not a metafile header");
    return h;
}

bool CheckRecords(std::span<const uint8_t> bytes)
{
    const std::optional<Header> header = ReadHeader(bytes);
    // The slots the records fill and free, as the player fills them: a record that finds none free
    // would lose its object, so the header's count is wrong.
    std::vector<bool> filled(header ? header->objects : 0, false);
    kernel::ByteReader in(bytes);
    in.Skip(kWmfHeaderBytes);
    while (!in.AtEnd()) {
        kernel::ByteReader at = in;
        WmfRecordHeader record;
        if (!ReadWmfRecordHeader(at, record))
            return kernel::Corrupt("metafile record header cut short");
        if (record.sizeWords < kWmfRecordHeaderWords)
            return kernel::Corrupt("metafile record shorter than its header");
        if (!in.FitsRecords(record.sizeWords, 2))
            return kernel::Corrupt("metafile record runs past the end");
        if (record.function == META_EOF)
            return true;
        uint16_t slot = 0;
        if (MakesAnObject(record.function)) {
            const auto free = std::find(filled.begin(), filled.end(), false);
            if (free == filled.end())
                return kernel::Corrupt("metafile makes more objects than its header counts");
            *free = true;
        } else if (record.function == META_DELETEOBJECT && record.sizeWords > kWmfRecordHeaderWords
            && at.ReadU16LE(slot) && slot < filled.size()) {
            filled[slot] = false;
        }
        in.Skip(size_t(record.sizeWords) * 2);
    }
    return true; // no end record: the bytes end the metafile
}

namespace {

bool PlayColor(WmfParams& p, COLORREF (*set)(HDC, COLORREF), HDC hdc)
{
    uint32_t color = 0;
    if (!p.DWord(color))
        return CutShort();
    set(hdc, color);
    return true;
}

template <class Call>
bool PlayWords1(WmfParams& p, Call&& call)
{
    auto w = p.Words<1>();
    if (!w)
        return CutShort();
    call((*w)[0]);
    return true;
}

// A point record: y, then x.
template <class Call>
bool PlayPoint(WmfParams& p, Call&& call)
{
    auto w = p.Words<2>();
    if (!w)
        return CutShort();
    call((*w)[1], (*w)[0]);
    return true;
}

// A box record: bottom, right, top, left.
template <class Call>
bool PlayBox(WmfParams& p, Call&& call)
{
    auto w = p.Words<4>();
    if (!w)
        return CutShort();
    const auto [bottom, right, top, left] = *w;
    call(left, top, right, bottom);
    return true;
}

bool PlayArc(HDC hdc, WmfParams& p, uint16_t function)
{
    auto w = p.Words<8>();
    if (!w)
        return CutShort();
    const auto [yEnd, xEnd, yStart, xStart, bottom, right, top, left] = *w;
    auto* draw = function == META_ARC ? &::Arc : function == META_PIE ? &::Pie : &::Chord;
    draw(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    return true;
}

bool PlayPoly(HDC hdc, WmfParams& p, uint16_t function)
{
    uint16_t count = 0;
    std::vector<POINT> points;
    if (!p.Unsigned(count) || !p.Points(count, points))
        return CutShort();
    if (function == META_POLYGON)
        ::Polygon(hdc, points.data(), count);
    else
        ::Polyline(hdc, points.data(), count);
    return true;
}

bool PlayPolyPolygon(HDC hdc, WmfParams& p)
{
    uint16_t polygons = 0;
    if (!p.Unsigned(polygons) || !p.Reader().FitsRecords(polygons, 2))
        return CutShort();
    std::vector<INT> counts(polygons);
    for (INT& c : counts) {
        uint16_t n = 0;
        p.Unsigned(n);
        c = n;
    }
    const size_t total = std::accumulate(counts.begin(), counts.end(), size_t(0));
    std::vector<POINT> points;
    if (!p.Points(total, points))
        return CutShort();
    if (KeepDrawableMembers(points, counts))
        ::PolyPolygon(hdc, points.data(), counts.data(), static_cast<int>(counts.size()));
    return true;
}

bool PlayTextOut(HDC hdc, WmfParams& p)
{
    uint16_t length = 0;
    std::string_view text;
    if (!p.Unsigned(length) || !p.Text(length, text))
        return CutShort();
    auto at = p.Words<2>();
    if (!at)
        return CutShort();
    TextOutA(hdc, (*at)[1], (*at)[0], text.data(), static_cast<int>(text.size()));
    return true;
}

// EXTTEXTOUT: y, x, length, options, the rectangle when the options use one, the text, then
// the advances when the record holds them.
bool PlayExtTextOut(HDC hdc, WmfParams& p)
{
    auto head = p.Words<3>();
    uint16_t options = 0;
    if (!head || !p.Unsigned(options))
        return CutShort();
    const auto [y, x, length] = *head;
    if (length < 0)
        return kernel::Corrupt("metafile text of negative length");
    RECT rc {};
    const bool withRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (withRect) {
        auto box = p.Words<4>();
        if (!box)
            return CutShort();
        rc = { (*box)[0], (*box)[1], (*box)[2], (*box)[3] };
    }
    std::string_view text;
    if (!p.Text(static_cast<size_t>(length), text))
        return CutShort();
    std::vector<INT> dx;
    if (p.Reader().FitsRecords(static_cast<size_t>(length), 2) && length > 0) {
        dx.resize(static_cast<size_t>(length));
        for (INT& d : dx) {
            int16_t v = 0;
            p.Reader().ReadS16LE(v);
            d = v;
        }
    }
    ExtTextOutA(hdc, x, y, options, withRect ? &rc : nullptr, text.data(), static_cast<UINT>(text.size()),
        dx.empty() ? nullptr : dx.data());
    return true;
}

bool PlayState(HDC hdc, WmfParams& p, uint16_t function)
{
    switch (function) {
    case META_SAVEDC:
        ::SaveDC(hdc);
        return true;
    case META_RESTOREDC:
        return PlayWords1(p, [&](int level) { RestoreForRecord(hdc, level); });
    case META_SETBKCOLOR:
        return PlayColor(p, &::SetBkColor, hdc);
    case META_SETTEXTCOLOR:
        return PlayColor(p, &::SetTextColor, hdc);
    case META_SETBKMODE:
        return PlayWords1(p, [&](int v) { ::SetBkMode(hdc, v); });
    case META_SETMAPMODE:
        return PlayWords1(p, [&](int v) { ::SetMapMode(hdc, v); });
    case META_SETROP2:
        return PlayWords1(p, [&](int v) { ::SetROP2(hdc, v); });
    case META_SETPOLYFILLMODE:
        return PlayWords1(p, [&](int v) { ::SetPolyFillMode(hdc, v); });
    case META_SETSTRETCHBLTMODE:
        return PlayWords1(p, [&](int v) { ::SetStretchBltMode(hdc, v); });
    case META_SETTEXTCHAREXTRA:
        return PlayWords1(p, [&](int v) { ::SetTextCharacterExtra(hdc, v); });
    case META_SETTEXTALIGN: {
        uint16_t align = 0;
        if (!p.Unsigned(align))
            return CutShort();
        ::SetTextAlign(hdc, align);
        return true;
    }
    case META_SETMAPPERFLAGS: {
        uint32_t flags = 0;
        if (!p.DWord(flags))
            return CutShort();
        ::SetMapperFlags(hdc, flags);
        return true;
    }
    case META_SETTEXTJUSTIFICATION: {
        auto w = p.Words<2>(); // break count, extra
        if (!w)
            return CutShort();
        ::SetTextJustification(hdc, (*w)[1], (*w)[0]);
        return true;
    }
    case META_SETWINDOWORG:
        return PlayPoint(p, [&](int x, int y) { SetWindowOrgEx(hdc, x, y, nullptr); });
    case META_SETWINDOWEXT:
        return PlayPoint(p, [&](int x, int y) { SetWindowExtEx(hdc, x, y, nullptr); });
    case META_SETVIEWPORTORG:
        return PlayPoint(p, [&](int x, int y) { SetViewportOrgEx(hdc, x, y, nullptr); });
    case META_SETVIEWPORTEXT:
        return PlayPoint(p, [&](int x, int y) { SetViewportExtEx(hdc, x, y, nullptr); });
    case META_OFFSETWINDOWORG:
        return PlayPoint(p, [&](int x, int y) { OffsetWindowOrgEx(hdc, x, y, nullptr); });
    case META_OFFSETVIEWPORTORG:
        return PlayPoint(p, [&](int x, int y) { OffsetViewportOrgEx(hdc, x, y, nullptr); });
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
        auto w = p.Words<4>(); // y denominator, y numerator, x denominator, x numerator
        if (!w)
            return CutShort();
        const auto [yd, yn, xd, xn] = *w;
        (function == META_SCALEWINDOWEXT ? &ScaleWindowExtEx : &ScaleViewportExtEx)(
            hdc, xn, xd, yn, yd, nullptr);
        return true;
    }
    case META_MOVETO:
        return PlayPoint(p, [&](int x, int y) { MoveToEx(hdc, x, y, nullptr); });
    case META_INTERSECTCLIPRECT:
        return PlayBox(p, [&](int l, int t, int r, int b) { ::IntersectClipRect(hdc, l, t, r, b); });
    case META_EXCLUDECLIPRECT:
        return PlayBox(p, [&](int l, int t, int r, int b) { ::ExcludeClipRect(hdc, l, t, r, b); });
    case META_OFFSETCLIPRGN:
        return PlayPoint(p, [&](int x, int y) { ::OffsetClipRgn(hdc, x, y); });
    default:
        return true; // a record the player does not know is passed over
    }
}

} // namespace

bool PlayRecord(HDC hdc, std::span<HGDIOBJ> table, std::span<const uint8_t> record)
{
    if (record.size() < kWmfRecordHeaderBytes)
        return kernel::Corrupt("metafile record header cut short");
    const uint16_t function = WmfRecordHeaderOf(record).function;
    WmfParams p(record);
    switch (function) {
    case META_EOF:
    case META_SETRELABS:
    case META_ESCAPE: // comments and printer escapes draw nothing
        return true;
    case META_LINETO:
        return PlayPoint(p, [&](int x, int y) { ::LineTo(hdc, x, y); });
    case META_POLYGON:
    case META_POLYLINE:
        return PlayPoly(hdc, p, function);
    case META_POLYPOLYGON:
        return PlayPolyPolygon(hdc, p);
    case META_RECTANGLE:
        return PlayBox(p, [&](int l, int t, int r, int b) { ::Rectangle(hdc, l, t, r, b); });
    case META_ELLIPSE:
        return PlayBox(p, [&](int l, int t, int r, int b) { ::Ellipse(hdc, l, t, r, b); });
    case META_ROUNDRECT: {
        auto w = p.Words<6>();
        if (!w)
            return CutShort();
        const auto [height, width, bottom, right, top, left] = *w;
        ::RoundRect(hdc, left, top, right, bottom, width, height);
        return true;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        return PlayArc(hdc, p, function);
    case META_PATBLT: {
        uint32_t rop = 0;
        auto w = p.DWord(rop) ? p.Words<4>() : std::nullopt;
        if (!w)
            return CutShort();
        const auto [height, width, y, x] = *w;
        ::PatBlt(hdc, x, y, width, height, rop);
        return true;
    }
    case META_SETPIXEL:
    case META_FLOODFILL:
    case META_EXTFLOODFILL: {
        uint16_t mode = FLOODFILLBORDER;
        uint32_t color = 0;
        if ((function == META_EXTFLOODFILL && !p.Unsigned(mode)) || !p.DWord(color))
            return CutShort();
        return PlayPoint(p, [&](int x, int y) {
            if (function == META_SETPIXEL)
                ::SetPixel(hdc, x, y, color);
            else
                ::ExtFloodFill(hdc, x, y, color, mode);
        });
    }
    case META_TEXTOUT:
        return PlayTextOut(hdc, p);
    case META_EXTTEXTOUT:
        return PlayExtTextOut(hdc, p);
    default:
        break;
    }
    if (IsObjectRecord(function))
        return PlayObjectRecord(hdc, table, p, function);
    return PlayState(hdc, p, function);
}

} // namespace gdi::wmf
