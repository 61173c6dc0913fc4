// Outlines drawn with a pen: cosmetic lines pixel by pixel with their dash styles, wide lines as
// the union of segment bands and round joins. Results are regions, so that a figure's outline
// paints every pixel once whatever the ROP2.
#pragma once

#include <platform/GdiRegion.h>

#include <optional>
#include <span>
#include <vector>

namespace gdi {

class Painter;
struct Mapping;
class Pen;

struct StrokeRegions {
    Region on; // pen colour
    Region off; // dash gaps: background colour in OPAQUE mode
};

// The pen's width in device pixels (at least 1).
LONG PenDeviceWidth(const Mapping& map, const Pen& pen);
LONG PenDeviceWidth(const Painter& dc, const Pen& pen);

// A user style's lengths in device pixels (dash, gap, ...): a geometric pen's scale as its width
// does (`width` device pixels for its logical width), a cosmetic pen's are pixels. A style of odd
// length is given twice over, so that dash and gap alternate across its end.
std::vector<double> UserDashes(const Pen& pen, LONG width);

// The cap on the ends of a pen's lines and dashes (PS_ENDCAP_*): a cosmetic pen's are flat.
UINT EndCap(const Pen& pen);
// The shortest dash a pen draws, in device pixels: between a geometric pen's flat ends a dash
// under half a pixel long covers no pixel (Inkscape writes a dash of no length as one unit), where
// round and square ends make any dash a dot (0); a cosmetic pen's dashes are a pixel at least (0).
double ShortestDash(const Pen& pen);

// The dashes along a device-coordinate path of `dashes` lengths (dash, gap, dash, ...), as
// polylines that turn the path's corners, within `window`; the pattern keeps its phase through
// what lies outside; the path starts `phase` pixels into the pattern. Dashes shorter than
// `shortest` are left out; the others a quarter pixel long at least. None when they would be more
// than 65,536 pieces.
std::optional<std::vector<std::vector<POINT>>> DashRuns(std::span<const POINT> path,
    std::span<const double> dashes, const RECT& window, double phase, double shortest);

// Strokes a device-coordinate polyline. An open cosmetic polyline leaves out its last point, as
// LineTo does; a closed one returns to its start. Only pixels near `window` are produced.
StrokeRegions StrokePolyline(
    std::span<const POINT> points, bool closed, const Pen& pen, LONG width, const RECT& window);

// Paints a one-pixel solid pen's segment (an open two-point polyline) straight to the target
// when the clip is a rectangle, as StrokePolyline and PaintStroke would; false when they must.
bool PaintThinSegment(const Painter& dc, POINT a, POINT b, const RECT& window);

// Whether the DC's pen strokes straight onto the target: a solid pen, or a wide one of a user
// style, painting over what is there (R2_COPYPEN) through a rectangular clip.
bool PaintsStrokeDirectly(const Painter& dc);
// Paints what StrokePolyline and PaintStroke would, without building the regions, when
// PaintsStrokeDirectly; false otherwise.
bool PaintSolidStroke(
    const Painter& dc, std::span<const POINT> points, bool closed, LONG width, const RECT& window);

// Paints stroke regions with the DC's pen, ROP2 and background mode.
void PaintStroke(const Painter& dc, const StrokeRegions& stroke);

// Pixels of a Bresenham line from a to b, both ends included.
void LinePixels(POINT a, POINT b, std::vector<POINT>& out);
// A region from single pixels in any order.
Region PixelRegion(std::vector<POINT> pixels);

} // namespace gdi
