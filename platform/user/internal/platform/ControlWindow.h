// The base of every standard and common control: the window procedure of a control class, its
// state per window, the dispatch through the class's typed message map, the defaults most
// controls share, and the edge that turns what the standard library throws into the class's
// failure answer.
//
//     class Progress : public ControlWindow<Progress> {
//     public:
//         using ControlWindow::ControlWindow;
//         void OnDraw(HDC hdc, const RECT& client); // called by the shared OnPaint
//     private:
//         int OnSetPos(int nPos);
//     public:
//         using Messages = MessageMap<On<PBM_SETPOS, &Progress::OnSetPos>,
//             On<WM_ERASEBKGND, &Progress::OnEraseBkgnd>, On<WM_PAINT, &Progress::OnPaint>>;
//     };
//     LRESULT CALLBACK ProgressWndProc(HWND h, UINT m, WPARAM w, LPARAM l)
//     {
//         return Progress::WindowProc(h, m, w, l);
//     }
#pragma once

#include <platform/ControlKit.h>
#include <platform/ControlMessageMap.h>
#include <pravane/user/WindowProcBoundary.h>

#include <win32/Window.h>

#include <memory>
#include <unordered_map>
#include <utility>

namespace user {

// A control's state lives from WM_NCCREATE to WM_NCDESTROY and is pinned while a message is
// dispatched to it: each dispatch holds a share of it, so a handler whose outgoing call (a
// notification the parent answers by destroying the control) ends the window keeps a live
// object. IsDestroyed() then tells the handler to stop; a call it makes anyway goes to a
// stale handle, which fails cleanly because window handles are not reused.
template <class Derived>
class ControlWindow {
public:
    // The answer to any message but the creation ones when memory runs out; LB_ERRSPACE and
    // CB_ERRSPACE for the list classes.
    static constexpr LRESULT kFailureResult = 0;

    explicit ControlWindow(HWND hwnd)
        : m_hwnd(hwnd)
    {
    }
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return WindowProcBoundary(
            msg, Derived::kFailureResult, [&] { return Dispatch(hwnd, msg, wParam, lParam); });
    }

    // The control of a window of this class, kept alive while the pointer is held; null for
    // other windows.
    static std::shared_ptr<Derived> Pin(HWND hwnd)
    {
        const auto it = Windows().find(hwnd);
        return it == Windows().end() ? nullptr : it->second;
    }

    bool IsDestroyed() const { return m_destroyed; }

protected:
    ~ControlWindow() = default;

    DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE)); }
    // The client rectangle; empty once the window is gone.
    RECT ClientRect() const
    {
        RECT rc {};
        GetClientRect(m_hwnd, &rc);
        return rc;
    }
    bool IsEnabled() const { return IsWindowEnabled(m_hwnd) != FALSE; }
    void Invalidate(BOOL bErase = TRUE) { InvalidateRect(m_hwnd, nullptr, bErase); }

    // The message being handled, and the window's default answer to it.
    const MSG& GetCurrentMessage() const { return *m_message; }
    LRESULT Default()
    {
        return DefWindowProcA(m_hwnd, m_message->message, m_message->wParam, m_message->lParam);
    }

    // Outgoing calls: after each, the parent may have destroyed the control.
    void NotifyParent(int code) { user::NotifyParent(m_hwnd, code); }
    LRESULT NotifyParent(NMHDR& header, UINT code) { return user::NotifyParent(m_hwnd, header, code); }
    HBRUSH ControlColor(HDC hdc, UINT ctlColorMessage)
    {
        return user::ControlColor(m_hwnd, hdc, ctlColorMessage);
    }
    // WM_DRAWITEM: an owner-drawn control asks its parent to draw the whole of an item.
    void SendDrawItem(
        UINT ctlType, UINT itemID, UINT itemState, HDC hdc, const RECT& rc, ULONG_PTR itemData = 0)
    {
        DRAWITEMSTRUCT item { ctlType, static_cast<UINT>(GetDlgCtrlID(m_hwnd)), itemID, ODA_DRAWENTIRE,
            itemState, m_hwnd, hdc, rc, itemData };
        SendMessageA(GetParent(m_hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }

    // The shared defaults, for the maps of the controls that take them.
    // WM_SETFONT and WM_GETFONT: the font is kept and drawn with; the control redrawn on request.
    void OnSetFont(HFONT font, BOOL bRedraw)
    {
        m_font = font;
        if (bRedraw)
            Invalidate();
    }
    HFONT OnGetFont() const { return m_font; }
    // WM_SETFOCUS and WM_KILLFOCUS: the focus is drawn; a dialog's default button follows it.
    void OnSetFocus(HWND)
    {
        m_focused = true;
        Invalidate();
        NoteFocusInDialog(m_hwnd);
    }
    void OnKillFocus(HWND)
    {
        m_focused = false;
        Invalidate();
    }
    // WM_ENABLE: disabled controls draw differently.
    void OnEnable(BOOL) { Invalidate(); }
    // WM_ERASEBKGND: painting covers the whole control, so nothing is erased first.
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    // WM_PAINT: BeginPaint and EndPaint around the control's OnDraw, with its font selected.
    void OnPaint()
    {
        ControlPaint paint(m_hwnd, m_font);
        if (paint.Dc())
            static_cast<Derived&>(*this).OnDraw(paint.Dc(), paint.Client());
    }

    const HWND m_hwnd;
    HFONT m_font = nullptr;
    bool m_focused = false;

private:
    using Registry = std::unordered_map<HWND, std::shared_ptr<Derived>>;

    static Registry& Windows()
    {
        static Registry windows;
        return windows;
    }

    static LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCCREATE)
            Windows()[hwnd] = std::make_shared<Derived>(hwnd);
        const std::shared_ptr<Derived> self = Pin(hwnd); // held until this message is answered
        if (!self)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            self->m_destroyed = true;
            Windows().erase(hwnd);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        const MSG current { hwnd, msg, wParam, lParam, 0, {} };
        const MessageScope scope(*self, current);
        LRESULT result = 0;
        if (!Derived::Messages::Dispatch(*self, msg, wParam, lParam, result))
            result = DefWindowProcA(hwnd, msg, wParam, lParam);
        return result;
    }

    // Makes a message the current one for the length of its dispatch; nested dispatches (a
    // message the control sends itself) restore the outer one.
    class MessageScope {
    public:
        MessageScope(ControlWindow& control, const MSG& message)
            : m_control(control)
            , m_outer(std::exchange(control.m_message, &message))
        {
        }
        ~MessageScope() { m_control.m_message = m_outer; }
        MessageScope(const MessageScope&) = delete;
        MessageScope& operator=(const MessageScope&) = delete;

    private:
        ControlWindow& m_control;
        const MSG* m_outer;
    };

    const MSG* m_message = nullptr;
    bool m_destroyed = false;
};

} // namespace user
