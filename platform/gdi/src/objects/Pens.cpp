// Pen creation and the LOGPEN record.
#include "Pen.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/GdiObjects.h>

#include <algorithm>

namespace gdi {

int Pen::GetObjectData(int cb, void* buffer) const
{
    // Pens made by ExtCreatePen report an EXTLOGPEN, the others a LOGPEN.
    if (Kind() == kernel::HandleKind::ExtPen) {
        EXTLOGPEN record {};
        record.elpPenStyle = m_style;
        record.elpWidth = static_cast<DWORD>(m_width);
        record.elpBrushStyle = BS_SOLID;
        record.elpColor = m_color;
        return CopyObjectRecord(record, cb, buffer, static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry)));
    }
    return CopyObjectRecord(LOGPEN { m_style, { m_width, 0 }, m_color }, cb, buffer);
}

} // namespace gdi

namespace {

HPEN MakePen(UINT style, LONG width, COLORREF color, bool extended)
{
    const UINT lineStyle = style & PS_STYLE_MASK;
    if (lineStyle > PS_ALTERNATE)
        return nullptr;
    // Styles other than solid and inside-frame need a cosmetic width; wider ones draw solid.
    width = std::max<LONG>(width, 0);
    return static_cast<HPEN>(gdi::RegisterObject(std::make_unique<gdi::Pen>(style, width, color, extended)));
}

} // namespace

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color)
{
    return kernel::ExportBoundary(static_cast<HPEN>(nullptr), [&]() -> HPEN {
        if (iStyle < 0)
            return nullptr;
        return MakePen(static_cast<UINT>(iStyle), cWidth, color, false);
    });
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen)
{
    return kernel::ExportBoundary(static_cast<HPEN>(nullptr), [&]() -> HPEN {
        return plpen ? MakePen(plpen->lopnStyle, plpen->lopnWidth.x, plpen->lopnColor, false) : nullptr;
    });
}

HPEN WINAPI ExtCreatePen(
    DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle)
{
    return kernel::ExportBoundary(static_cast<HPEN>(nullptr), [&]() -> HPEN {
        // Solid-colour pens only: user styles and brush-patterned pens are not drawn by this layer.
        if (!plbrush || plbrush->lbStyle != BS_SOLID || (iPenStyle & PS_STYLE_MASK) == PS_USERSTYLE
            || cStyle != 0 || pstyle || cWidth > 0x7FFFFFFF)
            return nullptr;
        if ((iPenStyle & PS_TYPE_MASK) == PS_COSMETIC && cWidth != 1)
            return nullptr;
        return MakePen(iPenStyle, static_cast<LONG>(cWidth), plbrush->lbColor, true);
    });
}
