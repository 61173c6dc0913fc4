// The site a hosted control lives in: it owns the control and hands its events to the event
// sink map of the host window's parent.
#pragma once

#include <classlib/ControlHost.h>

class COleControlSite final : public IControlEvents {
public:
    COleControlSite(std::unique_ptr<IHostedControl> control, HWND hWndParent, UINT nID)
        : m_control(std::move(control))
        , m_hWndParent(hWndParent)
        , m_nID(nID)
    {
        m_control->SetEventSink(this);
    }
    ~COleControlSite() { m_control->SetEventSink(nullptr); }
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    IHostedControl& Control() { return *m_control; }

    void FireEvent(DISPID dispid, VARIANT* args, UINT argCount) override
    {
        if (CWnd* pParent = CWnd::FromHandlePermanent(m_hWndParent))
            pParent->OnEvent(m_nID, dispid, args, argCount);
    }

private:
    std::unique_ptr<IHostedControl> m_control;
    HWND m_hWndParent;
    UINT m_nID;
};
