// Pen creation and the LOGPEN record.
#include "Pen.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/GdiObjects.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
        record.elpNumEntries = static_cast<DWORD>(m_userStyle.size());
        const int fixed = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry));
        const int size = fixed + static_cast<int>(m_userStyle.size() * sizeof(DWORD));
        if (!buffer)
            return size;
        const int n = CopyObjectRecord(record, cb, buffer, fixed);
        const int entries = std::clamp(cb - fixed, 0, size - fixed);
        if (entries > 0)
            std::memcpy(static_cast<BYTE*>(buffer) + fixed, m_userStyle.data(), static_cast<size_t>(entries));
        return n + entries;
    }
    return CopyObjectRecord(LOGPEN { m_style, { m_width, 0 }, m_color }, cb, buffer);
}

} // namespace gdi

namespace {

// The most lengths a user style takes.
constexpr DWORD kMaxUserStyleEntries = 16;

HPEN MakePen(UINT style, LONG width, COLORREF color, bool extended, std::vector<DWORD> userStyle = {})
{
    const UINT lineStyle = style & PS_STYLE_MASK;
    if (lineStyle > PS_ALTERNATE)
        return nullptr;
    // Styles other than solid and inside-frame need a cosmetic width; wider ones draw solid,
    // except a user style, which a geometric pen draws at its width.
    width = std::max<LONG>(width, 0);
    return static_cast<HPEN>(
        gdi::RegisterObject(std::make_unique<gdi::Pen>(style, width, color, extended, std::move(userStyle))));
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
        // Solid-colour pens only: brush-patterned pens are not drawn by this layer. A user style
        // takes 1 to 16 lengths, not all zero; the other styles none.
        if (!plbrush || plbrush->lbStyle != BS_SOLID || cWidth > 0x7FFFFFFF)
            return nullptr;
        if ((iPenStyle & PS_TYPE_MASK) == PS_COSMETIC && cWidth != 1)
            return nullptr;
        std::vector<DWORD> userStyle;
        if ((iPenStyle & PS_STYLE_MASK) == PS_USERSTYLE) {
            if (cStyle == 0 || cStyle > kMaxUserStyleEntries || !pstyle)
                return nullptr;
            userStyle.assign(pstyle, pstyle + cStyle);
            uint64_t period = 0;
            for (DWORD length : userStyle)
                period += length;
            if (period == 0)
                return nullptr;
        } else if (cStyle != 0 || pstyle) {
            return nullptr;
        }
        return MakePen(iPenStyle, static_cast<LONG>(cWidth), plbrush->lbColor, true, std::move(userStyle));
    });
}
