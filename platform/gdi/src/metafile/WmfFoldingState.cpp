// The folding device's side of the recording: where drawing lands in the output's units, the
// recording's state brought level with the DC's, and the pens and fonts copied at mapped sizes.
#include "WmfFoldingDevice.h"

#include "Brush.h"
#include "DeviceContext.h"
#include "FontObject.h"
#include "Palette.h"
#include "Pen.h"
#include "RegionObject.h"
#include "Stroke.h"
#include "TextContext.h"

#include <win32/GdiDraw.h>
#include <win32/GdiRegions.h>
#include <win32/GdiText.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gdi {
namespace {

// Output coordinates and lengths stay within ±2^29, as mapped ones do, so that the differences
// taken of them (blit sizes, text spacing) cannot overflow.
LONG RoundToLong(double v)
{
    constexpr double kLimit = 1 << 29;
    return static_cast<LONG>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

// The escapement (tenths of a degree) that turns text as a turned or sheared world transform
// turns the DC's x axis on the device; none for a transform that keeps the axes.
LONG TurnOf(const Mapping& map)
{
    if (map.world.IsAxisAligned())
        return 0;
    const WorldTransform full = WorldTransform::Compose(map.world, map.PageTransform());
    const double degrees = std::atan2(-full.m12, full.m11) * 180 / std::numbers::pi;
    return static_cast<LONG>(std::lround(degrees * 10));
}

// The far corner of a blit box: summed wide and saturated, as the raster device takes it.
LONG FarCorner(int from, int length)
{
    return static_cast<LONG>(std::clamp<int64_t>(int64_t(from) + length, INT32_MIN, INT32_MAX));
}

} // namespace

void WmfFoldingDevice::ObjectDeleted(const ObjectBase& object)
{
    // The copy is deleted after it leaves the map, since deleting it calls back here.
    if (auto found = m_scaled.find(&object); found != m_scaled.end()) {
        GdiObject<HGDIOBJ> copy = std::move(found->second.object);
        m_scaled.erase(found);
    }
}

template <class Make>
HGDIOBJ WmfFoldingDevice::ScaledCopy(const ObjectBase* source, const ScaledSize& size, Make&& make)
{
    Scaled& scaled = m_scaled[source];
    if (!scaled.object || scaled.size != size) {
        // The copy made for another size goes once the new one is selected in its place.
        m_retired.push_back(std::move(scaled.object));
        scaled = { size, GdiObject<HGDIOBJ>(make()) };
    }
    return scaled.object.Get();
}

POINT WmfFoldingDevice::Out(POINT device) const
{
    if (m_identityOutput)
        return device;
    double x = 0, y = 0;
    m_toOutput.Apply(device.x, device.y, x, y);
    return { RoundToLong(x), RoundToLong(y) };
}

RECT WmfFoldingDevice::OutRect(const RECT& device) const
{
    const POINT a = Out({ device.left, device.top });
    const POINT b = Out({ device.right, device.bottom });
    return Normalized({ a.x, a.y, b.x, b.y });
}

LONG WmfFoldingDevice::OutLengthX(LONG device) const
{
    return m_identityOutput ? device : RoundToLong(device * std::fabs(m_toOutput.m11));
}

LONG WmfFoldingDevice::OutLengthY(LONG device) const
{
    return m_identityOutput ? device : RoundToLong(device * std::fabs(m_toOutput.m22));
}

POINT WmfFoldingDevice::Map(const DeviceContext& dc, POINT logical) const
{
    return Out(dc.Map().ToDevice(logical));
}

std::vector<POINT> WmfFoldingDevice::MapAll(const DeviceContext& dc, std::span<const POINT> logical) const
{
    std::vector<POINT> out(logical.size());
    std::transform(logical.begin(), logical.end(), out.begin(), [&](POINT p) { return Map(dc, p); });
    return out;
}

RECT WmfFoldingDevice::MapRect(const DeviceContext& dc, const RECT& logical) const
{
    return OutRect(dc.Map().ToDeviceRect(logical));
}

std::pair<POINT, POINT> WmfFoldingDevice::DeviceCorners(const DeviceContext& dc, const BlitBox& box) const
{
    return { dc.Map().ToDevice({ box.x, box.y }),
        dc.Map().ToDevice({ FarCorner(box.x, box.width), FarCorner(box.y, box.height) }) };
}

BlitBox WmfFoldingDevice::MapBox(const DeviceContext& dc, const BlitBox& box) const
{
    const auto [near, far] = DeviceCorners(dc, box);
    const POINT a = Out(near), b = Out(far);
    return { a.x, a.y, b.x - a.x, b.y - a.y };
}

Region WmfFoldingDevice::OutRegion(const Region& device) const
{
    if (m_identityOutput)
        return device;
    Region out;
    for (const RECT& rc : device.Rects())
        out = Region::Combine(out, Region(OutRect(rc)), RGN_OR);
    return out;
}

GdiObject<HRGN> WmfFoldingDevice::MapRegion(const DeviceContext& dc, const Region& region) const
{
    return GdiObject<HRGN>(NewRegionHandle(OutRegion(ToDeviceRegion(dc.Map(), region))));
}

HGDIOBJ WmfFoldingDevice::PenFor(const DeviceContext& dc)
{
    const Pen& pen = dc.SelectedPen();
    // A null pen and a cosmetic one (width 0) are the same at any scale.
    if (pen.IsNull() || pen.Width() == 0)
        return pen.Handle();
    const LONG width = std::max<LONG>(1, OutLengthX(PenDeviceWidth(dc.Map(), pen)));
    if (width == pen.Width() && pen.Kind() == kernel::HandleKind::Pen)
        return pen.Handle();
    // A user style's dashes are drawn one by one in the solid pen (UserStyledOutline).
    const UINT style = pen.UserStyle().empty() ? pen.LineStyle() : PS_SOLID;
    const LOGPEN form { style, { width, 0 }, pen.Color() };
    const HGDIOBJ copy = ScaledCopy(&pen, { width, 0, 0, 0 }, [&] { return CreatePenIndirect(&form); });
    return copy ? copy : pen.Handle();
}

HGDIOBJ WmfFoldingDevice::FontFor(const DeviceContext& dc, std::optional<BYTE> charSet)
{
    const HGDIOBJ selected = dc.SelectedFont();
    const LOGFONTA original = SelectedLogFont(selected);
    LOGFONTA font = DeviceLogFont(dc);
    if (!m_identityOutput) {
        font.lfHeight = ScaleFontSize(font.lfHeight, std::fabs(m_toOutput.m22));
        font.lfWidth = ScaleFontSize(font.lfWidth, std::fabs(m_toOutput.m11));
    }
    const LONG turn = TurnOf(dc.Map());
    // Angles from outside input may lie anywhere in 32 bits: reduced before the turn is added.
    font.lfEscapement = (font.lfEscapement % 3600 + turn) % 3600;
    font.lfOrientation = (font.lfOrientation % 3600 + turn) % 3600;
    if (charSet)
        font.lfCharSet = *charSet;
    if (font.lfHeight == original.lfHeight && font.lfWidth == original.lfWidth && turn == 0
        && font.lfCharSet == original.lfCharSet)
        return selected;
    const HGDIOBJ copy
        = ScaledCopy(FindObject(selected), { font.lfHeight, font.lfWidth, font.lfEscapement, font.lfCharSet },
            [&] { return CreateFontIndirectA(&font); });
    return copy ? copy : selected;
}

// The clip is kept in the played DC's device pixels. Each clip is written in a saved state of its
// own and ended by restoring it: the form has no record that takes a clip away, and readers do
// not take a region over the whole plane for one. Where the output's units are those pixels
// scaled (the scalable modes), a rectangle is written as one, since many readers skip clip
// regions, and any other shape as a region in the output's units, which fits the picture drawn
// at its window's size alone; in the fixed modes such clips are regions in the device pixels, as
// regions are recorded. An empty clip is written as rectangles in any mode, since readers take
// an empty region for no clip.
void WmfFoldingDevice::WriteClip(const std::optional<Region>& clip)
{
    if (m_writtenClip)
        RestoreDC(m_recording, -1);
    if (clip) {
        SaveDC(m_recording);
        const bool scaledPixels = m_toOutput.IsAxisAligned() && m_toOutput.m11 > 0 && m_toOutput.m22 > 0;
        if (clip->IsEmpty()) {
            WriteEmptyClip();
        } else if (scaledPixels && clip->Complexity() == SIMPLEREGION) {
            const RECT box = OutRect(clip->Bounds());
            IntersectClipRect(m_recording, box.left, box.top, box.right, box.bottom);
        } else {
            const GdiObject<HRGN> region(NewRegionHandle(scaledPixels ? OutRegion(*clip) : *clip));
            SelectClipRgn(m_recording, region.Get());
            m_wroteClipRegion = true;
        }
    }
    m_writtenClip = clip;
}

// A rectangle of no area, which LibreOffice clips to the unit there, then a unit beside it, since
// wmf2gd takes an empty rectangle for no clip; Inkscape and our player intersect the two, which is
// empty. Both lie at the far end of the 16-bit plane beyond the picture's far corner: LibreOffice
// draws through that unit and shows the page around the picture, and passes over a clip outside
// the picture nearer the origin.
void WmfFoldingDevice::WriteEmptyClip()
{
    constexpr LONG kFar = INT16_MAX - 2;
    // The far corner's way along each axis of the output, which is y up in the fixed modes.
    const LONG stepX = m_toOutput.m11 < 0 ? -1 : 1, stepY = m_toOutput.m22 < 0 ? -1 : 1;
    const POINT far { stepX * kFar, stepY * kFar };
    IntersectClipRect(m_recording, far.x, far.y, far.x, far.y);
    const RECT beside = Normalized({ far.x + stepX, far.y + stepY, far.x + 2 * stepX, far.y + 2 * stepY });
    IntersectClipRect(m_recording, beside.left, beside.top, beside.right, beside.bottom);
}

bool WmfFoldingDevice::Sync(const DeviceContext& dc)
{
    DeviceContext* recording = m_recording ? DeviceContext::FromHandle(m_recording) : nullptr;
    if (!recording)
        return false;
    const DCState& want = dc.State();
    // First, since ending a clip restores the recording's state. A clip given back as it was
    // written (by a restore) is not written again: readers that combine the clips they are given
    // (Inkscape) lost the picture to the repeat.
    if (dc.ClipGeneration() != m_clipGeneration) {
        m_clipGeneration = dc.ClipGeneration();
        if (want.clip != m_writtenClip)
            WriteClip(want.clip);
    }
    const DCState& have = recording->State();
    if (have.textColor != want.textColor)
        SetTextColor(m_recording, want.textColor);
    if (have.bkColor != want.bkColor)
        SetBkColor(m_recording, want.bkColor);
    if (have.bkMode != want.bkMode)
        SetBkMode(m_recording, want.bkMode);
    if (have.rop2 != want.rop2)
        SetROP2(m_recording, want.rop2);
    if (have.polyFillMode != want.polyFillMode)
        SetPolyFillMode(m_recording, want.polyFillMode);
    if (have.stretchMode != want.stretchMode)
        SetStretchBltMode(m_recording, want.stretchMode);
    if (have.mapperFlags != want.mapperFlags)
        SetMapperFlags(m_recording, want.mapperFlags);
    if (HGDIOBJ brush = dc.SelectedBrush().Handle(); recording->SelectedBrush().Handle() != brush)
        SelectObject(m_recording, brush);
    if (HGDIOBJ pen = PenFor(dc); recording->SelectedPen().Handle() != pen)
        SelectObject(m_recording, pen);
    m_retired.clear();
    if (HGDIOBJ palette = dc.SelectedPalette().Handle(); recording->SelectedPalette().Handle() != palette)
        SelectPalette(m_recording, static_cast<HPALETTE>(palette), FALSE);
    return true;
}

bool WmfFoldingDevice::SyncText(DeviceContext& dc)
{
    if (!Sync(dc))
        return false;
    const DeviceContext& recording = *DeviceContext::FromHandle(m_recording);
    if (HGDIOBJ font = FontFor(dc); recording.SelectedFont() != font)
        SelectObject(m_recording, font);
    m_retired.clear();
    const DCState& want = dc.State();
    const DCState& have = recording.State();
    if (have.textAlign != want.textAlign)
        SetTextAlign(m_recording, want.textAlign);
    const auto ctx = TextContext::For(dc);
    if (!ctx)
        return false;
    const int extra = OutLengthX(ctx->ToDeviceX(want.charExtra));
    if (have.charExtra != extra)
        SetTextCharacterExtra(m_recording, extra);
    const int justify = want.justifyCount > 0 ? OutLengthX(ctx->ToDeviceX(want.justifyExtra)) : 0;
    if (have.justifyExtra != justify || have.justifyCount != want.justifyCount)
        SetTextJustification(m_recording, justify, want.justifyCount);
    return true;
}

void WmfFoldingDevice::SyncPosition(const DeviceContext& dc)
{
    const POINT at = Map(dc, dc.State().currentPos);
    const POINT have = DeviceContext::FromHandle(m_recording)->State().currentPos;
    if (have.x != at.x || have.y != at.y)
        MoveToEx(m_recording, at.x, at.y, nullptr);
}
void WmfFoldingDevice::StateChanged(DeviceContext& dc, const StateChange& change)
{
    // Other state is brought over when a drawing call needs it.
    if (change.call == StateCall::RealizePalette && Sync(dc))
        RealizePalette(m_recording);
}

} // namespace gdi
