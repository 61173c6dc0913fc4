#include "EmfPlacement.h"

#include "DeviceContext.h"
#include "EmfPlayer.h"
#include "WorldTransforms.h"

#include <algorithm>

namespace gdi::emf {

std::optional<Placement> Placement::Begin(HDC hdc, const ENHMETAHEADER& header, const RECT& rect)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || dc->State().graphicsMode != GM_ADVANCED)
        return std::nullopt;
    Placement p;
    // The frame in the reference device's pixels onto the rectangle; sizes are taken wide and an
    // empty one counts as one unit, so that the transform stays invertible.
    const RECT frame = FrameInPixels(header);
    auto size = [](LONG from, LONG to) {
        const double d = static_cast<double>(to) - from;
        return d == 0 ? 1.0 : d;
    };
    const double sx = size(rect.left, rect.right) / size(frame.left, frame.right);
    const double sy = size(rect.top, rect.bottom) / size(frame.top, frame.bottom);
    const WorldTransform placement { sx, 0, 0, sy, rect.left - frame.left * sx, rect.top - frame.top * sy };
    p.m_outer = WorldTransform::Compose(placement, dc->Map().world);
    const bool sized = header.szlDevice.cx > 0 && header.szlDevice.cy > 0 && header.szlMillimeters.cx > 0
        && header.szlMillimeters.cy > 0;
    p.m_reference = sized ? DeviceMetrics { header.szlDevice.cx, header.szlDevice.cy,
        header.szlMillimeters.cx, header.szlMillimeters.cy }
                          : dc->GetDevice().Metrics();
    p.Apply(hdc);
    return p;
}

void Placement::Apply(HDC hdc) const
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (dc)
        SetWorld(*dc,
            WorldTransform::Compose(WorldTransform::Compose(m_page.world, m_page.PageTransform()), m_outer));
}

// As SetWindowExtEx and SetViewportExtEx take extents: only in the scalable modes, never zero.
void Placement::SetExtent(SIZE Mapping::*which, int32_t x, int32_t y)
{
    if ((m_page.mode != MM_ISOTROPIC && m_page.mode != MM_ANISOTROPIC) || x == 0 || y == 0)
        return;
    m_page.*which = { x, y };
    if (m_page.mode == MM_ISOTROPIC)
        AdjustIsotropic(m_page, m_reference);
}

std::optional<bool> Placement::Play(HDC hdc, Fields& f, uint32_t type)
{
    std::optional<std::array<int32_t, 4>> v;
    uint32_t value = 0;
    XFORM xform {};
    switch (type) {
    case EMR_SETMAPMODE:
        if (!f.Unsigned(value))
            return CutShort();
        if (value >= MM_TEXT && value <= MM_ANISOTROPIC)
            ApplyMapMode(m_page, static_cast<int>(value), m_reference);
        break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTORGEX: {
        const auto xy = f.Ints<2>();
        if (!xy)
            return CutShort();
        const auto [x, y] = *xy;
        if (type == EMR_SETWINDOWEXTEX)
            SetExtent(&Mapping::windowExt, x, y);
        else if (type == EMR_SETVIEWPORTEXTEX)
            SetExtent(&Mapping::viewportExt, x, y);
        else
            (type == EMR_SETWINDOWORGEX ? m_page.windowOrg : m_page.viewportOrg) = { x, y };
        break;
    }
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SCALEVIEWPORTEXTEX: {
        if (!(v = f.Ints<4>()))
            return CutShort();
        const auto [xn, xd, yn, yd] = *v;
        if (xd == 0 || yd == 0)
            return true;
        SIZE Mapping::*which = type == EMR_SCALEWINDOWEXTEX ? &Mapping::windowExt : &Mapping::viewportExt;
        const SIZE current = m_page.*which;
        SetExtent(which, static_cast<int32_t>(int64_t(current.cx) * xn / xd),
            static_cast<int32_t>(int64_t(current.cy) * yn / yd));
        break;
    }
    case EMR_SETWORLDTRANSFORM:
        if (!f.Xform(xform))
            return CutShort();
        // Set as the identity then multiplied, which checks it as a DC would.
        if (auto world = ModifiedWorld(WorldTransform(), &xform, MWT_LEFTMULTIPLY))
            m_page.world = *world;
        break;
    case EMR_MODIFYWORLDTRANSFORM:
        if (!f.Xform(xform) || !f.Unsigned(value))
            return CutShort();
        if (auto world = ModifiedWorld(m_page.world, &xform, value))
            m_page.world = *world;
        break;
    case EMR_SAVEDC:
        if (SaveDC(hdc) > 0) {
            if (const DeviceContext* dc = DeviceContext::FromHandle(hdc))
                m_saved.push_back({ m_page, dc->SavedDepth() });
        }
        return true;
    case EMR_RESTOREDC: {
        const auto level = f.Ints<1>();
        if (!level)
            return CutShort();
        const DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !RestoreForRecord(hdc, (*level)[0]))
            return true;
        // The state saved at the level above the one restored comes back with it.
        while (!m_saved.empty() && m_saved.back().depth > dc->SavedDepth()) {
            m_page = m_saved.back().page;
            m_saved.pop_back();
        }
        return true; // the target's own world transform came back with its state
    }
    default:
        return std::nullopt;
    }
    Apply(hdc);
    return true;
}

} // namespace gdi::emf
