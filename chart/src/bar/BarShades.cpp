// The colours of a bar chart's faces.
#include "BarShades.h"

#include <windows.h>

namespace jvchart {

// Derives face colours by scaling each colour channel, and supplies the pens and brushes that
// paint them. Shade 3 rounds to 43 % off, so a channel of 200 becomes 114. FaceBrush holds one
// brush at a time in the drawing's device context and puts the caller's brush back at the end, so
// it must not outlive its frame.
COLORREF B_GetBarColor(const BarFrame& frame, int series, int shade)
{
    const int percent = 100 - MulDiv(shade, 100, 7);
    const COLORREF color = frame.SeriesColor(series);
    return RGB(MulDiv(GetRValue(color), percent, 100), MulDiv(GetGValue(color), percent, 100),
        MulDiv(GetBValue(color), percent, 100));
}

COLORREF GetSurfaceColor(int face)
{
    constexpr int kPercent[] = { 100, 85, 70, 40, 55 };
    const int percent = face >= 0 && face < 5 ? kPercent[face] : 20;
    return RGB(MulDiv(248, percent, 100), MulDiv(248, percent, 100), MulDiv(232, percent, 100));
}

gdi::GdiObject<HPEN> GridPen(int style)
{
    constexpr int kPenStyles[] = { PS_NULL, PS_DOT, PS_DASH, PS_SOLID };
    return gdi::GdiObject<HPEN>(CreatePen(kPenStyles[GridStyleCode(style)], 0, RGB(0, 0, 0)));
}

void AlignBrush(HDC hdc, HBRUSH brush)
{
    UnrealizeObject(brush);
    POINT origin { 0, 0 };
    LPtoDP(hdc, &origin, 1);
    SetBrushOrgEx(hdc, origin.x, origin.y, nullptr);
}

FaceBrush::FaceBrush(const BarFrame& frame)
    : m_frame(frame)
{
}

FaceBrush::~FaceBrush()
{
    // Runs before m_brush is destroyed, so the brush is out of the device context when it is
    // deleted.
    if (m_previous)
        SelectObject(m_frame.Dc(), m_previous);
}

void FaceBrush::Use(COLORREF color)
{
    gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    // A brush origin applies to the next brush selected, so this must come before SelectObject.
    if (!m_frame.Metafile())
        AlignBrush(m_frame.Dc(), brush.Get());
    HGDIOBJ replaced = SelectObject(m_frame.Dc(), brush.Get());
    // Only the first replaced brush is the caller's; later ones are this object's own or the stock
    // brush.
    if (!m_previous)
        m_previous = replaced;
    m_brush = std::move(brush);
}

void FaceBrush::UseHollow()
{
    HGDIOBJ replaced = SelectObject(m_frame.Dc(), GetStockObject(HOLLOW_BRUSH));
    if (!m_previous)
        m_previous = replaced;
    m_brush.Reset();
}

} // namespace jvchart
