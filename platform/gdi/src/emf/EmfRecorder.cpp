// The enhanced metafile recorder's drawing calls: one record or a short sequence per call, in
// the caller's logical units, each widening the bounds the header reports.
#include "EmfRecorder.h"

#include "Brush.h"
#include "DeviceContext.h"
#include "Dib.h"
#include "Edges.h"
#include "Geometry.h"
#include "MetafileBitmaps.h"
#include "Rop.h"
#include "TextContext.h"

#include <win32/CodePages.h>
#include <win32/GdiText.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>

namespace gdi {
namespace {

// Text records carry no rectangle when this option is set.
constexpr uint32_t kNoRect = 0x100;
// Text records' graphics mode: the one without world transforms.
constexpr uint32_t kCompatibleMode = 1;
// The fixed part of a text record: type and size (8), bounds (16), mode (4), two scales (8),
// reference point (8), unit count (4), string offset (4), options (4), rectangle (16) and advances
// offset (4) make 76. The string starts right after it, so a field added or dropped in OutputText
// must change this too.
constexpr uint32_t kTextRecordBytes = 76;

// The smallest box holding the points, its right and bottom edges lying on the outermost ones
// (inclusive). It starts from the first point, so `points` must not be empty.
RECT PointsBox(std::span<const POINT> points)
{
    RECT box { points[0].x, points[0].y, points[0].x, points[0].y };
    for (const POINT& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

} // namespace

void EmfRecorder::WriteBounds(const RECT& logical)
{
    // Sides are put in order first, so that the one taken off falls on the larger edge: (10, 20,
    // 5, 8) becomes (5, 8, 10, 20) and is written as (5, 8, 9, 19).
    const RECT box = Normalized(logical);
    m_out.Box({ box.left, box.top, box.right - 1, box.bottom - 1 });
}

// The body shared by the single-figure point records: box, count, points. There must be at least
// one point, since PointsBox reads the first. Its box is inclusive already and goes out as it is,
// not through WriteBounds, which would take one off again.
void EmfRecorder::WritePoints(DeviceContext& dc, uint32_t type, std::span<const POINT> points)
{
    IncludePoints(dc, points);
    m_out.Begin(type);
    const RECT box = PointsBox(points);
    m_out.Box(box);
    m_out.UInt(static_cast<uint32_t>(points.size()));
    for (const POINT& p : points)
        m_out.Point(p);
    m_out.End();
}

bool EmfRecorder::LineTo(DeviceContext& dc, POINT to)
{
    // The record holds just the end point; the start is the DC's current position and has to be
    // counted in the drawn bounds here.
    const POINT ends[] = { dc.State().currentPos, to };
    IncludePoints(dc, ends);
    m_out.Record(EMR_LINETO, { to.x, to.y });
    return true;
}

bool EmfRecorder::Polyline(DeviceContext& dc, std::span<const POINT> points)
{
    WritePoints(dc, EMR_POLYLINE, points);
    return true;
}

bool EmfRecorder::PolylineTo(DeviceContext& dc, std::span<const POINT> points)
{
    // The figure starts at the current position, which is not among `points`, so it widens the
    // drawn bounds separately.
    IncludePoints(dc, std::span(&dc.State().currentPos, 1));
    WritePoints(dc, EMR_POLYLINETO, points);
    return true;
}

bool EmfRecorder::PolyBezier(DeviceContext& dc, std::span<const POINT> points)
{
    WritePoints(dc, EMR_POLYBEZIER, points);
    return true;
}

bool EmfRecorder::PolyBezierTo(DeviceContext& dc, std::span<const POINT> points)
{
    IncludePoints(dc, std::span(&dc.State().currentPos, 1));
    WritePoints(dc, EMR_POLYBEZIERTO, points);
    return true;
}

bool EmfRecorder::PolyPolygon(DeviceContext& dc, std::span<const POINT> points, std::span<const INT> counts)
{
    // Nothing to draw counts as success and writes no record; PointsBox below could not take an
    // empty list.
    if (points.empty())
        return true;
    // A single polygon fits the plain polygon record, which needs no list of counts.
    if (counts.size() == 1) {
        WritePoints(dc, EMR_POLYGON, points);
        return true;
    }
    IncludePoints(dc, points);
    m_out.Begin(EMR_POLYPOLYGON);
    m_out.Box(PointsBox(points));
    // The order is fixed: number of polygons, total points, the count of each polygon, then the
    // points in one run, which a player splits by those counts.
    m_out.UInt(static_cast<uint32_t>(counts.size()));
    m_out.UInt(static_cast<uint32_t>(points.size()));
    for (INT c : counts)
        m_out.Int(c);
    for (const POINT& p : points)
        m_out.Point(p);
    m_out.End();
    return true;
}

bool EmfRecorder::Rectangle(DeviceContext& dc, const RECT& box)
{
    Include(dc, box);
    m_out.Record(EMR_RECTANGLE, { box.left, box.top, box.right, box.bottom });
    return true;
}

bool EmfRecorder::RoundRect(DeviceContext& dc, const RECT& box, SIZE corner)
{
    Include(dc, box);
    m_out.Record(EMR_ROUNDRECT, { box.left, box.top, box.right, box.bottom, corner.cx, corner.cy });
    return true;
}

bool EmfRecorder::Ellipse(DeviceContext& dc, const RECT& box)
{
    Include(dc, box);
    m_out.Record(EMR_ELLIPSE, { box.left, box.top, box.right, box.bottom });
    return true;
}

bool EmfRecorder::ArcFigure(DeviceContext& dc, ArcKind kind, const RECT& box, POINT start, POINT end)
{
    // The whole box is counted, though the arc may touch only part of it, so the drawn bounds can
    // come out larger than the figure.
    Include(dc, box);
    m_out.Record(kind == ArcKind::Arc ? EMR_ARC
            : kind == ArcKind::Pie    ? EMR_PIE
                                      : EMR_CHORD,
        { box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y });
    return true;
}

void EmfRecorder::PatBltRect(DeviceContext& dc, const RECT& rc, DWORD rop)
{
    PatBlt(dc, BlitBox { rc.left, rc.top, gdi::Width(rc), gdi::Height(rc) }, rop);
}

// A brush object is named through IndexOf; a bare colour gets a solid brush in a slot that lasts
// only for this call. False when either that brush or the DC's own cannot be named, and then
// `draw` is not run.
template <class Draw>
bool EmfRecorder::WithBrush(DeviceContext& dc, const BrushArgument& brush, Draw&& draw)
{
    std::optional<uint32_t> index;
    if (brush.brush) {
        index = IndexOf(*brush.brush);
    } else if ((index = TakeSlot())) {
        m_out.Record(EMR_CREATEBRUSHINDIRECT,
            { static_cast<int32_t>(*index), BS_SOLID, static_cast<int32_t>(brush.color), 0 });
    }
    // Looked up before anything is selected: IndexOf may write a create record, and the brush to
    // go back to must be known before the switch.
    const std::optional<uint32_t> own = IndexOf(dc.SelectedBrush());
    if (!index || !own) {
        // A slot taken for a bare colour is given back on failure too, else it would stay
        // occupied. The slot of a caller's brush is left alone.
        if (index && !brush.brush)
            FreeSlot(*index);
        return false;
    }
    m_out.Record(EMR_SELECTOBJECT, { static_cast<int32_t>(*index) });
    draw();
    // The DC's brush goes back before the temporary slot is freed, so the brush being dropped is
    // no longer the selected one.
    m_out.Record(EMR_SELECTOBJECT, { static_cast<int32_t>(*own) });
    if (!brush.brush)
        FreeSlot(*index);
    return true;
}

bool EmfRecorder::FillRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush)
{
    return WithBrush(dc, brush, [&] { PatBltRect(dc, Normalized(rc), PATCOPY); });
}

bool EmfRecorder::FrameRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush)
{
    // The sides are separate pattern blits under one selection of the brush.
    return WithBrush(dc, brush, [&] {
        for (const RECT& side : Frame(Normalized(rc)).Rects())
            PatBltRect(dc, side, PATCOPY);
    });
}

bool EmfRecorder::InvertRect(DeviceContext& dc, const RECT& rc)
{
    // DSTINVERT takes no brush, so none is selected around it.
    PatBltRect(dc, Normalized(rc), DSTINVERT);
    return true;
}

// The dotted frame: every other pixel of the frame inverted, through a checker brush.
bool EmfRecorder::DrawFocusRect(DeviceContext& dc, const RECT& rc)
{
    const std::optional<uint32_t> own = IndexOf(dc.SelectedBrush());
    // A slot is taken only once the DC's brush can be named, so the failure return has no slot to
    // give back.
    const std::optional<uint32_t> slot = own ? TakeSlot() : std::nullopt;
    if (!slot)
        return false;
    // White and black on the two diagonals. PATINVERT combines by exclusive or: white flips a
    // pixel, black leaves it as it was.
    const Pixel checker[4] { 0xFFFFFF, 0, 0, 0xFFFFFF };
    emf::WritePatternBrush(m_out, *slot, PackDib24(checker, 2, 2), kPackedDib24HeaderBytes, false);
    m_out.Record(EMR_SELECTOBJECT, { static_cast<int32_t>(*slot) });
    for (const RECT& side : Frame(Normalized(rc)).Rects())
        PatBltRect(dc, side, PATINVERT);
    m_out.Record(EMR_SELECTOBJECT, { static_cast<int32_t>(*own) });
    FreeSlot(*slot);
    return true;
}

bool EmfRecorder::DrawEdge(DeviceContext& dc, RECT& rc, UINT edge, UINT flags)
{
    const EdgeLayout layout = LayoutEdge(Normalized(rc), edge, flags);
    for (const EdgeFill& fill : layout.fills) {
        // Each fill brings its own colour and so its own short-lived brush. A failure part way
        // leaves the earlier fills recorded and `rc` as the caller passed it.
        if (!WithBrush(
                dc, BrushArgument { nullptr, fill.color }, [&] { PatBltRect(dc, fill.rect, PATCOPY); }))
            return false;
    }
    rc = layout.inside;
    return true;
}

COLORREF EmfRecorder::SetPixel(DeviceContext& dc, POINT point, COLORREF color)
{
    IncludePoints(dc, std::span(&point, 1));
    m_out.Record(EMR_SETPIXELV, { point.x, point.y, static_cast<int32_t>(color) });
    // There is no surface to read the pixel back from, so the answer is worked out from the colour
    // asked for.
    return NearestColor(dc, color);
}

bool EmfRecorder::ExtFloodFill(DeviceContext& dc, POINT start, COLORREF color, UINT type)
{
    // A fill may reach anywhere the clip lets it.
    IncludeDevice(DeviceClip(dc).Bounds());
    m_out.Record(
        EMR_EXTFLOODFILL, { start.x, start.y, static_cast<int32_t>(color), static_cast<int32_t>(type) });
    return true;
}

bool EmfRecorder::PaintRgn(DeviceContext& dc, const Region& region)
{
    // No brush index goes in: a player paints this record with the brush selected at that moment.
    return WriteRegion(dc, EMR_PAINTRGN, region, std::nullopt, {});
}

bool EmfRecorder::FillRgn(DeviceContext& dc, const Region& region, const Brush& brush)
{
    // IndexOf must come before WriteRegion, since it may write the brush's create record, which
    // cannot fall inside a record already begun.
    const std::optional<uint32_t> index = IndexOf(brush);
    return index && WriteRegion(dc, EMR_FILLRGN, region, index, {});
}

bool EmfRecorder::InvertRgn(DeviceContext& dc, const Region& region)
{
    return WriteRegion(dc, EMR_INVERTRGN, region, std::nullopt, {});
}

bool EmfRecorder::FrameRgn(DeviceContext& dc, const Region& region, const Brush& brush, SIZE frame)
{
    const std::optional<uint32_t> index = IndexOf(brush);
    return index && WriteRegion(dc, EMR_FRAMERGN, region, index, frame);
}

// The region records: bounds, the data's size, the brush and frame when the call has them, the
// region data.
bool EmfRecorder::WriteRegion(DeviceContext& dc, uint32_t type, const Region& region,
    std::optional<uint32_t> brush, std::optional<SIZE> frame)
{
    const RECT bounds = region.Bounds();
    // Only the drawn bounds grow by the frame. A region from 10 to 20 across with a frame 3 wide
    // counts as 7 to 23 there, while the record's own field says 10 to 19.
    Include(dc, frame ? Inflate(bounds, frame->cx, frame->cy) : bounds);
    m_out.Begin(type);
    WriteBounds(bounds);
    // Written ahead of the data, so it must equal the bytes AppendRegionData adds below.
    m_out.UInt(emf::RegionDataBytes(region));
    if (brush)
        m_out.UInt(*brush);
    if (frame) {
        m_out.Int(frame->cx);
        m_out.Int(frame->cy);
    }
    emf::AppendRegionData(m_out, region);
    m_out.End();
    return true;
}

namespace {

// The text in UTF-16 with one advance per unit: a character's advance is the sum of its bytes',
// given to its first unit. The bytes are read in the code page of the font's character set; a
// symbol face's in the ANSI page, which its player reads them back through.
void WidenText(std::string_view text, UINT codePage, std::span<const INT> byteAdvances, std::u16string& units,
    std::vector<INT>& advances)
{
    // Walks one character at a time, one or two bytes. A lead byte that ends the text has no
    // partner and is read alone. `byteAdvances` must have an entry for each byte.
    for (size_t i = 0; i < text.size();) {
        const size_t bytes
            = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
        WCHAR wide[2] {};
        int count = MultiByteToWideChar(codePage, 0, text.data() + i, static_cast<int>(bytes), wide, 2);
        // A character that does not convert still yields one unit, so its advance is kept and the
        // text after it stays in place.
        if (count <= 0) {
            wide[0] = u'?';
            count = 1;
        }
        INT advance = 0;
        for (size_t b = i; b < i + bytes; ++b)
            advance += byteAdvances[b];
        // Two bytes with advances 7 and 7 that make one unit give it 14; if they make two units,
        // these get 14 and 0, leaving the total unchanged.
        for (int u = 0; u < count; ++u) {
            units.push_back(static_cast<char16_t>(wide[u]));
            advances.push_back(u == 0 ? advance : 0);
        }
        i += bytes;
    }
}

// The text's box in logical units from the DC's alignment: along the advance after, around or
// before the reference point, and down from it (the top), up from it (the bottom) or both ways
// (the baseline, whose ascent is not measured here); turned text may lie on any side. A reversed
// axis runs the other way in logical units. Sums are taken wide and held within 32 bits.
RECT TextBox(const DeviceContext& dc, POINT at, int64_t width, int64_t height)
{
    const UINT align = dc.State().textAlign;
    // With TA_UPDATECP the text is placed at the current position and `at` is ignored.
    const POINT ref = (align & TA_UPDATECP) ? dc.State().currentPos : at;
    LOGFONTA font {};
    GetObjectA(dc.SelectedFont(), sizeof font, &font);
    int64_t before = 0, after = width, above = 0, below = height;
    // Escapement is in tenths of a degree, so multiples of 3600 are whole turns and count as
    // upright. For other angles the longer side is allowed in all four directions.
    if (font.lfEscapement % 3600 != 0) {
        before = after = std::max(width, height);
        above = below = before;
    } else {
        // TA_CENTER includes the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the wider
        // values are compared in full first. Half an odd width rounds down, hence the one added: 5
        // gives 3 on each side.
        if ((align & TA_CENTER) == TA_CENTER)
            before = after = width / 2 + 1;
        else if (align & TA_RIGHT)
            std::swap(before, after);
        if ((align & TA_BASELINE) == TA_BASELINE)
            above = height;
        else if (align & TA_BOTTOM)
            std::swap(above, below);
    }
    // Comes after the alignment, which it mirrors: right-aligned text 100 wide at x = 50 spans -50
    // to 50, and on a reversed axis 50 to 150.
    if (dc.Map().ScaleX() < 0)
        std::swap(before, after);
    if (dc.Map().ScaleY() < 0)
        std::swap(above, below);
    auto held = [](int64_t v) {
        return static_cast<LONG>(
            std::clamp<int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
    };
    return { held(int64_t(ref.x) - before), held(int64_t(ref.y) - above), held(int64_t(ref.x) + after),
        held(int64_t(ref.y) + below) };
}

} // namespace

// Text in UTF-16 with its advances, which carry the DC's character spacing since the form has
// no record for it.
bool EmfRecorder::OutputText(
    DeviceContext& dc, POINT at, UINT options, const RECT* rect, const TextString& text, const INT* dx)
{
    // A unit costs 6 bytes in the record, 2 of text and 4 of advance; the limit keeps the length
    // within an int and the record's sizes within 32 bits.
    if (text.Size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 8))
        return false;
    const int length = static_cast<int>(text.Size());
    std::vector<INT> given(text.Size()); // per byte or unit
    std::vector<INT> ends(text.Size());
    SIZE extent {};
    if (!MeasureLogicalText(dc, text, ends.data(), extent))
        return false;
    if (dx) {
        std::copy(dx, dx + length, given.begin());
    } else {
        // The measured ends run from the start of the text, so neighbours are subtracted: 5, 12,
        // 20 become 5, 7, 8.
        for (int i = 0; i < length; ++i)
            given[i] = ends[i] - (i ? ends[i - 1] : 0);
    }
    std::u16string units;
    std::vector<INT> advances;
    if (text.wide) {
        units.assign(text.units);
        advances = given;
    } else {
        const auto ctx = TextContext::For(dc);
        if (!ctx)
            return false;
        const ByteEncoding encoding = ctx->Font().Encoding();
        WidenText(text.bytes, encoding.kind == CharEncoding::CodePage ? encoding.codePage : GetACP(), given,
            units, advances);
    }
    int64_t width = 0;
    for (INT advance : given)
        width += advance;
    // Advances may sum to less than the glyphs cover, or to a negative number, so the larger of
    // the sum's magnitude and the measured extent is used: 40 against 55 gives 55, -80 against 55
    // gives 80.
    const RECT box = TextBox(dc, at, std::max<int64_t>(std::llabs(width), extent.cx), extent.cy);
    Include(dc, box);
    if (rect)
        Include(dc, *rect);

    // The string's bytes rounded up to a multiple of 4: 3 units are 6 bytes and take 8. This must
    // match what Pad adds below, as the advances' offset is built from it.
    const uint32_t stringBytes = (static_cast<uint32_t>(units.size()) * 2 + 3) / 4 * 4;
    m_out.Begin(EMR_EXTTEXTOUTW);
    WriteBounds(box);
    m_out.UInt(kCompatibleMode);
    m_out.UInt(0); // scales: unused in the compatible mode
    m_out.UInt(0);
    m_out.Point(at);
    m_out.UInt(static_cast<uint32_t>(units.size()));
    m_out.UInt(kTextRecordBytes);
    m_out.UInt(rect ? options : options | kNoRect);
    // Written as zeros when there is no rectangle, so the string begins at the same offset either
    // way.
    m_out.Box(rect ? *rect : RECT {});
    // Where the advances start, counted from the start of the record: 84 for 3 units.
    m_out.UInt(kTextRecordBytes + stringBytes);
    for (char16_t unit : units) {
        // Low byte first, whatever the byte order of the machine.
        const uint8_t bytes[2] = { static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8) };
        m_out.Bytes(bytes);
    }
    m_out.Pad();
    for (INT advance : advances)
        m_out.Int(advance);
    m_out.End();
    // Kept until last: TextBox above needs the current position as it was before this text.
    AdvanceAfterText(dc, text);
    return true;
}

void EmfRecorder::MnemonicUnderline(DeviceContext& dc, POINT from, POINT to, int ascent, const RECT* clip)
{
    const RECT bar = MnemonicBar(from, to, ascent, clip);
    // An empty bar leaves nothing to draw, so no brush is created for it.
    if (IsEmpty(bar))
        return;
    // The underline is a filled bar in the text colour. The result is dropped: if no brush can be
    // had, the text simply stays without it.
    WithBrush(dc, BrushArgument { nullptr, dc.State().textColor }, [&] { PatBltRect(dc, bar, PATCOPY); });
}

} // namespace gdi
