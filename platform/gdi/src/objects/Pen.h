// Pen objects: style, width in logical units, colour, and a user style's dash lengths.
#pragma once

#include "ObjectBase.h"

#include <vector>

namespace gdi {

class Pen : public ObjectBase {
public:
    Pen(UINT style, LONG width, COLORREF color, bool extended, std::vector<DWORD> userStyle = {})
        : ObjectBase(extended ? kernel::HandleKind::ExtPen : kernel::HandleKind::Pen)
        , m_style(style)
        , m_width(width)
        , m_color(color)
        , m_userStyle(std::move(userStyle))
    {
    }

    UINT LineStyle() const { return m_style & PS_STYLE_MASK; }
    UINT FullStyle() const { return m_style; }
    LONG Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    bool IsNull() const { return LineStyle() == PS_NULL; }
    bool IsGeometric() const { return (m_style & PS_TYPE_MASK) == PS_GEOMETRIC; }
    // A PS_USERSTYLE pen's lengths, dash and gap in turn: in logical units for a geometric pen,
    // in pixels for a cosmetic one. Empty for the other styles.
    const std::vector<DWORD>& UserStyle() const { return m_userStyle; }

    int GetObjectData(int cb, void* buffer) const override;

private:
    UINT m_style;
    LONG m_width;
    COLORREF m_color;
    std::vector<DWORD> m_userStyle;
};

} // namespace gdi
