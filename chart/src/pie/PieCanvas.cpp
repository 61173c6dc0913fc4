// Pie units to frame units to the target context, and the shades and brushes of sectors.
#include "PieCanvas.h"

#include "PieInternals.h"

#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>

namespace jvchart {
namespace {

// Converts pie coordinates in two steps, from pie units around a window's centre to frame units
// and from there to the target rectangle, and hands the resulting points to GDI. SetPieWindow must
// run before the pie conversions, which use the centre and spans it stores. Both steps share one
// 64-bit helper that truncates toward zero, gives 0 for a zero divisor and clamps to half the int
// range. The colour functions derive shades and brushes from a sector's colour alone.
int ScaleLength(int value, long long numerator, long long denominator)
{
    if (denominator == 0)
        return 0;
    const long long scaled = value * numerator / denominator;
    return static_cast<int>(std::clamp<long long>(scaled, INT32_MIN / 2, INT32_MAX / 2));
}

} // namespace

PieCanvas::PieCanvas(HDC hdc, bool metafile, RECT frame, RECT target)
    : m_hdc(hdc)
    , m_metafile(metafile)
    , m_frame(frame)
    , m_target(target)
{
    if (!metafile) {
        // A reported 0 is raised to 1 because SetPieWindow divides by these values.
        m_aspectX = std::max(1, GetDeviceCaps(hdc, ASPECTX));
        m_aspectY = std::max(1, GetDeviceCaps(hdc, ASPECTY));
    }
}

POINT PieCanvas::Out(POINT frame) const
{
    const long long fw = gdi::Width(m_frame);
    const long long fh = gdi::Height(m_frame);
    return { m_target.left + ScaleLength(frame.x - m_frame.left, gdi::Width(m_target), fw),
        m_target.top + ScaleLength(frame.y - m_frame.top, gdi::Height(m_target), fh) };
}

void PieCanvas::SetPieWindow(const RECT& window)
{
    m_centre = { window.left + gdi::Width(window) / 2, window.top + gdi::Height(window) / 2 };
    // As the isotropic mode adjusts its extents: the axis of the larger physical size shrinks.
    const long long cx = std::max(1L, std::labs(gdi::Width(window)));
    const long long cy = std::max(1L, std::labs(gdi::Height(window)));
    // The other span is rounded to the nearest unit. With square pixels a 200 by 100 window takes
    // the second branch: spanY is 100 and spanX is (100 * 2 + 1) / 2 = 100, so circles stay round.
    if (cx * m_aspectX <= cy * m_aspectY) {
        m_spanX = static_cast<int>(cx);
        m_spanY = std::max(1, static_cast<int>((cx * m_aspectX * 2 + m_aspectY) / (2 * m_aspectY)));
    } else {
        m_spanY = static_cast<int>(cy);
        m_spanX = std::max(1, static_cast<int>((cy * m_aspectY * 2 + m_aspectX) / (2 * m_aspectX)));
    }
}

POINT PieCanvas::PieToFrame(POINT pie) const
{
    // Pie y grows upward and frame y downward, hence the subtraction.
    return { m_centre.x + ScaleLength(pie.x, m_spanX, kPieUnits),
        m_centre.y - ScaleLength(pie.y, m_spanY, kPieUnits) };
}

int PieCanvas::FrameToPie(int frameLength) const
{
    return ScaleLength(frameLength, kPieUnits, m_spanX);
}

void PieCanvas::Polygon(const std::vector<POINT>& piePoints) const
{
    std::vector<POINT> out;
    out.reserve(piePoints.size());
    for (const POINT& pt : piePoints)
        out.push_back(PieOut(pt));
    ::Polygon(m_hdc, out.data(), static_cast<int>(out.size()));
}

void PieCanvas::Polyline(const std::vector<POINT>& piePoints) const
{
    std::vector<POINT> out;
    out.reserve(piePoints.size());
    for (const POINT& pt : piePoints)
        out.push_back(PieOut(pt));
    ::Polyline(m_hdc, out.data(), static_cast<int>(out.size()));
}

RECT Normalised(POINT a, POINT b)
{
    return { std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y) };
}

bool IsDarkColor(COLORREF color)
{
    // The weights add up to 8, so the sum reaches 2040 and 1020 is its midpoint. Pure red gives
    // 510 and is dark; pure green gives 1275 and is light.
    return GetBValue(color) + 5 * GetGValue(color) + 2 * GetRValue(color) < 1020;
}

COLORREF ShadeColor(int shade, COLORREF color)
{
    int parts[3] = { GetRValue(color), GetGValue(color), GetBValue(color) };
    if (shade == 2) {
        // 128 becomes 96 and 255 becomes 159.
        for (int& x : parts)
            if (x != 0)
                x = x <= 128 ? x - (x + 1) / 4 : x - 3 * (x + 1) / 8;
    } else if (shade == 1) {
        if (IsDarkColor(color)) {
            // The floor of 64 lets black lighten too, to 32 per channel. Pure red becomes (255,
            // 128, 128).
            const int m = std::max({ parts[0], parts[1], parts[2], 64 });
            for (int& x : parts)
                if (x <= 128)
                    x = std::min(x + (m + 1) / 2, 255);
        } else {
            for (int& x : parts)
                if (x >= 128)
                    x = (x + 1) / 2;
        }
    }
    return RGB(parts[0], parts[1], parts[2]);
}

// The brush is a new GDI object that the caller must delete.
HBRUSH CreatePieBrush(COLORREF color, int shade, bool hatch, COLORREF* background)
{
    *background = 0xFFFFFF;
    if (!hatch)
        return CreateSolidBrush(ShadeColor(shade, color));
    // Only the lowest bit of each channel counts: 255 sets it, 0 and 128 do not. Pure red gives 1,
    // the diagonal cross.
    const int c = (GetRValue(color) & 1) + 2 * (GetGValue(color) & 1) + 4 * (GetBValue(color) & 1);
    constexpr COLORREF kBlack = 0x000000;
    constexpr COLORREF kWhite = 0xFFFFFF;
    // Must come before the table lookup, which has no entry for 7.
    if (c == 0 || c == 7) {
        const bool white = shade == 1 ? c == 0 : c == 7;
        return CreateSolidBrush(white ? kWhite : kBlack);
    }
    static constexpr int kStyles[7]
        = { 0, HS_DIAGCROSS, HS_HORIZONTAL, HS_FDIAGONAL, HS_CROSS, HS_VERTICAL, HS_BDIAGONAL };
    // Black lines on white for a dark colour's cut faces and a light colour's other faces.
    const bool blackLines = (shade == 1) == IsDarkColor(color);
    *background = blackLines ? kWhite : kBlack;
    return CreateHatchBrush(kStyles[c], blackLines ? kBlack : kWhite);
}

} // namespace jvchart
