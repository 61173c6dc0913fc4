// The Windows metafile recorder's drawing calls: one record or a short sequence per call, in
// the caller's logical units.
#include "WmfRecorder.h"

#include "Bitmap.h"
#include "Brush.h"
#include "DeviceContext.h"
#include "Dib.h"
#include "Edges.h"
#include "Geometry.h"
#include "MetafileBitmaps.h"
#include "Rop.h"
#include "TextContext.h"
#include "WmfObjects.h"

#include <win32/GdiText.h>

#include <pravane/gdi/PackedDib.h>
#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <limits>

namespace gdi {

using namespace wmf;

namespace {

// Most points one POLYLINE record holds (its count is 16-bit).
constexpr size_t kMaxRecordPoints = std::numeric_limits<uint16_t>::max();

// The bytes of a caller's DIB from its header to the end of the rows given.
void AppendCallerDib(RecordWriter& out, const DibSource& dib, uint64_t rows)
{
    const auto* header = reinterpret_cast<const uint8_t*>(dib.info);
    out.Bytes({ header, dib.format.bitsOffset });
    const uint64_t bytes = dib.format.IsRle() ? dib.format.compressedSize : dib.format.stride * rows;
    out.Bytes({ dib.bits, static_cast<size_t>(bytes) });
}

} // namespace

void WmfRecorder::WritePolyline(std::span<const POINT> points)
{
    // Longer lines go in pieces that share their end points.
    while (points.size() >= 2) {
        const size_t count = std::min(points.size(), kMaxRecordPoints);
        m_out.Begin(META_POLYLINE);
        m_out.UWord(static_cast<uint16_t>(count));
        for (const POINT& p : points.first(count)) {
            m_out.Word(p.x);
            m_out.Word(p.y);
        }
        m_out.End();
        points = points.subspan(count - 1);
    }
}

bool WmfRecorder::LineTo(DeviceContext&, POINT to)
{
    m_out.Record(META_LINETO, { to.y, to.x });
    return true;
}

bool WmfRecorder::Polyline(DeviceContext&, std::span<const POINT> points)
{
    WritePolyline(points);
    return true;
}

// The -To calls have no record of their own: a polyline from the current position, and a move
// to where the call leaves it.
bool WmfRecorder::PolylineTo(DeviceContext& dc, std::span<const POINT> points)
{
    std::vector<POINT> line { dc.State().currentPos };
    line.insert(line.end(), points.begin(), points.end());
    WritePolyline(line);
    m_out.Record(META_MOVETO, { line.back().y, line.back().x });
    return true;
}

// Curves are written as the polylines the raster device strokes for them.
bool WmfRecorder::PolyBezier(DeviceContext&, std::span<const POINT> points)
{
    WritePolyline(FlattenBeziers(points));
    return true;
}

bool WmfRecorder::PolyBezierTo(DeviceContext& dc, std::span<const POINT> points)
{
    std::vector<POINT> curve { dc.State().currentPos };
    curve.insert(curve.end(), points.begin(), points.end());
    const std::vector<POINT> line = FlattenBeziers(curve);
    WritePolyline(line);
    m_out.Record(META_MOVETO, { points.back().y, points.back().x });
    return true;
}

bool WmfRecorder::PolyPolygon(DeviceContext&, std::span<const POINT> points, std::span<const INT> counts)
{
    if (counts.size() > kMaxRecordPoints || std::any_of(counts.begin(), counts.end(), [](INT c) {
            return c < 0 || size_t(c) > kMaxRecordPoints;
        }))
        return false;
    if (counts.size() == 1) {
        m_out.Begin(META_POLYGON);
        m_out.UWord(static_cast<uint16_t>(counts[0]));
    } else {
        m_out.Begin(META_POLYPOLYGON);
        m_out.UWord(static_cast<uint16_t>(counts.size()));
        for (INT c : counts)
            m_out.UWord(static_cast<uint16_t>(c));
    }
    for (const POINT& p : points) {
        m_out.Word(p.x);
        m_out.Word(p.y);
    }
    m_out.End();
    return true;
}

bool WmfRecorder::Rectangle(DeviceContext&, const RECT& box)
{
    m_out.Begin(META_RECTANGLE);
    m_out.Box(box);
    m_out.End();
    return true;
}

bool WmfRecorder::RoundRect(DeviceContext&, const RECT& box, SIZE corner)
{
    m_out.Begin(META_ROUNDRECT);
    m_out.Word(corner.cy);
    m_out.Word(corner.cx);
    m_out.Box(box);
    m_out.End();
    return true;
}

bool WmfRecorder::Ellipse(DeviceContext&, const RECT& box)
{
    m_out.Begin(META_ELLIPSE);
    m_out.Box(box);
    m_out.End();
    return true;
}

bool WmfRecorder::ArcFigure(DeviceContext&, ArcKind kind, const RECT& box, POINT start, POINT end)
{
    m_out.Begin(kind == ArcKind::Arc ? META_ARC : kind == ArcKind::Pie ? META_PIE : META_CHORD);
    m_out.Point(end);
    m_out.Point(start);
    m_out.Box(box);
    m_out.End();
    return true;
}

void WmfRecorder::PatBltRect(const RECT& rc, DWORD rop)
{
    m_out.Begin(META_PATBLT);
    m_out.DWord(rop);
    m_out.Word(gdi::Height(rc));
    m_out.Word(gdi::Width(rc));
    m_out.Point({ rc.left, rc.top });
    m_out.End();
}

template <class Draw>
bool WmfRecorder::WithBrush(DeviceContext& dc, const BrushArgument& brush, Draw&& draw)
{
    std::optional<uint16_t> slot;
    if (brush.brush) {
        slot = SlotOf(*brush.brush);
    } else if ((slot = TakeSlot())) {
        WriteCreateSolidBrush(m_out, brush.color);
    }
    const std::optional<uint16_t> own = SlotOf(dc.SelectedBrush());
    if (!slot || !own)
        return false;
    m_out.SlotRecord(META_SELECTOBJECT, *slot);
    draw();
    m_out.SlotRecord(META_SELECTOBJECT, *own);
    if (!brush.brush)
        FreeSlot(*slot);
    return true;
}

bool WmfRecorder::FillRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush)
{
    return WithBrush(dc, brush, [&] { PatBltRect(Normalized(rc), PATCOPY); });
}

bool WmfRecorder::FrameRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush)
{
    return WithBrush(dc, brush, [&] {
        for (const RECT& side : Frame(Normalized(rc)).Rects())
            PatBltRect(side, PATCOPY);
    });
}

bool WmfRecorder::InvertRect(DeviceContext&, const RECT& rc)
{
    PatBltRect(Normalized(rc), DSTINVERT);
    return true;
}

// The dotted frame: every other pixel of the frame inverted, through a checker brush.
bool WmfRecorder::DrawFocusRect(DeviceContext& dc, const RECT& rc)
{
    const std::optional<uint16_t> own = SlotOf(dc.SelectedBrush());
    const std::optional<uint16_t> slot = own ? TakeSlot() : std::nullopt;
    if (!slot)
        return false;
    const Pixel checker[4] { 0xFFFFFF, 0, 0, 0xFFFFFF };
    WriteCreatePatternBrush(m_out, checker, 2, 2);
    m_out.SlotRecord(META_SELECTOBJECT, *slot);
    for (const RECT& side : Frame(Normalized(rc)).Rects())
        PatBltRect(side, PATINVERT);
    m_out.SlotRecord(META_SELECTOBJECT, *own);
    FreeSlot(*slot);
    return true;
}

bool WmfRecorder::DrawEdge(DeviceContext& dc, RECT& rc, UINT edge, UINT flags)
{
    const EdgeLayout layout = LayoutEdge(Normalized(rc), edge, flags);
    for (const EdgeFill& fill : layout.fills) {
        if (!WithBrush(dc, BrushArgument { nullptr, fill.color }, [&] { PatBltRect(fill.rect, PATCOPY); }))
            return false;
    }
    rc = layout.inside;
    return true;
}

COLORREF WmfRecorder::SetPixel(DeviceContext& dc, POINT point, COLORREF color)
{
    m_out.Begin(META_SETPIXEL);
    m_out.DWord(color);
    m_out.Point(point);
    m_out.End();
    return NearestColor(dc, color);
}

bool WmfRecorder::ExtFloodFill(DeviceContext&, POINT start, COLORREF color, UINT type)
{
    m_out.Begin(META_EXTFLOODFILL);
    m_out.UWord(static_cast<uint16_t>(type));
    m_out.DWord(color);
    m_out.Point(start);
    m_out.End();
    return true;
}

bool WmfRecorder::PaintRgn(DeviceContext&, const Region& region)
{
    const std::optional<uint16_t> slot = RegionSlot(region);
    if (!slot)
        return false;
    m_out.SlotRecord(META_PAINTREGION, *slot);
    FreeSlot(*slot);
    return true;
}

bool WmfRecorder::FillRgn(DeviceContext&, const Region& region, const Brush& brush)
{
    const std::optional<uint16_t> brushSlot = SlotOf(brush);
    const std::optional<uint16_t> slot = brushSlot ? RegionSlot(region) : std::nullopt;
    if (!slot)
        return false;
    m_out.Begin(META_FILLREGION);
    m_out.UWord(*slot);
    m_out.UWord(*brushSlot);
    m_out.End();
    FreeSlot(*slot);
    return true;
}

bool WmfRecorder::InvertRgn(DeviceContext&, const Region& region)
{
    const std::optional<uint16_t> slot = RegionSlot(region);
    if (!slot)
        return false;
    m_out.SlotRecord(META_INVERTREGION, *slot);
    FreeSlot(*slot);
    return true;
}

bool WmfRecorder::FrameRgn(DeviceContext&, const Region& region, const Brush& brush, SIZE frame)
{
    const std::optional<uint16_t> brushSlot = SlotOf(brush);
    const std::optional<uint16_t> slot = brushSlot ? RegionSlot(region) : std::nullopt;
    if (!slot)
        return false;
    m_out.Begin(META_FRAMEREGION);
    m_out.UWord(*slot);
    m_out.UWord(*brushSlot);
    m_out.Word(frame.cy);
    m_out.Word(frame.cx);
    m_out.End();
    FreeSlot(*slot);
    return true;
}

bool WmfRecorder::PatBlt(DeviceContext&, const BlitBox& box, DWORD rop)
{
    m_out.Begin(META_PATBLT);
    m_out.DWord(rop);
    m_out.Word(box.height);
    m_out.Word(box.width);
    m_out.Point({ box.x, box.y });
    m_out.End();
    return true;
}

void WmfRecorder::WritePicture(
    DWORD rop, POINT at, SIZE size, std::span<const Pixel> pixels, LONG width, LONG height)
{
    const bool sameSize = size.cx == width && size.cy == height;
    m_out.Begin(sameSize ? META_DIBBITBLT : META_DIBSTRETCHBLT);
    m_out.DWord(rop);
    if (!sameSize) {
        m_out.Word(height);
        m_out.Word(width);
    }
    m_out.Point({ 0, 0 });
    m_out.Word(size.cy);
    m_out.Word(size.cx);
    m_out.Point(at);
    AppendDib24(m_out, pixels, width, height);
    m_out.End();
}

// A blit that reads its source records the source's pixels as a 24-bit DIB; one that does not
// is a pattern blit.
bool WmfRecorder::StretchBlt(
    DeviceContext& dc, const BlitBox& dest, DeviceContext& src, const BlitBox& source, DWORD rop)
{
    if (!Rop3(rop).UsesSource())
        return PatBlt(dc, dest, rop);
    LONG width = 0, height = 0;
    const std::optional<std::vector<Pixel>> pixels = ReadBlitSource(dc, src, source, width, height);
    if (!pixels)
        return false;
    // A mirrored source is the same as a mirrored destination.
    const LONG destWidth = source.width < 0 ? -dest.width : dest.width;
    const LONG destHeight = source.height < 0 ? -dest.height : dest.height;
    WritePicture(rop, { dest.x, dest.y }, { destWidth, destHeight }, *pixels, width, height);
    return true;
}

// The form has no masked blit: it is written as two picture blits, SRCAND of the pixels that
// keep what the destination holds and SRCINVERT of those that flip it, each left out when it
// changes nothing. The source is read at the box's size.
bool WmfRecorder::MaskBlt(DeviceContext& dc, const BlitBox& dest, DeviceContext* src, POINT source,
    const Bitmap& mask, POINT maskAt, DWORD rop4)
{
    const RECT box = Normalized(BoxRect(dest));
    const LONG width = gdi::Width(box), height = gdi::Height(box);
    const std::optional<MaskedBlitPictures> split
        = SplitMaskedBlit(dc, src, source, width, height, mask, maskAt, rop4);
    if (!split)
        return false;
    if (!split->keepsAll)
        WritePicture(SRCAND, { box.left, box.top }, { width, height }, split->keep, width, height);
    if (!split->flipsNone)
        WritePicture(SRCINVERT, { box.left, box.top }, { width, height }, split->flip, width, height);
    return true;
}

bool WmfRecorder::StretchDIBits(
    DeviceContext&, const BlitBox& dest, const BlitBox& source, const DibSource& dib, DWORD rop)
{
    m_out.Begin(META_STRETCHDIB);
    m_out.DWord(rop);
    m_out.UWord(static_cast<uint16_t>(dib.usage));
    m_out.Word(source.height);
    m_out.Word(source.width);
    m_out.Point({ source.x, source.y });
    m_out.Word(dest.height);
    m_out.Word(dest.width);
    m_out.Point({ dest.x, dest.y });
    AppendCallerDib(m_out, dib, static_cast<uint64_t>(dib.format.height));
    m_out.End();
    return true;
}

bool WmfRecorder::SetDIBitsToDevice(
    DeviceContext&, const BlitBox& dest, POINT source, UINT startScan, UINT lines, const DibSource& dib)
{
    m_out.Begin(META_SETDIBTODEV);
    m_out.UWord(static_cast<uint16_t>(dib.usage));
    m_out.UWord(static_cast<uint16_t>(std::min<UINT>(lines, 0xFFFF)));
    m_out.UWord(static_cast<uint16_t>(std::min<UINT>(startScan, 0xFFFF)));
    m_out.Point(source);
    m_out.Word(dest.height);
    m_out.Word(dest.width);
    m_out.Point({ dest.x, dest.y });
    AppendCallerDib(m_out, dib, lines);
    m_out.End();
    return true;
}

// Wide text is written in the bytes of the font's code page, which the form's text records hold;
// a character the page lacks becomes '?'.
bool WmfRecorder::OutputText(
    DeviceContext& dc, POINT at, UINT options, const RECT* rect, const TextString& string, const INT* dx)
{
    NarrowedText narrowed;
    std::string_view text = string.bytes;
    if (string.wide) {
        const auto ctx = TextContext::For(dc);
        if (!ctx)
            return false;
        narrowed = NarrowText(string.units, ctx->Font().Encoding(), dx);
        text = narrowed.bytes;
        dx = dx ? narrowed.advances.data() : nullptr;
    }
    if (text.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return false;
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const bool withRect = rect && (options & (ETO_OPAQUE | ETO_CLIPPED));
    if (!withRect && !dx && options == 0) {
        m_out.Begin(META_TEXTOUT);
        m_out.UWord(static_cast<uint16_t>(text.size()));
        m_out.Bytes(bytes);
        if (text.size() % 2)
            m_out.Bytes(std::array<uint8_t, 1> { 0 });
        m_out.Point(at);
        m_out.End();
    } else {
        m_out.Begin(META_EXTTEXTOUT);
        m_out.Point(at);
        m_out.UWord(static_cast<uint16_t>(text.size()));
        m_out.UWord(static_cast<uint16_t>(withRect ? options : options & ~(ETO_OPAQUE | ETO_CLIPPED)));
        if (withRect) {
            m_out.Word(rect->left);
            m_out.Word(rect->top);
            m_out.Word(rect->right);
            m_out.Word(rect->bottom);
        }
        m_out.Bytes(bytes);
        if (text.size() % 2)
            m_out.Bytes(std::array<uint8_t, 1> { 0 });
        if (dx) {
            for (size_t i = 0; i < text.size(); ++i)
                m_out.Word(dx[i]);
        }
        m_out.End();
    }
    AdvanceAfterText(dc, text);
    return true;
}

// DrawText's underline of a mnemonic, in the text colour.
void WmfRecorder::MnemonicUnderline(DeviceContext& dc, POINT from, POINT to, int ascent, const RECT* clip)
{
    const RECT bar = MnemonicBar(from, to, ascent, clip);
    if (IsEmpty(bar))
        return;
    WithBrush(dc, BrushArgument { nullptr, dc.State().textColor }, [&] { PatBltRect(bar, PATCOPY); });
}

} // namespace gdi
