// The view's device contexts and its coordinate conversions.
#include <jvword32/DProcessor.h>

#include "ViewDC.h"

#include <jvword32/DWord.h>

#include <windows.h>

HDC DProcessor::GetDC()
{
    if (m_hTargetDC)
        return m_hTargetDC;
    if (!m_hWindowDC)
        SetDC();
    // Without the focus the DC is taken for the call: a call nested in another that holds it
    // must not release it under the outer one.
    if (m_hWindowDC && !m_bFocusGained)
        ++m_nWindowDCUsers;
    return m_hWindowDC;
}

HDC DProcessor::SetDC()
{
    ResetDCA();
    if (m_hWnd)
        m_hWindowDC = ::GetDC(m_hWnd);
    return m_hWindowDC;
}

int DProcessor::ResetDCA()
{
    if (m_hWindowDC && m_hWnd && ::ReleaseDC(m_hWnd, m_hWindowDC))
        m_hWindowDC = nullptr;
    m_nWindowDCUsers = 0;
    return 1;
}

int DProcessor::ReleaseDC(HDC)
{
    // The window's DC stays held while the view has the focus, so the caret and the selection
    // do not take one per drawing.
    if (m_hTargetDC || !m_hWindowDC || m_bFocusGained)
        return 1;
    if (m_nWindowDCUsers > 1) {
        --m_nWindowDCUsers;
        return 1;
    }
    return ResetDCA();
}

int DProcessor::ToLP(POINT* points, int count)
{
    const richtext::ViewDC held(*this);
    const HDC dc = held.Get();
    if (!dc)
        return 0;
    return DPtoLP(dc, points, count);
}

int DProcessor::ToDP(POINT* points, int count)
{
    const richtext::ViewDC held(*this);
    const HDC dc = held.Get();
    if (!dc)
        return 0;
    return LPtoDP(dc, points, count);
}

int DProcessor::FPtoLP(int points)
{
    const richtext::ViewDC held(*this);
    const HDC dc = held.Get();
    if (!dc)
        return 0;
    POINT span[2] = { { 0, 0 }, { 0, MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72) } };
    DPtoLP(dc, span, 2);
    return span[1].y - span[0].y;
}

int DProcessor::LPtoFP(int units)
{
    const richtext::ViewDC held(*this);
    const HDC dc = held.Get();
    if (!dc)
        return 0;
    POINT span[2] = { { 0, 0 }, { 0, units } };
    LPtoDP(dc, span, 2);
    const int perInch = GetDeviceCaps(dc, LOGPIXELSY);
    return MulDiv(span[1].y - span[0].y, 72, perInch);
}

namespace {

// The DC's mapping turns the axis around when its window and viewport extents differ in sign.
bool MappingReverses(HDC dc, LONG SIZE::*axis)
{
    SIZE window {};
    SIZE viewport {};
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    return viewport.*axis != 0 && (window.*axis < 0) != (viewport.*axis < 0);
}

} // namespace

int DProcessor::IsXReversed(DWord* flow)
{
    const richtext::ViewDC held(*this);
    const HDC dc = held.Get();
    if (!dc)
        return 0;
    const RECT wrap = GetWrapRect(flow);
    return (wrap.right < wrap.left) != MappingReverses(dc, &SIZE::cx);
}

int DProcessor::IsYReversed(DWord* flow)
{
    const richtext::ViewDC held(*this);
    const HDC dc = held.Get();
    if (!dc)
        return 0;
    const RECT wrap = GetWrapRect(flow);
    return (wrap.bottom < wrap.top) != MappingReverses(dc, &SIZE::cy);
}

int DProcessor::IsTextOutMode(DWord* flow)
{
    const richtext::ViewDC held(*this);
    const HDC dc = held.Get();
    if (!dc)
        return 1;
    return flow->GetDeviceTechnology(dc) != DT_METAFILE && !IsXReversed(flow) && !IsYReversed(flow);
}
