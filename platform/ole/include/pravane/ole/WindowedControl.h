// The window and events half of a hosted control's object: what every control made by class id
// does the same between the site's IControlWindow calls and the control behind its window.
#pragma once

#include <pravane/ole/Dispatch.h>
#include <pravane/ole/HostedControl.h>

namespace ole {

// A control object whose control lives in a window it makes with MakeWindow and finds again
// with ControlOf (null once the window is gone). The control raises its events through an
// Events interface the object's class overrides; they reach the site's sink from the time both
// the window and a sink exist until either goes. The object's class implements Invoke.
template <class Events, class Control, HWND (*MakeWindow)(HWND, const RECT&, UINT),
    Control* (*ControlOf)(HWND)>
class WindowedControl : public DispatchObject<IControlWindow>, private Events {
public:
    ~WindowedControl() override
    {
        if (Control* control = ControlOf(m_hwnd))
            control->SetEventSink(nullptr);
    }

    HRESULT CreateControlWindow(HWND hWndParent, const RECT& rect, UINT nID, HWND* phWnd) override
    {
        if (!phWnd)
            return E_POINTER;
        *phWnd = nullptr;
        if (m_hwnd)
            return E_UNEXPECTED;
        m_hwnd = MakeWindow(hWndParent, rect, nID);
        if (!m_hwnd)
            return E_FAIL;
        if (Control* control = ControlOf(m_hwnd); control && m_site)
            control->SetEventSink(this);
        *phWnd = m_hwnd;
        return S_OK;
    }

    HRESULT SetEventSink(IControlEventSink* pSink) override
    {
        m_site = ComPtr<IControlEventSink>(pSink);
        if (Control* control = ControlOf(m_hwnd))
            control->SetEventSink(pSink ? this : nullptr);
        return S_OK;
    }

protected:
    HWND Window() const { return m_hwnd; }
    // Null when the window went away before its object.
    Control* ControlOfWindow() const { return ControlOf(m_hwnd); }

    // The sink may drop the control (a handler destroying its window), and the site may
    // disconnect the sink, while the event is out: both stay alive until it returns.
    void Fire(DISPID dispid, VARIANT* args, UINT argCount)
    {
        const ComPtr<IDispatch> self(this);
        if (const ComPtr<IControlEventSink> site = m_site)
            site->OnEvent(dispid, args, argCount);
    }

private:
    HWND m_hwnd = nullptr;
    ComPtr<IControlEventSink> m_site;
};

} // namespace ole
