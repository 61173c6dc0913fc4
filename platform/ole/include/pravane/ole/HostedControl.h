// Containment of in-process controls. A site makes a control by class id, calls it through its
// IDispatch, gives it a window through IControlWindow and takes its events through its own
// IControlEventSink.
#pragma once

#include <pravane/ole/ComPtr.h>

namespace ole {

// A site's receiver of one control's events.
struct IControlEventSink : IUnknown {
    // One event: its dispatch id and its arguments in declaration order; by-reference arguments
    // may be written back. S_FALSE when nothing handled it.
    virtual HRESULT OnEvent(DISPID dispid, VARIANT* args, UINT argCount) = 0;

protected:
    ~IControlEventSink() = default;
};

// What a site asks of a control beside its IDispatch.
struct IControlWindow : IUnknown {
    // Makes the control's window: a visible child of hWndParent with the id nID. E_UNEXPECTED
    // when it has one already.
    virtual HRESULT CreateControlWindow(HWND hWndParent, const RECT& rect, UINT nID, HWND* phWnd) = 0;
    // Where the control's events go from now on; null disconnects. The control holds a
    // reference to the sink until it is disconnected or destroyed.
    virtual HRESULT SetEventSink(IControlEventSink* pSink) = 0;

protected:
    ~IControlWindow() = default;
};

// {2FCD43DE-E276-4B5C-BB51-1219B065D455}
inline constexpr IID IID_IControlEventSink
    = { 0x2FCD43DE, 0xE276, 0x4B5C, { 0xBB, 0x51, 0x12, 0x19, 0xB0, 0x65, 0xD4, 0x55 } };
// {4AFD8481-2325-4E64-980E-E397EBA8D2FB}
inline constexpr IID IID_IControlWindow
    = { 0x4AFD8481, 0x2325, 0x4E64, { 0x98, 0x0E, 0xE3, 0x97, 0xEB, 0xA8, 0xD2, 0xFB } };

template <>
struct InterfaceId<IControlEventSink> {
    static constexpr const IID& value = IID_IControlEventSink;
};
template <>
struct InterfaceId<IControlWindow> {
    static constexpr const IID& value = IID_IControlWindow;
};

} // namespace ole
