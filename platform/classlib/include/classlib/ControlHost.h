// The control host: in-process controls made by class id from the class registry (the
// allow-list of pravane/ole/ClassRegistry.h), called by dispatch id, whose events reach the
// parent's event sink map.
#pragma once

#include <classlib/OleDispatch.h>
#include <classlib/Wnd.h>

#include <pravane/ole/AnsiText.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

// Event sink maps: ON_EVENT entries call a handler of the parent with the event's arguments,
// converted to the handler's parameter types (LONG/int/short/BOOL, LPCTSTR, double, BOOL*,
// VARIANT*). A handler returning BOOL says whether it handled the event.
using AfxEventInvoke = BOOL (*)(CCmdTarget* pTarget, VARIANT* args, UINT argCount);

struct AFX_EVENTSINKMAP_ENTRY {
    UINT nCtrlID;
    DISPID dispid;
    AfxEventInvoke pfnInvoke;
};

struct AFX_EVENTSINKMAP {
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

namespace classlib {

template <class T>
struct EventArg;

template <class T>
requires(std::is_integral_v<T>) struct EventArg<T> {
    static bool Read(const VARIANT& v, T& out)
    {
        switch (v.vt) {
        case VT_I4:
            out = static_cast<T>(v.lVal);
            return true;
        case VT_I2:
            out = static_cast<T>(v.iVal);
            return true;
        case VT_UI1:
            out = static_cast<T>(v.bVal);
            return true;
        case VT_BOOL:
            out = static_cast<T>(v.boolVal ? 1 : 0);
            return true;
        default:
            return false;
        }
    }
};

template <>
struct EventArg<double> {
    static bool Read(const VARIANT& v, double& out)
    {
        if (v.vt == VT_R8)
            out = v.dblVal;
        else if (v.vt == VT_I4)
            out = v.lVal;
        else
            return false;
        return true;
    }
};

// A string event argument reaches the handler as ANSI text, kept for the length of the call.
template <>
struct EventArg<LPCTSTR> {
    static bool Read(const VARIANT& v, std::string& out)
    {
        if (v.vt != VT_BSTR)
            return false;
        out = ole::AnsiFromBstr(v.bstrVal);
        return true;
    }
};

template <>
struct EventArg<VARIANT*> {
    static bool Read(VARIANT& v, VARIANT*& out)
    {
        out = v.vt == (VT_VARIANT | VT_BYREF) ? v.pvarVal : &v;
        return out != nullptr;
    }
};

// A by-reference Boolean: the handler gets a BOOL, which goes back into the event's value.
struct BoolRef {
    BOOL value = FALSE;
    VARIANT_BOOL* target = nullptr;
};

template <class Arg>
using EventSlot = std::conditional_t<std::is_same_v<Arg, BOOL*>, BoolRef,
    std::conditional_t<std::is_same_v<std::decay_t<Arg>, LPCTSTR>, std::string, std::decay_t<Arg>>>;

template <class Arg>
bool ReadSlot(VARIANT& v, EventSlot<Arg>& slot)
{
    if constexpr (std::is_same_v<Arg, BOOL*>) {
        if (v.vt != (VT_BOOL | VT_BYREF) || !v.pboolVal)
            return false;
        slot.target = v.pboolVal;
        slot.value = *v.pboolVal != VARIANT_FALSE;
        return true;
    } else {
        return EventArg<std::decay_t<Arg>>::Read(v, slot);
    }
}

template <class Arg>
Arg PassSlot(EventSlot<Arg>& slot)
{
    if constexpr (std::is_same_v<Arg, BOOL*>)
        return &slot.value;
    else if constexpr (std::is_same_v<std::decay_t<Arg>, LPCTSTR>)
        return slot.c_str();
    else
        return slot;
}

template <class Arg>
void WriteBack(EventSlot<Arg>& slot)
{
    if constexpr (std::is_same_v<Arg, BOOL*>)
        *slot.target = slot.value ? VARIANT_TRUE : VARIANT_FALSE;
}

template <auto Pfn>
struct EventInvoker;

template <class C, class R, class... Args, R (C::*Pfn)(Args...)>
struct EventInvoker<Pfn> {
    static BOOL Invoke(CCmdTarget* pTarget, VARIANT* args, UINT argCount)
    {
        if (argCount != sizeof...(Args))
            return FALSE; // an event that does not fit the handler is not handled
        return Call(static_cast<C*>(pTarget), args, std::index_sequence_for<Args...> {});
    }

private:
    template <size_t... I>
    static BOOL Call(C* pTarget, VARIANT* args, std::index_sequence<I...>)
    {
        std::tuple<EventSlot<Args>...> slots;
        if (!(ReadSlot<Args>(args[I], std::get<I>(slots)) && ...))
            return FALSE;
        BOOL handled = TRUE;
        if constexpr (std::is_same_v<R, void>)
            (pTarget->*Pfn)(PassSlot<Args>(std::get<I>(slots))...);
        else
            handled = static_cast<BOOL>((pTarget->*Pfn)(PassSlot<Args>(std::get<I>(slots))...));
        (WriteBack<Args>(std::get<I>(slots)), ...);
        return handled;
    }
};

} // namespace classlib

#define DECLARE_EVENTSINK_MAP()                                                                              \
protected:                                                                                                   \
    static const AFX_EVENTSINKMAP* PASCAL GetThisEventSinkMap();                                             \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                             \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const                                                \
    {                                                                                                        \
        return GetThisEventSinkMap();                                                                        \
    }                                                                                                        \
    const AFX_EVENTSINKMAP* PASCAL theClass::GetThisEventSinkMap()                                           \
    {                                                                                                        \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_EVENTSINKMAP_ENTRY _eventsinkEntries[] = {

// vtsParams names the event's parameters for the reader; the handler's own parameter types
// decide the conversions.
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams)                                                \
    { (UINT)(id), (DISPID)(dispid), &classlib::EventInvoker<&theClass::pfnHandler>::Invoke },

#define END_EVENTSINK_MAP()                                                                                  \
    {                                                                                                        \
        0, 0, nullptr                                                                                        \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_EVENTSINKMAP eventsinkMap = { &TheBaseClass::GetThisEventSinkMap, _eventsinkEntries };  \
    return &eventsinkMap;                                                                                    \
    }
