// Device contexts: handle table, selected objects, saved states, clipping and the raster
// entries the text engine paints through.
#include "DeviceContext.h"

#include "Bitmap.h"
#include "Brush.h"
#include "Palette.h"
#include "Pen.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

kernel::HandleTable<DeviceContext>& Table()
{
    // The table is allocated once and never freed, so handles can still be looked up while other
    // static objects are being destroyed at exit.
    static auto* table = new kernel::HandleTable<DeviceContext>(kernel::HandleKind::DeviceContext);
    return *table;
}

} // namespace

DeviceContext::DeviceContext(DCKind kind, DeviceCaps caps)
    : m_kind(kind)
    , m_caps(caps)
{
    // The constructor fills these slots with stock objects because SelectedPen, SelectedBrush and
    // SelectedPalette dereference them without a null check.
    m_state.pen = ObjectRef(StockObject(BLACK_PEN));
    m_state.brush = ObjectRef(StockObject(WHITE_BRUSH));
    m_state.palette = ObjectRef(StockObject(DEFAULT_PALETTE));
    m_state.font = ObjectRef(StockObject(SYSTEM_FONT));
    if (kind == DCKind::Memory) {
        // A new memory DC holds a 1×1 monochrome bitmap until another is selected.
        static GdiObject* defaultBitmap = [] {
            HGDIOBJ h = RegisterStockObject(Bitmap::CreateDevice(1, 1, 1));
            return FindObject(h);
        }();
        // The shared default goes into the slot directly, without SetSelectedIn, because every
        // memory DC starts with this same bitmap and none of them owns it.
        m_state.bitmap = ObjectRef(defaultBitmap);
    }
    if (kind == DCKind::Device) {
        // Paper starts white; a one-bit device draws in black and white only.
        m_ownSurface = Surface(caps.width, caps.height, 0xFFFFFF);
        m_ownSurface.SetMonochrome(caps.bitsPerPixel == 1);
    }
}

DeviceContext::~DeviceContext()
{
    // Bitmaps remember the DC they are selected in; let go of them, also in saved states.
    auto release = [this](const DCState& s) {
        // A saved state can name a bitmap that has since moved to another DC, so the mark is
        // cleared only where it still points here.
        if (auto* b = static_cast<Bitmap*>(s.bitmap.Get()); b && b->SelectedIn() == this)
            b->SetSelectedIn(nullptr);
    };
    release(m_state);
    for (const DCState& s : m_saved)
        release(s);
}

DeviceContext* DeviceContext::FromHandle(HDC hdc)
{
    return Table().Find(HandleToULong(hdc));
}

HDC DeviceContext::Register(std::unique_ptr<DeviceContext> dc)
{
    // The raw pointer is taken before the move, which leaves dc empty; it is needed afterwards to
    // store the handle in the object.
    DeviceContext* raw = dc.get();
    const DWORD value = Table().Add(std::move(dc));
    if (value == 0)
        return nullptr;
    raw->m_handle = kernel::MakeHandle<HDC>(value);
    return raw->m_handle;
}

// Ownership goes back to the caller: the handle stops resolving at once, and the DC is destroyed
// when the returned pointer is dropped.
std::unique_ptr<DeviceContext> DeviceContext::Unregister(HDC hdc)
{
    return Table().Remove(HandleToULong(hdc));
}

DeviceMetrics DeviceContext::Metrics() const
{
    // Pixels divided by dots per inch give inches, and 25.4 turns those into millimetres: 1920
    // pixels at 96 dpi report 508 mm.
    return { m_caps.width, m_caps.height, static_cast<LONG>(std::lround(m_caps.width * 25.4 / m_caps.dpiX)),
        static_cast<LONG>(std::lround(m_caps.height * 25.4 / m_caps.dpiY)) };
}

int DeviceContext::GetDeviceCaps(int index) const
{
    const DeviceMetrics metrics = Metrics();
    // Aspect values: relative pixel width, height and diagonal, scaled as a display reports them.
    const double aspectX = 36.0 * m_caps.dpiY / std::max(m_caps.dpiX, m_caps.dpiY);
    // The axis with the higher resolution gets the smaller value. At 600×300 dpi the X aspect is
    // 18 and the Y aspect 36, as a pixel is half as wide as it is high.
    const double aspectY = 36.0 * m_caps.dpiX / std::max(m_caps.dpiX, m_caps.dpiY);
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return m_caps.technology;
    case HORZSIZE:
        return metrics.widthMM;
    case VERTSIZE:
        return metrics.heightMM;
    case HORZRES:
    case PHYSICALWIDTH:
        return m_caps.width;
    case VERTRES:
    case PHYSICALHEIGHT:
        return m_caps.height;
    case LOGPIXELSX:
        return m_caps.dpiX;
    case LOGPIXELSY:
        return m_caps.dpiY;
    case ASPECTX:
        return static_cast<int>(std::lround(aspectX));
    case ASPECTY:
        return static_cast<int>(std::lround(aspectY));
    case ASPECTXY:
        // With equal resolutions both sides are 36 and the diagonal is 50.9, reported as 51.
        return static_cast<int>(std::lround(std::hypot(aspectX, aspectY)));
    case BITSPIXEL:
        return m_caps.bitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // Devices deeper than 8 bits answer -1; others their colour count.
        return m_caps.bitsPerPixel > 8 ? -1 : 1 << m_caps.bitsPerPixel;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case RASTERCAPS:
        return m_caps.technology == DT_PLOTTER || m_caps.technology == DT_METAFILE
            ? 0
            : RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT
                | RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    // No palette size is reported, which agrees with RASTERCAPS leaving out RC_PALETTE.
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

// The returned depth doubles as the level Restore takes: the first save answers 1. The copy holds
// references to the selected objects as well as the plain attributes.
int DeviceContext::Save()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int savedDC)
{
    const int depth = static_cast<int>(m_saved.size());
    // Negative values count back from the most recent save.
    const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    // With three saves, -1 gives level 3 and -3 gives level 1; 0 and -4 both fail here, before
    // anything has changed.
    if (level < 1 || level > depth)
        return false;
    Bitmap* before = SelectedBitmap();
    m_state = m_saved[level - 1];
    // The restored level is dropped along with all later ones, so each saved state can be brought
    // back once.
    m_saved.resize(level - 1);
    // The SelectedIn mark has to follow the state: the bitmap being left is released and the
    // restored one is claimed. If both are the same, the mark stays as it is.
    if (Bitmap* after = SelectedBitmap(); after != before) {
        if (before && before->SelectedIn() == this)
            before->SetSelectedIn(nullptr);
        if (after)
            after->SetSelectedIn(this);
    }
    // The restored state brings its own clip region and perhaps a bitmap of another size, so the
    // cached surface clip no longer holds.
    ClipChanged();
    return true;
}

Pen& DeviceContext::SelectedPen() const
{
    return *static_cast<Pen*>(m_state.pen.Get());
}
Brush& DeviceContext::SelectedBrush() const
{
    return *static_cast<Brush*>(m_state.brush.Get());
}
Bitmap* DeviceContext::SelectedBitmap() const
{
    return static_cast<Bitmap*>(m_state.bitmap.Get());
}
Palette& DeviceContext::SelectedPalette() const
{
    return *static_cast<Palette*>(m_state.palette.Get());
}

HGDIOBJ DeviceContext::Select(GdiObject& object)
{
    using kernel::HandleKind;
    ObjectRef* slot = nullptr;
    switch (object.Kind()) {
    case HandleKind::Pen:
    case HandleKind::ExtPen:
        slot = &m_state.pen;
        break;
    case HandleKind::Brush:
        slot = &m_state.brush;
        break;
    case HandleKind::Font:
        slot = &m_state.font;
        break;
    case HandleKind::Palette:
        slot = &m_state.palette;
        break;
    case HandleKind::Bitmap: {
        // Only memory DCs take bitmaps, and a bitmap lives in one DC at a time.
        auto& bitmap = static_cast<Bitmap&>(object);
        if (m_kind != DCKind::Memory || (bitmap.SelectedIn() && bitmap.SelectedIn() != this))
            return nullptr;
        // The old bitmap is released so that another DC can take it. Selecting the same bitmap
        // again skips this step.
        if (Bitmap* old = SelectedBitmap(); old && old != &bitmap && old->SelectedIn() == this)
            old->SetSelectedIn(nullptr);
        bitmap.SetSelectedIn(this);
        slot = &m_state.bitmap;
        // A new bitmap changes the surface bounds, which are part of the cached clip.
        ClipChanged();
        break;
    }
    default:
        return nullptr;
    }
    // The old handle is read before the slot is overwritten, because it is the return value.
    const HGDIOBJ previous = slot->Handle();
    *slot = ObjectRef(&object);
    return previous;
}

Surface* DeviceContext::Target()
{
    switch (m_kind) {
    case DCKind::Display:
        return &Desktop();
    case DCKind::Memory:
        return SelectedBitmap() ? &SelectedBitmap()->Pixels() : nullptr;
    case DCKind::Device:
        return &m_ownSurface;
    default:
        return nullptr;
    }
}

// The region arrives in desktop coordinates and is kept in device coordinates. With the origin at
// (100, 50), a region from x 100 to 300 is stored as 0 to 200. Passing no region lifts the limit.
void DeviceContext::SetDisplay(POINT origin, std::optional<Region> visibleOnDesktop)
{
    m_origin = origin;
    if (visibleOnDesktop)
        visibleOnDesktop->Offset(-origin.x, -origin.y);
    m_visible = std::move(visibleOnDesktop);
    ClipChanged();
}

Region DeviceContext::DeviceClip()
{
    Surface* target = Target();
    // Surface bounds move into device coordinates, so a 1920-wide desktop seen from origin x 100
    // runs from -100 to 1820.
    RECT bounds = target ? Offset(target->Bounds(), -m_origin.x, -m_origin.y) : RECT { 0, 0, 0, 0 };
    // Recording DCs have no target and would end up with an empty clip, so their bounds come from
    // the device size instead.
    if (IsRecording())
        bounds = { 0, 0, m_caps.width, m_caps.height };
    Region clip(bounds);
    if (m_visible)
        clip = clip.Intersect(*m_visible);
    if (m_state.clip)
        clip = clip.Intersect(*m_state.clip);
    return clip;
}

// The clip is rebuilt only after ClipChanged. Code that changes the clip through State() must call
// ClipChanged itself, or painting goes on with the old region. Recording DCs get an empty region
// here.
const Region& DeviceContext::SurfaceClip()
{
    if (!m_surfaceClipValid) {
        m_surfaceClip = IsRecording() ? Region() : DeviceClip();
        m_surfaceClip.Offset(m_origin.x, m_origin.y);
        m_surfaceClipValid = true;
    }
    return m_surfaceClip;
}

// Calls nest, and only the outermost one copies pixels in. An inner copy would overwrite what the
// outer drawing has already painted but not yet written back.
void DeviceContext::BeginDraw()
{
    if (m_drawDepth++ == 0) {
        if (Bitmap* b = SelectedBitmap(); b && b->IsMirrored())
            b->SyncIn();
    }
}

void DeviceContext::EndDraw()
{
    // The write-back waits for the outermost EndDraw, so each BeginDraw needs its match and the
    // bitmap must stay selected in between.
    if (--m_drawDepth == 0) {
        if (Bitmap* b = SelectedBitmap(); b && b->IsMirrored())
            b->SyncOut();
    }
}

Pixel DeviceContext::ResolveColor(COLORREF color)
{
    Pixel p;
    const DWORD flags = color >> 24;
    if (flags == 0x01) {
        // PALETTEINDEX: an entry of the selected palette; out of range takes entry 0.
        const auto& entries = SelectedPalette().Entries();
        // The low 16 bits are the index: 0x01000003 means entry 3.
        const size_t index = color & 0xFFFF;
        p = entries.empty() ? 0 : PixelFromEntry(entries[index < entries.size() ? index : 0]);
    } else {
        p = PixelFromColorRef(color & 0xFFFFFF);
    }
    Surface* target = Target();
    // Reduction to black or white comes last, so that palette colours go through it too.
    return target && target->IsMonochrome() ? ToMonochrome(p) : p;
}

void DeviceContext::PaintCoverage(
    RECT deviceBox, const uint8_t* alpha, ptrdiff_t stride, COLORREF color, const RECT* extraClip)
{
    Surface* target = Target();
    if (!target || !alpha)
        return;
    // Clipping to the box also keeps the mask reads below inside the rows and columns the box
    // describes.
    Region clip = SurfaceClip().Intersect(Offset(deviceBox, m_origin.x, m_origin.y));
    if (extraClip)
        clip = clip.Intersect(Offset(*extraClip, m_origin.x, m_origin.y));
    const Pixel ink = ResolveColor(color);
    const bool mono = target->IsMonochrome();
    ForEachSpan(clip, [&](LONG y, LONG left, LONG right) {
        // The pointer is shifted so that src can be indexed directly with the surface x; the first
        // mask byte belongs to the box's left edge.
        const uint8_t* src = alpha + (y - m_origin.y - deviceBox.top) * stride - deviceBox.left - m_origin.x;
        Pixel* row = target->Row(y);
        for (LONG x = left; x < right; ++x) {
            const unsigned a = src[x];
            if (a == 0)
                continue;
            // Full coverage needs no blending. A monochrome target cannot hold mixed colours, so
            // there coverage of 128 or more becomes ink and less leaves the pixel alone.
            if (a == 255 || mono) {
                if (a >= 128 || !mono)
                    row[x] = ink;
                continue;
            }
            const Pixel d = row[x];
            Pixel out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const unsigned dc = (d >> shift) & 0xFF, ic = (ink >> shift) & 0xFF;
                // Adding 127 rounds to the nearest value: 200 under ink 0 at coverage 64 gives
                // (200 * 191 + 127) / 255 = 150.
                out |= ((dc * (255 - a) + ic * a + 127) / 255) << shift;
            }
            row[x] = out;
        }
    });
}

void DeviceContext::PaintBitMask(
    RECT deviceBox, const uint8_t* bits, ptrdiff_t stride, COLORREF color, const RECT* extraClip)
{
    Surface* target = Target();
    if (!target || !bits)
        return;
    Region clip = SurfaceClip().Intersect(Offset(deviceBox, m_origin.x, m_origin.y));
    if (extraClip)
        clip = clip.Intersect(Offset(*extraClip, m_origin.x, m_origin.y));
    const Pixel ink = ResolveColor(color);
    ForEachSpan(clip, [&](LONG y, LONG left, LONG right) {
        const uint8_t* src = bits + (y - m_origin.y - deviceBox.top) * stride;
        Pixel* row = target->Row(y);
        for (LONG x = left; x < right; ++x) {
            // Column 10 of the mask lies in byte 1 under bit 0x20. The clip keeps bx from going
            // negative.
            const LONG bx = x - m_origin.x - deviceBox.left;
            if (src[bx >> 3] & (0x80 >> (bx & 7)))
                row[x] = ink;
        }
    });
}

void DeviceContext::PaintDeviceRegion(Region region, const Ink& ink)
{
    Surface* target = Target();
    if (!target || region.IsEmpty())
        return;
    // The region was passed by value, so shifting it to surface coordinates leaves the caller's
    // copy alone.
    region.Offset(m_origin.x, m_origin.y);
    PaintRegion(*target, SurfaceClip(), region, ink);
}

void DeviceContext::FillDeviceRect(RECT deviceRect, COLORREF color, const RECT* extraClip)
{
    Surface* target = Target();
    if (!target)
        return;
    // Swapped edges are put in order first. The extra clip is also in device coordinates, so it is
    // applied before the shift by the origin.
    RECT rc = Normalized(deviceRect);
    if (extraClip)
        rc = Intersect(rc, *extraClip);
    PaintRect(*target, SurfaceClip(), Offset(rc, m_origin.x, m_origin.y),
        Ink::Solid(ResolveColor(color), R2_COPYPEN));
}

} // namespace gdi
