// Rectangle fills and frames, focus rectangles, 3-D edges, single pixels and flood fills.
#include "DeviceContext.h"

#include "Brush.h"
#include "Raster.h"
#include "Stroke.h"

#include <win32/GdiDraw.h>

#include <new>
#include <optional>
#include <vector>

using gdi::DeviceContext;
using gdi::Region;

namespace {

// Implements the Win32 calls that fill, frame and invert rectangles, draw edges, read and write
// single pixels and flood areas. The area calls map logical coordinates to device coordinates,
// build a Region there and hand it to PaintDeviceRegion with an Ink that carries the colour and
// raster operation. The pixel calls and the flood search add the DC's origin and work on the
// target surface directly, so they test the clip themselves. Colour-index brushes and edge colours
// share one installed provider, g_sysColors.
RECT ToDeviceRect(const DeviceContext& dc, const RECT& rc)
{
    const POINT a = dc.Map().ToDevice({ rc.left, rc.top });
    const POINT b = dc.Map().ToDevice({ rc.right, rc.bottom });
    // The mapping can reverse an axis, so the mapped corners are put back in order before a Region
    // is built from them.
    return gdi::Normalized({ a.x, a.y, b.x, b.y });
}

// While this is null, colour-index brushes are rejected and edges use their classic colours.
gdi::SysColorProvider g_sysColors = nullptr;

// System colour indices run from 0 (COLOR_SCROLLBAR) to 30 (COLOR_MENUBAR).
constexpr ULONG kSysColorCount = 31;

bool IsSysColorArgument(HBRUSH hbr)
{
    // The index is passed plus one because index 0 would look like a null handle. Values 1 to 31
    // are accepted: 16 means index 15, the button face, while 0 and 32 are refused.
    const ULONG value = HandleToULong(hbr);
    return g_sysColors && value >= 1 && value <= kSysColorCount;
}

// Lets callers fail before drawing starts. Once it has passed, an empty result from
// BrushArgumentInk means a brush that paints nothing, not a bad argument.
bool IsBrushArgument(HBRUSH hbr)
{
    return gdi::FindObjectAs<gdi::Brush>(hbr, kernel::HandleKind::Brush) || IsSysColorArgument(hbr);
}

// The ink of a brush argument: a brush handle, or a system colour index + 1.
std::optional<gdi::Ink> BrushArgumentInk(DeviceContext& dc, HBRUSH hbr)
{
    // The handle lookup comes first, so a value that names a live brush is not taken for a colour
    // index.
    if (auto* brush = gdi::FindObjectAs<gdi::Brush>(hbr, kernel::HandleKind::Brush))
        return gdi::MakeBrushInk(dc, *brush, R2_COPYPEN);
    if (IsSysColorArgument(hbr))
        return gdi::Ink::Solid(
            dc.ResolveColor(g_sysColors(static_cast<int>(HandleToULong(hbr) - 1))), R2_COPYPEN);
    return std::nullopt;
}

// Cuts the rectangle shrunk by w on each side out of the full one: {0,0,10,10} with w 1 loses
// {1,1,9,9}, which leaves a ring of 36 pixels.
Region Frame(RECT rc, LONG w = 1)
{
    return Region::Combine(
        Region(rc), Region({ rc.left + w, rc.top + w, rc.right - w, rc.bottom - w }), RGN_DIFF);
}

// The 3-D colours of edges: the system's when the window manager provides them, else the
// classic ones (system colour indices of button face, highlight, light, shadow, dark shadow).
struct EdgeColor {
    int index;
    COLORREF classic;
};
constexpr EdgeColor kFace { 15, RGB(192, 192, 192) };
constexpr EdgeColor kHighlight { 20, RGB(255, 255, 255) };
constexpr EdgeColor kLight { 22, RGB(192, 192, 192) };
constexpr EdgeColor kShadow { 16, RGB(128, 128, 128) };
constexpr EdgeColor kDarkShadow { 21, RGB(0, 0, 0) };

COLORREF ColorOf(const EdgeColor& c)
{
    return g_sysColors ? g_sysColors(c.index) : c.classic;
}

} // namespace

namespace gdi {

void SetSysColorProvider(SysColorProvider provider)
{
    g_sysColors = provider;
}

} // namespace gdi

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (!dc || !lprc || !IsBrushArgument(hbr))
        return FALSE;
    gdi::DrawScope scope(*dc);
    // A null-style brush gives no ink: nothing is painted, yet the call succeeds.
    if (auto ink = BrushArgumentInk(*dc, hbr))
        dc->PaintDeviceRegion(Region(ToDeviceRect(*dc, *lprc)), *ink);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (!dc || !lprc || !IsBrushArgument(hbr))
        return FALSE;
    gdi::DrawScope scope(*dc);
    // The frame is cut after mapping, so it is one device pixel wide whatever the mapping's scale.
    if (auto ink = BrushArgumentInk(*dc, hbr))
        dc->PaintDeviceRegion(Frame(ToDeviceRect(*dc, *lprc)), *ink);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (!dc || !lprc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    // R2_NOT inverts the destination and ignores the ink's colour, so the 0 is only a filler. A
    // second call over the same rectangle restores it.
    dc->PaintDeviceRegion(Region(ToDeviceRect(*dc, *lprc)), gdi::Ink::Solid(0, R2_NOT));
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (!dc || !lprc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    // A dotted frame drawn by inverting every other pixel, so that drawing it again erases it.
    std::vector<gdi::Pixel> checker { 0xFFFFFF, 0, 0, 0xFFFFFF };
    // XOR with white inverts one diagonal of the 2 by 2 checker, and XOR with 0 leaves the other
    // alone. Anchoring the pattern to the DC's origin keeps its phase equal between calls, which
    // erasing by redrawing depends on.
    const POINT origin = dc->Origin();
    dc->PaintDeviceRegion(
        Frame(ToDeviceRect(*dc, *lprc)), gdi::Ink::Pattern(std::move(checker), 2, 2, origin, R2_XORPEN));
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

// Paints up to two borders from the outside in, shrinking a device-space copy of the rectangle
// past each, then fills what is left if BF_MIDDLE asks for it. The caller's rectangle changes only
// with BF_ADJUST.
BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !qrc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    RECT rc = ToDeviceRect(*dc, *qrc);
    // Each border is one pixel: the outer one first, then the inner one inside it.
    struct Border {
        UINT raised, sunken;
        EdgeColor raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
    };
    const Border borders[] = {
        { BDR_RAISEDOUTER, BDR_SUNKENOUTER, kLight, kDarkShadow, kShadow, kHighlight },
        { BDR_RAISEDINNER, BDR_SUNKENINNER, kHighlight, kShadow, kDarkShadow, kLight },
    };
    for (const Border& b : borders) {
        const bool raised = edge & b.raised, sunken = edge & b.sunken;
        // A border that is not requested does not shrink rc, so an inner border on its own lies on
        // the rectangle's outermost pixels.
        if (!raised && !sunken)
            continue;
        // Raised wins when both flags of one border are set.
        COLORREF topLeft = ColorOf(raised ? b.raisedTopLeft : b.sunkenTopLeft);
        COLORREF bottomRight = ColorOf(raised ? b.raisedBottomRight : b.sunkenBottomRight);
        // BF_MONO is tested first and so overrides BF_FLAT.
        if (grfFlags & BF_MONO)
            topLeft = bottomRight = ColorOf(kDarkShadow);
        else if (grfFlags & BF_FLAT)
            topLeft = bottomRight = ColorOf(kShadow);
        const auto paint = [&](RECT line, COLORREF color) {
            dc->PaintDeviceRegion(Region(line), gdi::Ink::Solid(dc->ResolveColor(color), R2_COPYPEN));
        };
        if (grfFlags & BF_BOTTOM)
            paint({ rc.left, rc.bottom - 1, rc.right, rc.bottom }, bottomRight);
        if (grfFlags & BF_RIGHT)
            paint({ rc.right - 1, rc.top, rc.right, rc.bottom }, bottomRight);
        // The top and left lines stop one pixel short, so the top-right and bottom-left corners
        // keep the colour of the right and bottom lines.
        if (grfFlags & BF_TOP)
            paint({ rc.left, rc.top, rc.right - 1, rc.top + 1 }, topLeft);
        if (grfFlags & BF_LEFT)
            paint({ rc.left, rc.top, rc.left + 1, rc.bottom - 1 }, topLeft);
        // Only the sides named in the flags move inward. With all four, {0,0,10,10} becomes
        // {1,1,9,9} after the outer border and {2,2,8,8} after the inner one.
        rc.left += (grfFlags & BF_LEFT) ? 1 : 0;
        rc.top += (grfFlags & BF_TOP) ? 1 : 0;
        rc.right -= (grfFlags & BF_RIGHT) ? 1 : 0;
        rc.bottom -= (grfFlags & BF_BOTTOM) ? 1 : 0;
    }
    if (grfFlags & BF_MIDDLE)
        dc->PaintDeviceRegion(Region(rc), gdi::Ink::Solid(dc->ResolveColor(ColorOf(kFace)), R2_COPYPEN));
    if (grfFlags & BF_ADJUST) {
        // The remaining rectangle is in device pixels, so it goes back through the mapping before
        // the caller gets it.
        const POINT a = dc->Map().ToLogical({ rc.left, rc.top });
        const POINT b = dc->Map().ToLogical({ rc.right, rc.bottom });
        *qrc = { a.x, a.y, b.x, b.y };
    }
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return CLR_INVALID;
    gdi::DrawScope scope(*dc);
    const POINT p = dc->Map().ToDevice({ x, y });
    const POINT s { p.x + dc->Origin().x, p.y + dc->Origin().y };
    gdi::Surface* target = dc->Target();
    // The write below indexes the row directly, so a point outside the clip has to leave here.
    if (!target || !dc->SurfaceClip().Contains(s.x, s.y))
        return CLR_INVALID;
    const gdi::Pixel pixel = dc->ResolveColor(color);
    target->Row(s.y)[s.x] = pixel;
    // Returns the colour as stored, which may differ from the requested one once it is resolved
    // for the surface.
    return gdi::ColorRefFromPixel(pixel);
} catch (const std::bad_alloc&) {
    return CLR_INVALID;
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return CLR_INVALID;
    gdi::DrawScope scope(*dc);
    const POINT p = dc->Map().ToDevice({ x, y });
    const POINT s { p.x + dc->Origin().x, p.y + dc->Origin().y };
    gdi::Surface* target = dc->Target();
    if (!target || !dc->SurfaceClip().Contains(s.x, s.y))
        return CLR_INVALID;
    return gdi::ColorRefFromPixel(target->At(s.x, s.y));
} catch (const std::bad_alloc&) {
    return CLR_INVALID;
}

BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color)
{
    // Here the colour names the border: the fill spreads over every other colour until it meets
    // this one.
    return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}

// Collects the whole area first and paints it afterwards, so the new colour cannot disturb the
// comparisons that decide where the fill goes.
BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
try {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE))
        return FALSE;
    gdi::DrawScope scope(*dc);
    gdi::Surface* target = dc->Target();
    const POINT p = dc->Map().ToDevice({ x, y });
    const POINT start { p.x + dc->Origin().x, p.y + dc->Origin().y };
    const Region& clip = dc->SurfaceClip();
    if (!target || !clip.Contains(start.x, start.y))
        return FALSE;
    const gdi::Pixel key = dc->ResolveColor(color);
    // Inside the fill: not the border colour, or the surface colour, and not yet visited.
    const auto fillable = [&](LONG px, LONG py) {
        const bool match = target->At(px, py) == key;
        return type == FLOODFILLBORDER ? !match : match;
    };
    // A start pixel that does not qualify is a failure, not an empty fill.
    if (!fillable(start.x, start.y))
        return FALSE;
    const RECT bounds = gdi::Intersect(clip.Bounds(), target->Bounds());
    const LONG width = bounds.right - bounds.left;
    std::vector<uint8_t> seen(static_cast<size_t>(width) * (bounds.bottom - bounds.top), 0);
    const auto visited = [&](LONG px, LONG py) -> uint8_t& {
        return seen[static_cast<size_t>(py - bounds.top) * width + (px - bounds.left)];
    };
    // The bounds test must come first, because visited indexes the flag array without a check of
    // its own.
    const auto ok = [&](LONG px, LONG py) {
        return gdi::Contains(bounds, POINT { px, py }) && !visited(px, py) && clip.Contains(px, py)
            && fillable(px, py);
    };
    // Span fill: take the whole run around a seed, then seed the rows above and below.
    std::vector<POINT> pixels;
    std::vector<POINT> stack { start };
    while (!stack.empty()) {
        const POINT seed = stack.back();
        stack.pop_back();
        // Neighbouring runs can push the same pixel more than once; seeds already visited are
        // dropped here, which is also what makes the loop end.
        if (!ok(seed.x, seed.y))
            continue;
        LONG left = seed.x, right = seed.x;
        while (ok(left - 1, seed.y))
            --left;
        while (ok(right + 1, seed.y))
            ++right;
        for (LONG px = left; px <= right; ++px) {
            visited(px, seed.y) = 1;
            pixels.push_back({ px, seed.y });
            stack.push_back({ px, seed.y - 1 });
            stack.push_back({ px, seed.y + 1 });
        }
    }
    Region area = gdi::PixelRegion(std::move(pixels));
    // The pixels were gathered in surface coordinates, while PaintDeviceRegion takes device
    // coordinates, so the origin is taken off again.
    area.Offset(-dc->Origin().x, -dc->Origin().y);
    if (auto ink = gdi::MakeBrushInk(*dc, dc->SelectedBrush(), R2_COPYPEN))
        dc->PaintDeviceRegion(std::move(area), *ink);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}
