// The one way the engine holds a DC for a pass or an overlay: the caller's DC when it gives one,
// else the DC of a flow's current view, of a lender (a view lends its own), or of a window, given
// back on every path out of the scope. A view keeps its window's DC while it has the focus and
// counts nested takers without it, so every take is paired with its release here and nowhere by
// hand.
#pragma once

#include <win32/WinTypes.h>

class DWord;

namespace richtext {

// What lends a DC for a scope and takes it back. The view implements it for its own DC and hands
// it down (ViewDC), so the guard holds a view's DC without knowing the view.
class DCLender {
public:
    virtual HDC Lend() = 0;
    virtual void TakeBack(HDC dc) = 0;

protected:
    ~DCLender() = default;
};

class FlowDC {
public:
    // The caller's `dc` (never released), or the DC of the flow's current view without one.
    explicit FlowDC(DWord* flow, HDC dc = nullptr);
    // The lender's DC, given back to it.
    explicit FlowDC(DCLender& lender);
    // The window's DC, for an overlay drawn outside any view (a tracker's frame over the window
    // that clips it).
    explicit FlowDC(HWND window);
    ~FlowDC();
    FlowDC(const FlowDC&) = delete;
    FlowDC& operator=(const FlowDC&) = delete;

    HDC Get() const { return m_dc; }

    // Draws on `dc` from now on; a DC this guard took is given back at once.
    void Use(HDC dc);
    // Gives a DC this guard took back before the scope ends; it holds none afterwards.
    void Release();

private:
    // Who gives the DC back: nobody for a caller's DC.
    enum class Owner { None, Flow, Lender, Window };

    Owner m_owner = Owner::None;
    DWord* m_flow = nullptr;
    DCLender* m_lender = nullptr;
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
};

} // namespace richtext
