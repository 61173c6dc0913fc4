// Pen objects: style, width in logical units, colour.
#pragma once

#include "ObjectBase.h"

namespace gdi {

class Pen : public ObjectBase {
public:
    Pen(UINT style, LONG width, COLORREF color, bool extended)
        : ObjectBase(extended ? kernel::HandleKind::ExtPen : kernel::HandleKind::Pen)
        , m_style(style)
        , m_width(width)
        , m_color(color)
    {
    }

    UINT LineStyle() const { return m_style & PS_STYLE_MASK; }
    UINT FullStyle() const { return m_style; }
    LONG Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    bool IsNull() const { return LineStyle() == PS_NULL; }

    int GetObjectData(int cb, void* buffer) const override;

private:
    UINT m_style;
    LONG m_width;
    COLORREF m_color;
};

} // namespace gdi
