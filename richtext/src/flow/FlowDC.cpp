// Taking and giving back the DC a FlowDC holds.
#include "FlowDC.h"

#include <jvword32/DWord.h>

#include <windows.h>

#include <utility>

namespace richtext {

FlowDC::FlowDC(DWord* flow, HDC dc)
    : m_flow(flow)
    , m_dc(dc)
{
    if (!m_dc && flow && (m_dc = flow->GetWordDC()))
        m_owner = Owner::Flow;
}

FlowDC::FlowDC(DCLender& lender)
    : m_lender(&lender)
    , m_dc(lender.Lend())
{
    if (m_dc)
        m_owner = Owner::Lender;
}

FlowDC::FlowDC(HWND window)
    : m_window(window)
    , m_dc(::GetDC(window))
{
    if (m_dc)
        m_owner = Owner::Window;
}

FlowDC::~FlowDC()
{
    Release();
}

void FlowDC::Use(HDC dc)
{
    if (dc == m_dc)
        return;
    Release();
    m_dc = dc;
}

void FlowDC::Release()
{
    // A flow gives its DC back through the view current when the scope ends, as the pairs
    // written out by hand did.
    switch (std::exchange(m_owner, Owner::None)) {
    case Owner::Flow:
        m_flow->ReleaseWordDC(m_dc);
        break;
    case Owner::Lender:
        m_lender->TakeBack(m_dc);
        break;
    case Owner::Window:
        ::ReleaseDC(m_window, m_dc);
        break;
    case Owner::None:
        break;
    }
    m_dc = nullptr;
}

} // namespace richtext
