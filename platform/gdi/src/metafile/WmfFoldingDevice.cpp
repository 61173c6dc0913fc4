// Drawing calls mapped as the raster device maps them and made on the Windows recording.
#include "WmfFoldingDevice.h"

#include "Bitmap.h"
#include "Brush.h"
#include "DeviceContext.h"
#include "Edges.h"
#include "FigurePolygons.h"
#include "Geometry.h"
#include "MetafileBitmaps.h"
#include "Pen.h"
#include "RegionObject.h"
#include "Rop.h"
#include "Stroke.h"
#include "TextContext.h"
#include "TextRaster.h"

#include <win32/CodePages.h>
#include <win32/GdiBitmaps.h>
#include <win32/GdiDraw.h>
#include <win32/GdiMetafiles.h>
#include <win32/GdiRegions.h>
#include <win32/GdiText.h>

#include <pravane/gdi/PackedDib.h>
#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace gdi {

WmfFoldingDevice::WmfFoldingDevice(HDC recording, const WorldTransform& toOutput)
    : m_recording(recording)
    , m_toOutput(toOutput)
    , m_identityOutput(toOutput.IsIdentity())
{
    AddDeletionListener(*this);
}

WmfFoldingDevice::~WmfFoldingDevice()
{
    RemoveDeletionListener(*this);
    if (HMETAFILE unused = Close())
        DeleteMetaFile(unused);
}

HMETAFILE WmfFoldingDevice::Close()
{
    if (!m_recording)
        return nullptr;
    WriteClip(std::nullopt); // a clip still written ends with the picture: saves and restores pair
    HMETAFILE hmf = CloseMetaFile(m_recording);
    m_recording = nullptr;
    return hmf;
}
bool WmfFoldingDevice::FillWith(const BrushArgument& brush, std::span<const RECT> device)
{
    GdiObject<HBRUSH> solid(brush.brush ? nullptr : CreateSolidBrush(brush.color));
    const HBRUSH with = brush.brush ? static_cast<HBRUSH>(brush.brush->Handle()) : solid.Get();
    bool drawn = with != nullptr;
    for (const RECT& rc : device) {
        const RECT out = OutRect(rc);
        drawn = drawn && ::FillRect(m_recording, &out, with);
    }
    return drawn;
}

namespace {

bool UserStyled(const DeviceContext& dc)
{
    return !dc.SelectedPen().UserStyle().empty() && !dc.SelectedPen().IsNull();
}

// Figures the form cannot draw as they are drawn become polygons: under a turned or sheared
// transform, and outlined with a user-styled pen, whose dashes go one by one.
bool DrawsAsPolygons(const DeviceContext& dc)
{
    return !dc.Map().world.IsAxisAligned() || UserStyled(dc);
}

} // namespace

bool WmfFoldingDevice::FigurePolygon(DeviceContext& dc, std::span<const POINT> logical, bool closed)
{
    const std::vector<POINT> points = MapAll(dc, logical);
    const int count = static_cast<int>(points.size());
    if (!UserStyled(dc))
        return closed ? ::Polygon(m_recording, points.data(), count)
                      : ::Polyline(m_recording, points.data(), count);
    bool drawn = true;
    if (closed) {
        const ScopedSelect noPen(m_recording, GetStockObject(NULL_PEN));
        drawn = ::Polygon(m_recording, points.data(), count) != FALSE;
    }
    return UserStyledOutline(dc, logical, closed) && drawn;
}

// The form's pens have no user style: each dash is drawn as a line of its own in the solid pen
// PenFor gives, laid out as the raster device lays them.
bool WmfFoldingDevice::UserStyledOutline(DeviceContext& dc, std::span<const POINT> logical, bool closed)
{
    const Pen& pen = dc.SelectedPen();
    std::vector<POINT> device(logical.size());
    std::transform(
        logical.begin(), logical.end(), device.begin(), [&](POINT p) { return dc.Map().ToDevice(p); });
    if (closed && !device.empty())
        device.push_back(device.front());
    bool drawn = true;
    // A wide line of the form has round ends, half its width past each end of a dash. Dashes the
    // pen ends flat are laid out that much shorter, the difference shared by the gaps either
    // side, so that they cover what the raster device's flat ones do; each keeps a pixel, as a
    // line of no length is no dot to most readers. Round and square ends keep the lengths, but a
    // dash under a pixel (a round dot) runs on a pixel into the gap after it. A flat dash too short
    // to cover a pixel is not written, nor one of a pixel at most across a pen more than twice as
    // wide: a sliver, which the form's round ends would make a dot of the whole width.
    const LONG width = PenDeviceWidth(dc.Map(), pen);
    std::vector<double> dashes = UserDashes(pen, width);
    const bool wide = width > 1;
    const bool flat = EndCap(pen) == PS_ENDCAP_FLAT;
    const double shortest = ShortestDash(pen);
    for (size_t i = 0; shortest > 0 && i < dashes.size(); i += 2) {
        if (dashes[i] <= 1 && dashes[i] < width / 2.0)
            dashes[i] = 0;
    }
    std::vector<double> shortenings(dashes.size());
    for (size_t i = 0; wide && flat && i < dashes.size(); i += 2)
        shortenings[i] = std::clamp(dashes[i] - 1, 0.0, double(width));
    for (size_t i = 0; wide && i + 1 < dashes.size(); i += 2) {
        if (flat) {
            dashes[i] -= shortenings[i];
            dashes[i + 1] += (shortenings[i] + shortenings[(i + 2) % dashes.size()]) / 2;
        } else {
            const double lengthening = std::clamp(1 - dashes[i], 0.0, dashes[i + 1]);
            dashes[i] += lengthening;
            dashes[i + 1] -= lengthening;
        }
    }
    const double period = std::accumulate(dashes.begin(), dashes.end(), 0.0);
    // The path starts in the gap before the first dash, as far before it as that dash was cut.
    constexpr LONG kFar = 1 << 29;
    const double phase = wide && flat ? period - shortenings.front() / 2 : 0;
    const auto runs = DashRuns(device, dashes, { -kFar, -kFar, kFar, kFar }, phase, shortest)
                          .value_or(std::vector<std::vector<POINT>> { device });
    // A dash a pixel long is no dot where the picture is drawn so small that the pen is a pixel
    // wide: its middle pixel is set too, which the dot covers at larger sizes.
    const bool dotsSetPixels = dc.State().rop2 == R2_COPYPEN;
    for (const std::vector<POINT>& run : runs) {
        std::vector<POINT> out(run.size());
        std::transform(run.begin(), run.end(), out.begin(), [&](POINT p) { return Out(p); });
        drawn = ::Polyline(m_recording, out.data(), static_cast<int>(out.size())) && drawn;
        const POINT first = run.front(), last = run.back();
        if (dotsSetPixels && std::abs(last.x - first.x) <= 1 && std::abs(last.y - first.y) <= 1) {
            const POINT middle = Out({ first.x + (last.x - first.x) / 2, first.y + (last.y - first.y) / 2 });
            ::SetPixel(m_recording, middle.x, middle.y, pen.Color());
        }
    }
    return drawn;
}

bool WmfFoldingDevice::LineTo(DeviceContext& dc, POINT to)
{
    if (!Sync(dc))
        return false;
    if (UserStyled(dc)) {
        const POINT line[] = { dc.State().currentPos, to };
        return UserStyledOutline(dc, line, false);
    }
    SyncPosition(dc);
    const POINT at = Map(dc, to);
    return ::LineTo(m_recording, at.x, at.y);
}

bool WmfFoldingDevice::Polyline(DeviceContext& dc, std::span<const POINT> points)
{
    return Sync(dc) && FigurePolygon(dc, points, false);
}

// The -To calls draw from the current position; the recording's follows at its next use.
bool WmfFoldingDevice::PolylineTo(DeviceContext& dc, std::span<const POINT> points)
{
    std::vector<POINT> line { dc.State().currentPos };
    line.insert(line.end(), points.begin(), points.end());
    return Polyline(dc, line);
}

// Curves are flattened in logical units and the polyline mapped, as the raster device strokes
// them.
bool WmfFoldingDevice::PolyBezier(DeviceContext& dc, std::span<const POINT> points)
{
    return Polyline(dc, FlattenBeziers(points));
}

bool WmfFoldingDevice::PolyBezierTo(DeviceContext& dc, std::span<const POINT> points)
{
    std::vector<POINT> curve { dc.State().currentPos };
    curve.insert(curve.end(), points.begin(), points.end());
    return Polyline(dc, FlattenBeziers(curve));
}

bool WmfFoldingDevice::PolyPolygon(
    DeviceContext& dc, std::span<const POINT> points, std::span<const INT> counts)
{
    if (!Sync(dc))
        return false;
    const std::vector<POINT> mapped = MapAll(dc, points);
    if (!UserStyled(dc))
        return ::PolyPolygon(m_recording, mapped.data(), counts.data(), static_cast<int>(counts.size()));
    bool drawn = false;
    {
        const ScopedSelect noPen(m_recording, GetStockObject(NULL_PEN));
        drawn = ::PolyPolygon(m_recording, mapped.data(), counts.data(), static_cast<int>(counts.size()));
    }
    size_t first = 0;
    for (INT count : counts) {
        drawn = UserStyledOutline(dc, points.subspan(first, static_cast<size_t>(count)), true) && drawn;
        first += static_cast<size_t>(count);
    }
    return drawn;
}

bool WmfFoldingDevice::Rectangle(DeviceContext& dc, const RECT& box)
{
    if (!Sync(dc))
        return false;
    if (DrawsAsPolygons(dc)) {
        const POINT corners[] = { { box.left, box.top }, { box.right, box.top }, { box.right, box.bottom },
            { box.left, box.bottom } };
        return FigurePolygon(dc, corners, true);
    }
    const RECT out = MapRect(dc, box);
    return ::Rectangle(m_recording, out.left, out.top, out.right, out.bottom);
}

bool WmfFoldingDevice::RoundRect(DeviceContext& dc, const RECT& box, SIZE corner)
{
    if (!Sync(dc))
        return false;
    if (DrawsAsPolygons(dc))
        return FigurePolygon(dc, RoundRectPolygon(box, corner, FigureDetail(dc.Map())), true);
    const RECT out = MapRect(dc, box);
    return ::RoundRect(m_recording, out.left, out.top, out.right, out.bottom,
        OutLengthX(dc.Map().LengthToDeviceX(corner.cx)), OutLengthY(dc.Map().LengthToDeviceY(corner.cy)));
}

bool WmfFoldingDevice::Ellipse(DeviceContext& dc, const RECT& box)
{
    if (!Sync(dc))
        return false;
    if (DrawsAsPolygons(dc))
        return FigurePolygon(dc, EllipsePolygon(box, FigureDetail(dc.Map())), true);
    const RECT out = MapRect(dc, box);
    return ::Ellipse(m_recording, out.left, out.top, out.right, out.bottom);
}

bool WmfFoldingDevice::ArcFigure(DeviceContext& dc, ArcKind kind, const RECT& box, POINT start, POINT end)
{
    if (!Sync(dc))
        return false;
    const bool clockwise = dc.State().arcDirection == AD_CLOCKWISE;
    if (DrawsAsPolygons(dc))
        return FigurePolygon(
            dc, ArcPolygon(kind, box, start, end, clockwise, FigureDetail(dc.Map())), kind != ArcKind::Arc);
    // The form draws arcs counterclockwise only: a clockwise one is the same arc from its end.
    if (clockwise)
        std::swap(start, end);
    const RECT out = MapRect(dc, box);
    const POINT a = Map(dc, start), b = Map(dc, end);
    const auto call = kind == ArcKind::Arc ? ::Arc : kind == ArcKind::Pie ? ::Pie : ::Chord;
    return call(m_recording, out.left, out.top, out.right, out.bottom, a.x, a.y, b.x, b.y);
}

bool WmfFoldingDevice::FillRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush)
{
    const RECT device = dc.Map().ToDeviceRect(rc);
    return Sync(dc) && FillWith(brush, { &device, 1 });
}

bool WmfFoldingDevice::FrameRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush)
{
    // The band of one device pixel the raster device paints, which a frame of one output unit
    // would not be at every scale.
    const std::vector<RECT> sides = Frame(dc.Map().ToDeviceRect(rc)).Rects();
    return Sync(dc) && FillWith(brush, sides);
}

bool WmfFoldingDevice::InvertRect(DeviceContext& dc, const RECT& rc)
{
    const RECT out = MapRect(dc, rc);
    return Sync(dc) && ::InvertRect(m_recording, &out);
}

bool WmfFoldingDevice::DrawFocusRect(DeviceContext& dc, const RECT& rc)
{
    const RECT out = MapRect(dc, rc);
    return Sync(dc) && ::DrawFocusRect(m_recording, &out);
}

bool WmfFoldingDevice::DrawEdge(DeviceContext& dc, RECT& rc, UINT edge, UINT flags)
{
    if (!Sync(dc))
        return false;
    const EdgeLayout layout = LayoutEdge(dc.Map().ToDeviceRect(rc), edge, flags);
    for (const EdgeFill& fill : layout.fills) {
        if (!FillWith(BrushArgument { nullptr, fill.color }, { &fill.rect, 1 }))
            return false;
    }
    const POINT a = dc.Map().ToLogical({ layout.inside.left, layout.inside.top });
    const POINT b = dc.Map().ToLogical({ layout.inside.right, layout.inside.bottom });
    rc = { a.x, a.y, b.x, b.y };
    return true;
}

COLORREF WmfFoldingDevice::SetPixel(DeviceContext& dc, POINT point, COLORREF color)
{
    if (!Sync(dc))
        return CLR_INVALID;
    const POINT at = Map(dc, point);
    ::SetPixel(m_recording, at.x, at.y, color);
    return NearestColor(dc, color);
}

bool WmfFoldingDevice::ExtFloodFill(DeviceContext& dc, POINT start, COLORREF color, UINT type)
{
    const POINT at = Map(dc, start);
    return Sync(dc) && ::ExtFloodFill(m_recording, at.x, at.y, color, type);
}

bool WmfFoldingDevice::PaintRgn(DeviceContext& dc, const Region& region)
{
    return Sync(dc) && ::PaintRgn(m_recording, MapRegion(dc, region).Get());
}

bool WmfFoldingDevice::FillRgn(DeviceContext& dc, const Region& region, const Brush& brush)
{
    return Sync(dc)
        && ::FillRgn(m_recording, MapRegion(dc, region).Get(), static_cast<HBRUSH>(brush.Handle()));
}

bool WmfFoldingDevice::InvertRgn(DeviceContext& dc, const Region& region)
{
    return Sync(dc) && ::InvertRgn(m_recording, MapRegion(dc, region).Get());
}

// The frame is taken in logical units and filled, as the raster device paints it.
bool WmfFoldingDevice::FrameRgn(DeviceContext& dc, const Region& region, const Brush& brush, SIZE frame)
{
    return FillRgn(dc, RegionFrame(region, frame), brush);
}

bool WmfFoldingDevice::PatBlt(DeviceContext& dc, const BlitBox& box, DWORD rop)
{
    const BlitBox out = MapBox(dc, box);
    return Sync(dc) && ::PatBlt(m_recording, out.x, out.y, out.width, out.height, rop);
}

bool WmfFoldingDevice::StretchBlt(
    DeviceContext& dc, const BlitBox& dest, DeviceContext& src, const BlitBox& source, DWORD rop)
{
    const BlitBox out = MapBox(dc, dest);
    return Sync(dc)
        && ::StretchBlt(m_recording, out.x, out.y, out.width, out.height, src.Handle(), source.x, source.y,
            source.width, source.height, rop);
}

// As the Windows recorder writes masked blits, at the destination's device size: the source and
// mask are read pixel for pixel from the box's device corner, as the raster device reads them,
// and the two pictures are stretched over the box in the output's units.
bool WmfFoldingDevice::MaskBlt(DeviceContext& dc, const BlitBox& dest, DeviceContext* src, POINT source,
    const Bitmap& mask, POINT maskAt, DWORD rop4)
{
    if (!Sync(dc))
        return false;
    const auto [a, b] = DeviceCorners(dc, dest);
    const RECT device = Normalized({ a.x, a.y, b.x, b.y });
    const LONG width = gdi::Width(device), height = gdi::Height(device);
    const std::optional<MaskedBlitPictures> split
        = SplitMaskedBlit(dc, src, source, width, height, mask, maskAt, rop4);
    if (!split)
        return false;
    // The device box's corners as they are, so that a reversed axis of the output keeps the
    // picture upright.
    const POINT from = Out({ device.left, device.top }), to = Out({ device.right, device.bottom });
    const auto blit = [&](std::span<const Pixel> picture, DWORD rop) {
        const std::vector<uint8_t> dib = PackDib24(picture, width, height);
        return ::StretchDIBits(m_recording, from.x, from.y, to.x - from.x, to.y - from.y, 0, 0, width, height,
                   dib.data() + kPackedDib24HeaderBytes, reinterpret_cast<const BITMAPINFO*>(dib.data()),
                   DIB_RGB_COLORS, rop)
            != 0;
    };
    return (split->keepsAll || blit(split->keep, SRCAND))
        && (split->flipsNone || blit(split->flip, SRCINVERT));
}

bool WmfFoldingDevice::StretchDIBits(
    DeviceContext& dc, const BlitBox& dest, const BlitBox& source, const DibSource& dib, DWORD rop)
{
    const BlitBox out = MapBox(dc, dest);
    return Sync(dc)
        && ::StretchDIBits(m_recording, out.x, out.y, out.width, out.height, source.x, source.y, source.width,
               source.height, dib.bits, dib.info, dib.usage, rop)
        != 0;
}

// The call draws at the picture's own size; mapped to another size it is a stretch of the rows
// given, which needs all of them.
bool WmfFoldingDevice::SetDIBitsToDevice(
    DeviceContext& dc, const BlitBox& dest, POINT source, UINT startScan, UINT lines, const DibSource& dib)
{
    if (!Sync(dc))
        return false;
    const BlitBox out = MapBox(dc, dest);
    const bool whole = startScan == 0 && int64_t(lines) >= std::abs(int64_t(dib.format.height));
    if ((out.width != dest.width || out.height != dest.height) && whole)
        return ::StretchDIBits(m_recording, out.x, out.y, out.width, out.height, source.x, source.y,
                   dest.width, dest.height, dib.bits, dib.info, dib.usage, SRCCOPY)
            != 0;
    return ::SetDIBitsToDevice(m_recording, out.x, out.y, dest.width, dest.height, source.x, source.y,
               startScan, lines, dib.bits, dib.info, dib.usage)
        != 0;
}

namespace {

// The character sets wide text may be written in when the font's own page lacks some of it.
constexpr BYTE kWideTextCharsets[] = { ANSI_CHARSET, EASTEUROPE_CHARSET, RUSSIAN_CHARSET, GREEK_CHARSET,
    TURKISH_CHARSET, HEBREW_CHARSET, ARABIC_CHARSET, BALTIC_CHARSET, VIETNAMESE_CHARSET, THAI_CHARSET,
    SHIFTJIS_CHARSET, GB2312_CHARSET, HANGUL_CHARSET, CHINESEBIG5_CHARSET };

struct WideTextBytes {
    std::optional<BYTE> charSet; // none: the font's own
    NarrowedText text;
    std::u16string lacking;
};

// The form's text records hold bytes: wide text goes into the page of the font's character set
// when that holds it all, else into the first set that does, else the one that holds the most;
// what none holds is written as '?' and named. A symbol face's characters are bytes already.
WideTextBytes NarrowWideText(std::u16string_view units, ByteEncoding own, const INT* advances)
{
    const bool symbol = own.kind != CharEncoding::CodePage;
    WideTextBytes best;
    best.text = NarrowText(units, own, advances, symbol ? nullptr : &best.lacking);
    for (const BYTE charSet : kWideTextCharsets) {
        if (best.lacking.empty())
            break;
        // A set read in the ANSI page holds what ANSI_CHARSET, tried before it, holds.
        const UINT page = CodePageOfCharset(charSet);
        if (page == own.codePage || (charSet != ANSI_CHARSET && page == GetACP()))
            continue;
        WideTextBytes tried { charSet, {}, {} };
        tried.text = NarrowText(units, { CharEncoding::CodePage, page }, advances, &tried.lacking);
        if (tried.lacking.size() < best.lacking.size())
            best = std::move(tried);
    }
    return best;
}

} // namespace

bool WmfFoldingDevice::OutputText(
    DeviceContext& dc, POINT at, UINT options, const RECT* rect, const TextString& text, const INT* dx)
{
    if (!SyncText(dc))
        return false;
    if (dc.State().textAlign & TA_UPDATECP)
        SyncPosition(dc);
    const POINT origin = Map(dc, at);
    std::optional<RECT> box;
    if (rect)
        box = MapRect(dc, *rect);
    // The caller's spacing as the raster device lays it out: the running logical position
    // rounded to device pixels, so that the sums agree.
    const auto ctx = TextContext::For(dc);
    if (!ctx)
        return false;
    std::vector<INT> spacing;
    if (dx) {
        double logical = 0;
        LONG previous = 0;
        spacing.resize(text.Size());
        for (size_t i = 0; i < text.Size(); ++i) {
            logical += dx[i];
            const LONG next = OutLengthX(ctx->ToDeviceX(logical));
            spacing[i] = next - previous;
            previous = next;
        }
    }
    std::string_view bytes = text.bytes;
    WideTextBytes narrowed;
    if (text.wide) {
        narrowed = NarrowWideText(text.units, ctx->Font().Encoding(), dx ? spacing.data() : nullptr);
        if (narrowed.charSet)
            SelectObject(m_recording, FontFor(dc, narrowed.charSet));
        for (char16_t ch : narrowed.lacking) {
            if (m_lostCharacters.find(ch) == std::u16string::npos)
                m_lostCharacters.push_back(ch);
        }
        bytes = narrowed.text.bytes;
        if (dx)
            spacing = std::move(narrowed.text.advances);
    }
    const bool drawn = ExtTextOutA(m_recording, origin.x, origin.y, options, box ? &*box : nullptr,
        bytes.data(), static_cast<UINT>(bytes.size()), dx ? spacing.data() : nullptr);
    // The current position moves as the raster device moves it.
    if (const DCState& state = dc.State(); state.textAlign & TA_UPDATECP) {
        const POINT reference = dc.Map().ToDevice(state.currentPos);
        if (const auto end
            = PositionAfterRun(ctx->Font(), state.textAlign, reference, LayoutRun(*ctx, text, dx).width))
            dc.State().currentPos = dc.Map().ToLogical(*end);
    }
    return drawn;
}

void WmfFoldingDevice::MnemonicUnderline(
    DeviceContext& dc, POINT from, POINT to, int ascent, const RECT* clip)
{
    const auto ctx = TextContext::For(dc);
    if (!ctx || !Sync(dc))
        return;
    // One device pixel high, just below the baseline, as the raster device draws it.
    const POINT left = dc.Map().ToDevice(from);
    const POINT right = dc.Map().ToDevice(to);
    const LONG y = left.y + ctx->ToDeviceY(ascent) + 1;
    RECT bar = Normalized({ left.x, y, right.x, y + 1 });
    if (clip)
        bar = Intersect(bar, dc.Map().ToDeviceRect(*clip));
    if (!IsEmpty(bar))
        FillWith(BrushArgument { nullptr, dc.State().textColor }, { &bar, 1 });
}

} // namespace gdi
