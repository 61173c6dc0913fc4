// The enhanced metafile recorder's drawing calls: one record or a short sequence per call, in
// the caller's logical units, each widening the bounds the header reports.
#include "EmfRecorder.h"

#include "Brush.h"
#include "DeviceContext.h"
#include "Dib.h"
#include "Edges.h"
#include "Geometry.h"
#include "Rop.h"

#include <win32/GdiText.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace gdi {
namespace {

// Text records carry no rectangle when this option is set.
constexpr uint32_t kNoRect = 0x100;
// Text records' graphics mode: the one without world transforms.
constexpr uint32_t kCompatibleMode = 1;
// The fixed part in bytes, which is also the offset of the string: type and size 8, bounds 16,
// graphics mode 4, scales 8, reference point 8, length 4, string offset 4, options 4, rectangle
// 16, advances offset 4. A field added to or dropped from OutputText must change this number too.
constexpr uint32_t kTextRecordBytes = 76;
// Type and size 8, bounds 16, destination point 8, source box 16, the four offsets and sizes 16,
// usage 4, ROP 4, destination size 8.
constexpr uint32_t kStretchDibRecordBytes = 80;
// As for the stretched form, but the usage is followed by the first scan and the line count, 4
// bytes each, in place of the ROP and destination size.
constexpr uint32_t kSetDibRecordBytes = 76;

RECT BoxRect(const BlitBox& box)
{
    return { box.x, box.y, box.x + box.width, box.y + box.height };
}

// Needs at least one point, since the first one seeds the box. Right and bottom are the largest
// coordinates themselves, not one past them, so WritePoints stores the box as it is, without the
// subtraction made in WriteBounds.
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

// Record bounds include their last row and column, while a RECT stops before its right and bottom.
// A box from 0 to 10 is therefore written as 0 to 9. Normalizing has to come first, or the unit
// would be taken off the wrong edge of a flipped box.
void EmfRecorder::WriteBounds(const RECT& logical)
{
    const RECT box = Normalized(logical);
    m_out.Box({ box.left, box.top, box.right - 1, box.bottom - 1 });
}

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

// The record holds only the end point, as playback starts from its own current position. The start
// still counts towards the header's bounds, so this must run before the DC's position moves to the
// new point.
bool EmfRecorder::LineTo(DeviceContext& dc, POINT to)
{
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
    // The line also leaves from the current position, which is not among the points. It widens the
    // header's bounds here, while the record's own box covers just the listed points.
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
    if (points.empty())
        return true;
    // A single polygon takes the simpler record, which has no list of counts. All the points are
    // written then, whatever the one count says.
    if (counts.size() == 1) {
        WritePoints(dc, EMR_POLYGON, points);
        return true;
    }
    IncludePoints(dc, points);
    m_out.Begin(EMR_POLYPOLYGON);
    m_out.Box(PointsBox(points));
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

// The start and end points only fix the directions in which the arc is cut from the ellipse and
// may lie far outside it, so the bounds take in the box alone.
bool EmfRecorder::ArcFigure(DeviceContext& dc, ArcKind kind, const RECT& box, POINT start, POINT end)
{
    Include(dc, box);
    m_out.Record(kind == ArcKind::Arc ? EMR_ARC
            : kind == ArcKind::Pie    ? EMR_PIE
                                      : EMR_CHORD,
        { box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y });
    return true;
}

void EmfRecorder::PatBltRect(DeviceContext& dc, const RECT& rc, DWORD rop)
{
    PatBlt(dc, BlitBox { rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top }, rop);
}

// Surrounds the drawing with two select records: the wanted brush before it and the DC's own brush
// after it, so that later records paint as the caller expects. A colour without a brush gets a
// temporary solid brush in a free slot. False means that a slot or index was not available and
// that the drawing was not run.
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
    // Looked up before anything is selected, because without an index for the DC's own brush the
    // selection could not be put back. A temporary slot taken above is given up on that way out.
    const std::optional<uint32_t> own = IndexOf(dc.SelectedBrush());
    if (!index || !own) {
        if (index && !brush.brush)
            FreeSlot(*index);
        return false;
    }
    m_out.Record(EMR_SELECTOBJECT, { static_cast<int32_t>(*index) });
    draw();
    m_out.Record(EMR_SELECTOBJECT, { static_cast<int32_t>(*own) });
    // The temporary slot is released only after the DC's brush is selected again, so it is no
    // longer in use by then. A brush the caller supplied keeps its index.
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
    // One pair of select records serves all the sides, so the brush is not created and selected
    // again for each of them.
    return WithBrush(dc, brush, [&] {
        for (const RECT& side : Frame(Normalized(rc)).Rects())
            PatBltRect(dc, side, PATCOPY);
    });
}

// DSTINVERT depends on the destination alone, so no brush has to be selected around it.
bool EmfRecorder::InvertRect(DeviceContext& dc, const RECT& rc)
{
    PatBltRect(dc, Normalized(rc), DSTINVERT);
    return true;
}

// FIXME: the dotted frame needs a pattern brush, which the recorder does not write yet.
bool EmfRecorder::DrawFocusRect(DeviceContext&, const RECT&)
{
    return false;
}

bool EmfRecorder::DrawEdge(DeviceContext& dc, RECT& rc, UINT edge, UINT flags)
{
    const EdgeLayout layout = LayoutEdge(Normalized(rc), edge, flags);
    for (const EdgeFill& fill : layout.fills) {
        if (!WithBrush(
                dc, BrushArgument { nullptr, fill.color }, [&] { PatBltRect(dc, fill.rect, PATCOPY); }))
            return false;
    }
    // The caller's rectangle shrinks to the inside only once all the fills are recorded; on a
    // false return it is unchanged.
    rc = layout.inside;
    return true;
}

COLORREF EmfRecorder::SetPixel(DeviceContext& dc, POINT point, COLORREF color)
{
    IncludePoints(dc, std::span(&point, 1));
    m_out.Record(EMR_SETPIXELV, { point.x, point.y, static_cast<int32_t>(color) });
    // There is no pixel to read back from a recording, so the answer is the colour the DC would
    // come nearest to.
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
    // The empty braces mean that there is no frame, not a frame of zero size, so WriteRegion
    // leaves both frame fields out.
    return WriteRegion(dc, EMR_PAINTRGN, region, std::nullopt, {});
}

bool EmfRecorder::FillRgn(DeviceContext& dc, const Region& region, const Brush& brush)
{
    const std::optional<uint32_t> index = IndexOf(brush);
    // A brush without an index ends the call before WriteRegion, so no partial record is left
    // behind.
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
    Include(dc, frame ? Inflate(bounds, frame->cx, frame->cy) : bounds);
    m_out.Begin(type);
    WriteBounds(bounds);
    // The size goes ahead of the data, so RegionDataBytes has to agree with what AppendRegionData
    // writes below.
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

// A blit without a source: the box, the ROP, and a source part left empty.
bool EmfRecorder::PatBlt(DeviceContext& dc, const BlitBox& box, DWORD rop)
{
    const RECT rc = BoxRect(box);
    Include(dc, rc);
    m_out.Begin(EMR_BITBLT);
    WriteBounds(rc);
    // Box serves here as a way to write four integers: the last two are the width and height, not
    // the right and bottom edges.
    m_out.Box({ box.x, box.y, box.width, box.height });
    m_out.UInt(rop);
    m_out.Point({ 0, 0 });
    for (float v : { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }) // the source's transform: identity
        m_out.UInt(std::bit_cast<uint32_t>(v));
    for (int i = 0; i < 6; ++i) // background colour, usage, no picture
        m_out.UInt(0);
    m_out.End();
    return true;
}

// FIXME: blits that read a source DC need its pixels as a picture in the record.
bool EmfRecorder::StretchBlt(
    DeviceContext& dc, const BlitBox& dest, DeviceContext&, const BlitBox&, DWORD rop)
{
    // A ROP such as PATCOPY or BLACKNESS never reads the source, so it can be recorded as a
    // pattern blit. SRCCOPY does read it and gives false.
    if (!Rop3(rop).UsesSource())
        return PatBlt(dc, dest, rop);
    return false;
}

// FIXME: masked blits need the mask as a picture in the record.
bool EmfRecorder::MaskBlt(DeviceContext&, const BlitBox&, DeviceContext*, POINT, const Bitmap&, POINT, DWORD)
{
    return false;
}

namespace {

// The caller's header (to the bits) and the rows given, after the record's fixed part.
void AppendDib(emf::RecordWriter& out, const DibSource& dib, uint64_t rows, uint32_t fixed)
{
    const uint32_t headerBytes = dib.format.bitsOffset;
    // Run-length data has no fixed stride, so all of it is counted whatever the number of rows.
    // Otherwise a stride of 400 and 10 rows give 4000 bytes. AppendDibBytes repeats this sum, and
    // the two must stay equal for the size field to match the data.
    const uint64_t bits = dib.format.IsRle() ? dib.format.compressedSize : dib.format.stride * rows;
    out.UInt(fixed);
    out.UInt(headerBytes);
    // The bits start at the next multiple of four after the header, where the Pad call in
    // AppendDibBytes leaves the writer. An 18-byte header after 80 fixed bytes puts them at 80 +
    // 20 = 100.
    out.UInt(fixed + (headerBytes + 3) / 4 * 4);
    out.UInt(static_cast<uint32_t>(bits));
}

void AppendDibBytes(emf::RecordWriter& out, const DibSource& dib, uint64_t rows)
{
    const auto* header = reinterpret_cast<const uint8_t*>(dib.info);
    out.Bytes({ header, dib.format.bitsOffset });
    out.Pad();
    const uint64_t bits = dib.format.IsRle() ? dib.format.compressedSize : dib.format.stride * rows;
    out.Bytes({ dib.bits, static_cast<size_t>(bits) });
}

} // namespace

bool EmfRecorder::StretchDIBits(
    DeviceContext& dc, const BlitBox& dest, const BlitBox& source, const DibSource& dib, DWORD rop)
{
    // The whole picture is stored even if the source box covers part of it, so the source
    // coordinates stay valid on playback.
    const uint64_t rows = static_cast<uint64_t>(dib.format.height);
    Include(dc, BoxRect(dest));
    m_out.Begin(EMR_STRETCHDIBITS);
    WriteBounds(BoxRect(dest));
    m_out.Point({ dest.x, dest.y });
    m_out.Box({ source.x, source.y, source.width, source.height });
    AppendDib(m_out, dib, rows, kStretchDibRecordBytes);
    m_out.UInt(dib.usage);
    m_out.UInt(rop);
    m_out.Int(dest.width);
    m_out.Int(dest.height);
    AppendDibBytes(m_out, dib, rows);
    m_out.End();
    return true;
}

bool EmfRecorder::SetDIBitsToDevice(
    DeviceContext& dc, const BlitBox& dest, POINT source, UINT startScan, UINT lines, const DibSource& dib)
{
    Include(dc, BoxRect(dest));
    m_out.Begin(EMR_SETDIBITSTODEVICE);
    WriteBounds(BoxRect(dest));
    m_out.Point({ dest.x, dest.y });
    // This call does not scale, so the source has the size of the destination.
    m_out.Box({ source.x, source.y, dest.width, dest.height });
    // Only the scans handed over are stored, counted by the lines argument and not by the
    // picture's height.
    AppendDib(m_out, dib, lines, kSetDibRecordBytes);
    m_out.UInt(dib.usage);
    m_out.UInt(startScan);
    m_out.UInt(lines);
    AppendDibBytes(m_out, dib, lines);
    m_out.End();
    return true;
}

// Text with its advances, which carry the DC's character spacing since the form has no record
// for it.
bool EmfRecorder::OutputText(
    DeviceContext& dc, POINT at, UINT options, const RECT* rect, std::string_view text, const INT* dx)
{
    // Each character takes one byte of string and four of advance. The limit of 268,435,455
    // characters comes to about 1.34 billion bytes, so the 32-bit size and offset sums cannot
    // wrap.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 8))
        return false;
    const int length = static_cast<int>(text.size());
    std::vector<INT> advances(text.size());
    SIZE extent {};
    if (dx) {
        std::copy(dx, dx + length, advances.begin());
    } else if (length > 0) {
        // The call returns running widths from the start of the text, and the loop turns them into
        // single advances: 7, 12, 20 become 7, 5, 8. With a null fit pointer the maximum width of
        // 0 is ignored.
        std::vector<INT> ends(text.size());
        if (!GetTextExtentExPointA(dc.Handle(), text.data(), length, 0, nullptr, ends.data(), &extent))
            return false;
        for (int i = 0; i < length; ++i)
            advances[i] = ends[i] - (i ? ends[i - 1] : 0);
    }
    GetTextExtentPoint32A(dc.Handle(), text.data(), length, &extent);
    // The text's box is not known before layout: the extent on each side of the reference point.
    Include(dc, { at.x - extent.cx, at.y - extent.cy, at.x + extent.cx, at.y + extent.cy });
    if (rect)
        Include(dc, *rect);

    // The advances must start on a four-byte boundary, so the string's room is rounded up: 5
    // characters take 8 bytes, and the advances begin at 76 + 8 = 84. The length field still holds
    // 5.
    const uint32_t stringBytes = (static_cast<uint32_t>(text.size()) + 3) / 4 * 4;
    m_out.Begin(EMR_EXTTEXTOUTA);
    WriteBounds({ at.x - extent.cx, at.y - extent.cy, at.x + extent.cx, at.y + extent.cy });
    m_out.UInt(kCompatibleMode);
    m_out.UInt(0); // scales: unused in the compatible mode
    m_out.UInt(0);
    m_out.Point(at);
    m_out.UInt(static_cast<uint32_t>(text.size()));
    m_out.UInt(kTextRecordBytes);
    m_out.UInt(rect ? options : options | kNoRect);
    // The rectangle's place is always filled, with zeros when there is none, because the string
    // offset counts on those 16 bytes.
    m_out.Box(rect ? *rect : RECT {});
    m_out.UInt(kTextRecordBytes + stringBytes);
    m_out.Bytes({ reinterpret_cast<const uint8_t*>(text.data()), text.size() });
    m_out.Pad();
    for (INT advance : advances)
        m_out.Int(advance);
    m_out.End();
    AdvanceAfterText(dc, text);
    return true;
}

void EmfRecorder::MnemonicUnderline(DeviceContext& dc, POINT from, POINT to, int ascent, const RECT* clip)
{
    // The bar is one unit high and leaves one unit free below the ascent: a top of 10 and an
    // ascent of 12 put it from 23 to 24. Clipping is done on the bar itself, so no clip record is
    // needed.
    const LONG y = from.y + ascent + 1;
    RECT bar = Normalized({ from.x, y, to.x, y + 1 });
    if (clip)
        bar = Intersect(bar, *clip);
    if (IsEmpty(bar))
        return;
    WithBrush(dc, BrushArgument { nullptr, dc.State().textColor }, [&] { PatBltRect(dc, bar, PATCOPY); });
}

} // namespace gdi
