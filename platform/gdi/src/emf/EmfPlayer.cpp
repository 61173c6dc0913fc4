// Playing enhanced metafiles: the header and record chain, and the records of the common set
// (state, mapping, clipping, lines and figures in both point sizes, objects, text, pictures),
// each played through the GDI call it stands for.
//
// Paths are built on the DC from the line and curve records (EmfPaths.cpp); a metafile played
// into a rectangle has its mapping placed by EmfPlacement.cpp.
#include "EmfPlayer.h"

#include "DeviceContext.h"
#include "EmfPaths.h"
#include "EmfPlacement.h"
#include "EmfPlayObjects.h"
#include "EmfText.h"
#include "PolygonMembers.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace gdi::emf {

std::optional<ENHMETAHEADER> ReadHeader(std::span<const uint8_t> bytes)
{
    kernel::ByteReader in(bytes);
    ENHMETAHEADER h {};
    uint32_t* fields[] = { &h.iType, &h.nSize };
    for (uint32_t* f : fields) {
        if (!in.ReadU32LE(*f))
            return kernel::Corrupt("enhanced metafile header cut short");
    }
    if (h.iType != EMR_HEADER || h.nSize < 88 || h.nSize % 4 != 0 || h.nSize > bytes.size())
        return kernel::Corrupt("not an enhanced metafile header");
    int32_t rects[8];
    for (int32_t& v : rects)
        in.ReadS32LE(v);
    h.rclBounds = { rects[0], rects[1], rects[2], rects[3] };
    h.rclFrame = { rects[4], rects[5], rects[6], rects[7] };
    uint32_t handles = 0;
    in.ReadU32LE(h.dSignature);
    in.ReadU32LE(h.nVersion);
    in.ReadU32LE(h.nBytes);
    in.ReadU32LE(h.nRecords);
    in.ReadU32LE(handles);
    h.nHandles = static_cast<WORD>(handles);
    h.sReserved = static_cast<WORD>(handles >> 16);
    in.ReadU32LE(h.nDescription);
    in.ReadU32LE(h.offDescription);
    in.ReadU32LE(h.nPalEntries);
    int32_t sizes[4];
    for (int32_t& v : sizes)
        in.ReadS32LE(v);
    h.szlDevice = { sizes[0], sizes[1] };
    h.szlMillimeters = { sizes[2], sizes[3] };
    if (h.dSignature != ENHMETA_SIGNATURE)
        return kernel::Corrupt("enhanced metafile signature wrong");
    // The extensions' fields are the record's only where its fixed part reaches past them: it
    // ends where the description or the pixel format starts, when either starts before the
    // record's end (an original header may keep its description at 88, in their place).
    constexpr uint32_t kExtension1End = 100;
    uint32_t fixedEnd = h.nSize;
    if (h.nDescription != 0 && h.offDescription != 0)
        fixedEnd = std::min(fixedEnd, h.offDescription);
    if (fixedEnd < kExtension1End)
        return h;
    ENHMETAHEADER extended = h;
    in.ReadU32LE(extended.cbPixelFormat);
    in.ReadU32LE(extended.offPixelFormat);
    in.ReadU32LE(extended.bOpenGL);
    if (extended.cbPixelFormat != 0 && extended.offPixelFormat != 0)
        fixedEnd = std::min(fixedEnd, extended.offPixelFormat);
    if (fixedEnd < kExtension1End) // the pixel format would start among these very fields
        return h;
    if (fixedEnd >= sizeof(ENHMETAHEADER)) {
        int32_t micro[2] = {};
        in.ReadS32LE(micro[0]);
        in.ReadS32LE(micro[1]);
        extended.szlMicrometers = { micro[0], micro[1] };
    }
    return extended;
}

RECT FrameInPixels(const ENHMETAHEADER& h)
{
    // Held within ±2^29, as mapped coordinates are, so that sizes taken from the frame fit.
    static constexpr int64_t kLimit = int64_t(1) << 29;
    // The reference device's size in micrometres: exact in the header's second extension, when
    // it has one; else from its whole millimetres (768 pixels at 96 to the inch are 203.2 mm,
    // given as 203, which puts a frame of 2,000 pixels onto 2,002).
    const bool exact = h.nSize >= sizeof(ENHMETAHEADER) && h.szlMicrometers.cx > 0 && h.szlMicrometers.cy > 0;
    const double micrometresX = exact ? h.szlMicrometers.cx : h.szlMillimeters.cx * 1000.0;
    const double micrometresY = exact ? h.szlMicrometers.cy : h.szlMillimeters.cy * 1000.0;
    auto pixels = [](LONG hundredths, LONG devicePixels, double micrometres) {
        // To the nearest pixel, so that a frame written from pixel bounds gives them back.
        const double value
            = micrometres > 0 ? std::round(double(hundredths) * 10 * devicePixels / micrometres) : hundredths;
        return static_cast<LONG>(std::clamp(value, double(-kLimit), double(kLimit)));
    };
    return { pixels(h.rclFrame.left, h.szlDevice.cx, micrometresX),
        pixels(h.rclFrame.top, h.szlDevice.cy, micrometresY),
        pixels(h.rclFrame.right, h.szlDevice.cx, micrometresX),
        pixels(h.rclFrame.bottom, h.szlDevice.cy, micrometresY) };
}

bool CheckRecords(std::span<const uint8_t> bytes)
{
    constexpr size_t kHandlesAt = 56; // nHandles, in the header record
    kernel::ByteReader counts(bytes);
    uint16_t handles = 0;
    static_cast<void>(counts.Skip(kHandlesAt) && counts.ReadU16LE(handles));
    kernel::ByteReader in(bytes);
    while (!in.AtEnd()) {
        EmfRecord record;
        if (const char* fault = ReadEmfRecord(in, record))
            return kernel::Corrupt(fault);
        if (record.type == EMR_EOF)
            return true;
        // An object placed past the table the header counts would be lost: the count is wrong.
        kernel::ByteReader fields(record.bytes);
        uint32_t index = 0;
        if (MakesAnObject(record.type) && fields.Skip(8) && fields.ReadU32LE(index) && index >= handles)
            return kernel::Corrupt("enhanced metafile makes an object past its header's handle count");
    }
    return true;
}

namespace {

bool PlayPoly(HDC hdc, EmfFields& f, uint32_t type)
{
    const bool small = type >= EMR_POLYBEZIER16;
    uint32_t count = 0;
    std::vector<POINT> points;
    if (!f.Skip(16) || !f.Unsigned(count) || !f.Points(count, small, points))
        return CutShort();
    const DWORD n = static_cast<DWORD>(points.size());
    switch (small ? type - EMR_POLYBEZIER16 + EMR_POLYBEZIER : type) {
    case EMR_POLYBEZIER:
        PolyBezier(hdc, points.data(), n);
        break;
    case EMR_POLYGON:
        Polygon(hdc, points.data(), static_cast<int>(n));
        break;
    case EMR_POLYLINE:
        Polyline(hdc, points.data(), static_cast<int>(n));
        break;
    case EMR_POLYBEZIERTO:
        PolyBezierTo(hdc, points.data(), n);
        break;
    default:
        PolylineTo(hdc, points.data(), n);
        break;
    }
    return true;
}

bool PlayPolyPoly(HDC hdc, EmfFields& f, uint32_t type)
{
    const bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
    uint32_t polys = 0, total = 0;
    if (!f.Skip(16) || !f.Unsigned(polys) || !f.Unsigned(total))
        return CutShort();
    std::vector<INT> counts;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < polys; ++i) {
        uint32_t c = 0;
        if (!f.Unsigned(c) || c > INT32_MAX)
            return CutShort();
        counts.push_back(static_cast<INT>(c));
        sum += c;
    }
    std::vector<POINT> points;
    if (sum != total || !f.Points(total, small, points))
        return CutShort();
    if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16) {
        if (KeepDrawableMembers(points, counts))
            PolyPolygon(hdc, points.data(), counts.data(), static_cast<int>(counts.size()));
        return true;
    }
    const POINT* at = points.data();
    for (INT c : counts) {
        Polyline(hdc, at, c);
        at += c;
    }
    return true;
}

bool PlayText(HDC hdc, EmfFields& f, uint32_t type)
{
    const std::optional<TextRecord> text = ReadTextRecord(f, type);
    if (!text)
        return false;
    const RECT* rect = text->rect ? &*text->rect : nullptr;
    const INT* dx = text->dx.empty() ? nullptr : text->dx.data();
    if (text->wide)
        ExtTextOutW(hdc, text->at.x, text->at.y, text->options, rect, text->units.data(),
            static_cast<UINT>(text->units.size()), dx);
    else
        ExtTextOutA(hdc, text->at.x, text->at.y, text->options, rect, text->bytes.data(),
            static_cast<UINT>(text->bytes.size()), dx);
    return true;
}

// A record of one 32-bit value handed to a setter.
template <class Call>
bool PlayValue(EmfFields& f, Call&& call)
{
    uint32_t value = 0;
    if (!f.Unsigned(value))
        return CutShort();
    call(value);
    return true;
}

template <size_t N, class Call>
bool PlayInts(EmfFields& f, Call&& call)
{
    auto v = f.Ints<N>();
    if (!v)
        return CutShort();
    std::apply(call, *v);
    return true;
}

bool PlayState(HDC hdc, EmfFields& f, uint32_t type)
{
    switch (type) {
    case EMR_SAVEDC:
        SaveDC(hdc);
        return true;
    case EMR_RESTOREDC:
        return PlayInts<1>(f, [&](int32_t level) { RestoreForRecord(hdc, level); });
    case EMR_SETTEXTCOLOR:
        return PlayValue(f, [&](uint32_t v) { SetTextColor(hdc, v); });
    case EMR_SETBKCOLOR:
        return PlayValue(f, [&](uint32_t v) { SetBkColor(hdc, v); });
    case EMR_SETBKMODE:
        return PlayValue(f, [&](uint32_t v) { SetBkMode(hdc, static_cast<int>(v)); });
    case EMR_SETMAPMODE:
        return PlayValue(f, [&](uint32_t v) { SetMapMode(hdc, static_cast<int>(v)); });
    case EMR_SETROP2:
        return PlayValue(f, [&](uint32_t v) { SetROP2(hdc, static_cast<int>(v)); });
    case EMR_SETPOLYFILLMODE:
        return PlayValue(f, [&](uint32_t v) { SetPolyFillMode(hdc, static_cast<int>(v)); });
    case EMR_SETSTRETCHBLTMODE:
        return PlayValue(f, [&](uint32_t v) { SetStretchBltMode(hdc, static_cast<int>(v)); });
    case EMR_SETTEXTALIGN:
        return PlayValue(f, [&](uint32_t v) { SetTextAlign(hdc, v); });
    case EMR_SETMAPPERFLAGS:
        return PlayValue(f, [&](uint32_t v) { SetMapperFlags(hdc, v); });
    case EMR_SETARCDIRECTION:
        return PlayValue(f, [&](uint32_t v) { SetArcDirection(hdc, static_cast<int>(v)); });
    case EMR_SETWINDOWEXTEX:
        return PlayInts<2>(f, [&](int32_t x, int32_t y) { SetWindowExtEx(hdc, x, y, nullptr); });
    case EMR_SETWINDOWORGEX:
        return PlayInts<2>(f, [&](int32_t x, int32_t y) { SetWindowOrgEx(hdc, x, y, nullptr); });
    case EMR_SETVIEWPORTEXTEX:
        return PlayInts<2>(f, [&](int32_t x, int32_t y) { SetViewportExtEx(hdc, x, y, nullptr); });
    case EMR_SETVIEWPORTORGEX:
        return PlayInts<2>(f, [&](int32_t x, int32_t y) { SetViewportOrgEx(hdc, x, y, nullptr); });
    case EMR_SETBRUSHORGEX:
        return PlayInts<2>(f, [&](int32_t x, int32_t y) { SetBrushOrgEx(hdc, x, y, nullptr); });
    case EMR_SCALEVIEWPORTEXTEX:
        return PlayInts<4>(f, [&](int32_t xn, int32_t xd, int32_t yn, int32_t yd) {
            ScaleViewportExtEx(hdc, xn, xd, yn, yd, nullptr);
        });
    case EMR_SCALEWINDOWEXTEX:
        return PlayInts<4>(f, [&](int32_t xn, int32_t xd, int32_t yn, int32_t yd) {
            ScaleWindowExtEx(hdc, xn, xd, yn, yd, nullptr);
        });
    case EMR_MOVETOEX:
        return PlayInts<2>(f, [&](int32_t x, int32_t y) { MoveToEx(hdc, x, y, nullptr); });
    case EMR_OFFSETCLIPRGN:
        return PlayInts<2>(f, [&](int32_t x, int32_t y) { OffsetClipRgn(hdc, x, y); });
    case EMR_INTERSECTCLIPRECT:
        return PlayInts<4>(
            f, [&](int32_t l, int32_t t, int32_t r, int32_t b) { IntersectClipRect(hdc, l, t, r, b); });
    case EMR_EXCLUDECLIPRECT:
        return PlayInts<4>(
            f, [&](int32_t l, int32_t t, int32_t r, int32_t b) { ExcludeClipRect(hdc, l, t, r, b); });
    case EMR_REALIZEPALETTE:
        RealizePalette(hdc);
        return true;
    case EMR_SETWORLDTRANSFORM: {
        XFORM xform {};
        if (!f.Xform(xform))
            return CutShort();
        SetWorldTransform(hdc, &xform);
        return true;
    }
    case EMR_MODIFYWORLDTRANSFORM: {
        XFORM xform {};
        uint32_t mode = 0;
        if (!f.Xform(xform) || !f.Unsigned(mode))
            return CutShort();
        ModifyWorldTransform(hdc, &xform, mode);
        return true;
    }
    default:
        return true; // a record the player does not know is passed over
    }
}

bool PlayDrawing(HDC hdc, EmfFields& f, uint32_t type)
{
    switch (type) {
    case EMR_LINETO:
        return PlayInts<2>(f, [&](int32_t x, int32_t y) { LineTo(hdc, x, y); });
    case EMR_SETPIXELV: {
        auto at = f.Ints<2>();
        uint32_t color = 0;
        if (!at || !f.Unsigned(color))
            return CutShort();
        SetPixelV(hdc, (*at)[0], (*at)[1], color);
        return true;
    }
    case EMR_EXTFLOODFILL: {
        auto at = f.Ints<2>();
        uint32_t color = 0, mode = 0;
        if (!at || !f.Unsigned(color) || !f.Unsigned(mode))
            return CutShort();
        ExtFloodFill(hdc, (*at)[0], (*at)[1], color, mode);
        return true;
    }
    case EMR_RECTANGLE:
        return PlayInts<4>(
            f, [&](int32_t l, int32_t t, int32_t r, int32_t b) { Rectangle(hdc, l, t, r, b); });
    case EMR_ELLIPSE:
        return PlayInts<4>(f, [&](int32_t l, int32_t t, int32_t r, int32_t b) { Ellipse(hdc, l, t, r, b); });
    case EMR_ROUNDRECT:
        return PlayInts<6>(f, [&](int32_t l, int32_t t, int32_t r, int32_t b, int32_t w, int32_t h) {
            RoundRect(hdc, l, t, r, b, w, h);
        });
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
        auto* draw = type == EMR_ARC ? &Arc : type == EMR_CHORD ? &Chord : &Pie;
        return PlayInts<8>(f,
            [&](int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye) {
                draw(hdc, l, t, r, b, xs, ys, xe, ye);
            });
    }
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        return PlayPoly(hdc, f, type);
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
        return PlayPolyPoly(hdc, f, type);
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        return PlayText(hdc, f, type);
    default:
        return PlayState(hdc, f, type);
    }
}

} // namespace

bool PlayRecord(HDC hdc, std::span<HGDIOBJ> table, std::span<const uint8_t> record)
{
    if (record.size() < kEmfRecordHeaderBytes)
        return kernel::Corrupt("enhanced metafile record header cut short");
    const uint32_t type = EmfRecordType(record);
    EmfFields f(record);
    if (DeviceContext* dc = DeviceContext::FromHandle(hdc)) {
        if (Placement* placement = dc->MetafilePlacement()) {
            if (const std::optional<bool> sound = placement->Play(hdc, f, type))
                return *sound;
        }
        Path& path = dc->MetafilePath();
        if (IsPathRecord(type))
            return PlayPathRecord(hdc, path, f, type);
        if (path.building) {
            if (const std::optional<bool> sound = AddToPath(hdc, path, f, type))
                return *sound;
        }
    }
    if (IsObjectRecord(type))
        return PlayObjectRecord(hdc, table, f, type);
    return PlayDrawing(hdc, f, type);
}

} // namespace gdi::emf
