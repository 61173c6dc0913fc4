// Brush objects: solid, hatched, pattern (from a bitmap or a DIB) and null.
#pragma once

#include "ObjectBase.h"

#include <platform/GdiSurface.h>

#include <vector>

namespace gdi {

class Brush : public ObjectBase {
public:
    Brush(UINT style, COLORREF color, int hatch)
        : ObjectBase(kernel::HandleKind::Brush)
        , m_style(style)
        , m_color(color)
        , m_hatch(hatch)
    {
    }
    // A pattern brush keeps its own copy of the pattern. A monochrome pattern takes the DC's
    // text colour for 0 bits and background colour for 1 bits when it paints.
    Brush(UINT style, std::vector<Pixel> pattern, LONG width, LONG height, bool monochrome)
        : ObjectBase(kernel::HandleKind::Brush)
        , m_style(style)
        , m_color(0)
        , m_hatch(0)
        , m_pattern(std::move(pattern))
        , m_width(width)
        , m_height(height)
        , m_monochrome(monochrome)
    {
    }

    UINT Style() const { return m_style; }
    COLORREF Color() const { return m_color; }
    int Hatch() const { return m_hatch; }
    bool IsNull() const { return m_style == BS_NULL; }
    const std::vector<Pixel>& Pattern() const { return m_pattern; }
    LONG PatternWidth() const { return m_width; }
    LONG PatternHeight() const { return m_height; }
    bool IsMonochromePattern() const { return m_monochrome; }

    int GetObjectData(int cb, void* buffer) const override;

private:
    UINT m_style;
    COLORREF m_color;
    int m_hatch;
    std::vector<Pixel> m_pattern;
    LONG m_width = 0;
    LONG m_height = 0;
    bool m_monochrome = false;
};

// The 8×8 hatch of an HS_* style: true where the hatch line is.
bool HatchBit(int hatch, LONG x, LONG y);

} // namespace gdi
