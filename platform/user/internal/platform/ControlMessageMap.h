// The typed message map of the controls: each entry binds a message to a handler, and the
// message's WPARAM and LPARAM are unpacked here, once, into the handler's typed arguments.
//
//     using Messages = MessageMap<
//         On<WM_PAINT, &ListBox::OnPaint>,             // void OnPaint()
//         On<WM_LBUTTONDOWN, &ListBox::OnLButtonDown>, // void OnLButtonDown(UINT nFlags, POINT pt)
//         On<LB_GETTEXT, &ListBox::OnGetText>>;        // LRESULT OnGetText(int index, LPSTR buffer)
#pragma once

#include <win32/Window.h>

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>

namespace user {

// An LPARAM that carries two 16-bit values (MAKELPARAM), unsigned or signed.
struct WordPair {
    WORD low;
    WORD high;
};
struct ShortPair {
    short low;
    short high;
};

// A message parameter as the type a handler declares: handles and pointers are cast, a POINT
// or a pair is read from the two words, numbers are converted (an int index of -1 survives).
template <class T, class Param>
T ParamAs(Param value)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(value);
    else if constexpr (std::is_same_v<T, POINT>)
        return { GET_X_LPARAM(value), GET_Y_LPARAM(value) };
    else if constexpr (std::is_same_v<T, WordPair>)
        return { LOWORD(value), HIWORD(value) };
    else if constexpr (std::is_same_v<T, ShortPair>)
        return { static_cast<short>(LOWORD(value)), static_cast<short>(HIWORD(value)) };
    else {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "no conversion from a message parameter");
        return static_cast<T>(value);
    }
}

// A handler's answer as the message's result.
template <class R>
LRESULT AnswerOf(R value)
{
    if constexpr (std::is_pointer_v<R>)
        return reinterpret_cast<LRESULT>(value);
    else
        return static_cast<LRESULT>(value);
}

// Messages whose parameters do not map one to one onto the handler's: their arguments, in the
// order and types the class library's handlers take. For every other message a handler takes
// nothing, the WPARAM, or the WPARAM and the LPARAM, each as its declared type.
template <UINT Msg>
struct MessageArguments {
};

struct CreateArguments {
    static auto Of(WPARAM, LPARAM lParam) { return std::tuple(reinterpret_cast<LPCREATESTRUCTA>(lParam)); }
};
template <>
struct MessageArguments<WM_NCCREATE> : CreateArguments {
};
template <>
struct MessageArguments<WM_CREATE> : CreateArguments {
};

// OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags), and the same for key-up and characters.
struct KeyArguments {
    static auto Of(WPARAM wParam, LPARAM lParam)
    {
        return std::tuple(
            static_cast<UINT>(wParam), static_cast<UINT>(LOWORD(lParam)), static_cast<UINT>(HIWORD(lParam)));
    }
};
template <>
struct MessageArguments<WM_KEYDOWN> : KeyArguments {
};
template <>
struct MessageArguments<WM_KEYUP> : KeyArguments {
};
template <>
struct MessageArguments<WM_CHAR> : KeyArguments {
};

// OnVScroll(UINT nSBCode, UINT nPos, HWND hwndScrollBar), and the same for WM_HSCROLL.
struct ScrollArguments {
    static auto Of(WPARAM wParam, LPARAM lParam)
    {
        return std::tuple(static_cast<UINT>(LOWORD(wParam)), static_cast<UINT>(HIWORD(wParam)),
            reinterpret_cast<HWND>(lParam));
    }
};
template <>
struct MessageArguments<WM_HSCROLL> : ScrollArguments {
};
template <>
struct MessageArguments<WM_VSCROLL> : ScrollArguments {
};

// OnCommand(UINT nID, UINT nCode, HWND hwndFrom).
template <>
struct MessageArguments<WM_COMMAND> {
    static auto Of(WPARAM wParam, LPARAM lParam)
    {
        return std::tuple(static_cast<UINT>(LOWORD(wParam)), static_cast<UINT>(HIWORD(wParam)),
            reinterpret_cast<HWND>(lParam));
    }
};

// OnSize(UINT nType, int cx, int cy).
template <>
struct MessageArguments<WM_SIZE> {
    static auto Of(WPARAM wParam, LPARAM lParam)
    {
        return std::tuple(
            static_cast<UINT>(wParam), static_cast<int>(LOWORD(lParam)), static_cast<int>(HIWORD(lParam)));
    }
};

// OnMouseActivate(HWND hwndTopLevel, UINT nHitTest, UINT message).
template <>
struct MessageArguments<WM_MOUSEACTIVATE> {
    static auto Of(WPARAM wParam, LPARAM lParam)
    {
        return std::tuple(reinterpret_cast<HWND>(wParam), static_cast<UINT>(LOWORD(lParam)),
            static_cast<UINT>(HIWORD(lParam)));
    }
};

// OnNcHitTest(POINT point), OnSetText(LPCSTR lpszText), OnCaptureChanged(HWND hwndNew): the
// one argument is in the LPARAM.
template <>
struct MessageArguments<WM_NCHITTEST> {
    static auto Of(WPARAM, LPARAM lParam) { return std::tuple(ParamAs<POINT>(lParam)); }
};
template <>
struct MessageArguments<WM_SETTEXT> {
    static auto Of(WPARAM, LPARAM lParam) { return std::tuple(reinterpret_cast<LPCSTR>(lParam)); }
};
template <>
struct MessageArguments<WM_CAPTURECHANGED> {
    static auto Of(WPARAM, LPARAM lParam) { return std::tuple(reinterpret_cast<HWND>(lParam)); }
};

template <class Handler>
struct HandlerTraits;
template <class Class, class R, class... A>
struct HandlerTraits<R (Class::*)(A...)> {
    using Owner = Class; // the control, or its base for the shared defaults
    using Result = R;
    using Arguments = std::tuple<std::remove_cvref_t<A>...>;
};
template <class Class, class R, class... A>
struct HandlerTraits<R (Class::*)(A...) const> : HandlerTraits<R (Class::*)(A...)> {
};

// Unpacks the parameters for the handler, calls it and turns its answer into the result; a
// handler that answers nothing gives 0.
template <UINT Msg, auto Handler, class Control>
LRESULT CallHandler(Control& control, WPARAM wParam, LPARAM lParam)
{
    using Traits = HandlerTraits<decltype(Handler)>;
    using Arguments = typename Traits::Arguments;
    constexpr size_t kCount = std::tuple_size_v<Arguments>;
    typename Traits::Owner& owner = control;
    const auto call = [&](auto... arguments) { return (owner.*Handler)(arguments...); };
    const auto invoke = [&] {
        if constexpr (requires { MessageArguments<Msg>::Of(wParam, lParam); })
            return std::apply(call, MessageArguments<Msg>::Of(wParam, lParam));
        else if constexpr (kCount == 0)
            return call();
        else if constexpr (kCount == 1)
            return call(ParamAs<std::tuple_element_t<0, Arguments>>(wParam));
        else {
            static_assert(kCount == 2, "a handler takes the WPARAM and the LPARAM, as typed values");
            return call(ParamAs<std::tuple_element_t<0, Arguments>>(wParam),
                ParamAs<std::tuple_element_t<1, Arguments>>(lParam));
        }
    };
    if constexpr (std::is_void_v<typename Traits::Result>) {
        invoke();
        return 0;
    } else {
        return AnswerOf(invoke());
    }
}

// One entry of a map: the message and its handler, a member function of the control or of its
// base (the shared defaults).
template <UINT Msg, auto Handler>
struct On {
    static constexpr UINT kMessage = Msg;
    template <class Control>
    static LRESULT Call(Control& control, WPARAM wParam, LPARAM lParam)
    {
        return CallHandler<Msg, Handler>(control, wParam, lParam);
    }
};

template <UINT... Msgs>
constexpr bool Distinct()
{
    constexpr std::array<UINT, sizeof...(Msgs)> kMessages { Msgs... };
    for (size_t i = 0; i < sizeof...(Msgs); ++i)
        for (size_t j = i + 1; j < sizeof...(Msgs); ++j)
            if (kMessages[i] == kMessages[j])
                return false;
    return true;
}

template <class... Entries>
struct MessageMap {
    static_assert(Distinct<Entries::kMessage...>(), "a message has two entries in the map");

    // Calls the handler of msg and stores its answer; false when the map has none.
    template <class Control>
    static bool Dispatch(Control& control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        return ((msg == Entries::kMessage && (result = Entries::Call(control, wParam, lParam), true)) || ...);
    }
};

} // namespace user
