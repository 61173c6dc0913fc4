// The site a hosted control lives in: it holds the control's interfaces and hands its events to
// the event sink map of the host window's parent.
#pragma once

#include <classlib/ControlHost.h>

#include <pravane/ole/ComObject.h>
#include <pravane/ole/HostedControl.h>

// The parent's side of the connection. It names the parent by handle, so an event that comes
// after the parent or the site went is dropped.
class CParentEventSink final : public ole::ComObject<ole::IControlEventSink> {
public:
    CParentEventSink(HWND hWndParent, UINT nID)
        : m_hWndParent(hWndParent)
        , m_nID(nID)
    {
    }

    HRESULT OnEvent(DISPID dispid, VARIANT* args, UINT argCount) override
    {
        CWnd* pParent = m_hWndParent ? CWnd::FromHandlePermanent(m_hWndParent) : nullptr;
        return pParent && pParent->OnEvent(m_nID, dispid, args, argCount) ? S_OK : S_FALSE;
    }
    void Disconnect() { m_hWndParent = nullptr; }

private:
    HWND m_hWndParent;
    UINT m_nID;
};

class COleControlSite final {
public:
    COleControlSite(
        ole::ComPtr<IDispatch> dispatch, ole::ComPtr<ole::IControlWindow> control, HWND hWndParent, UINT nID)
        : m_dispatch(std::move(dispatch))
        , m_control(std::move(control))
        , m_sink(ole::MakeObject<CParentEventSink>(hWndParent, nID))
    {
        m_control->SetEventSink(m_sink.Get());
    }
    // A control still firing an event keeps the sink, which then reaches no one.
    ~COleControlSite()
    {
        m_sink->Disconnect();
        m_control->SetEventSink(nullptr);
    }
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    const ole::ComPtr<IDispatch>& Dispatch() const { return m_dispatch; }

private:
    ole::ComPtr<IDispatch> m_dispatch;
    ole::ComPtr<ole::IControlWindow> m_control;
    ole::ComPtr<CParentEventSink> m_sink;
};
