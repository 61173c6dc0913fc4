// Controls whose parent destroys them in its answer to one of their outgoing calls: a
// notification, a scroll report, an owner-draw request, a colour request while painting or a
// focus change. Each control must survive its own handler (the sanitizer build sees any use of
// freed state), end destroyed, and send nothing once the parent's answer returns.
#pragma once

#include <testkit/DialogTestKit.h>

#include <span>

namespace reentry {

struct Case {
    const char* call; // what the control sent when its parent destroyed it
    const char* cls;
    DWORD style;
    dialogtest::DestroyRule destroyOn;
    void (*prepare)(HWND control); // may be null
    void (*act)(HWND control);
};

inline void Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    SendMessageA(hwnd, msg, wParam, lParam);
}

inline void Click(HWND control)
{
    Send(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    Send(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

inline void Key(HWND control, int vk)
{
    Send(control, WM_KEYDOWN, static_cast<WPARAM>(vk));
}

inline void Repaint(HWND control)
{
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
}

// Runs each case on a new control of the parent's.
inline void Run(HWND parent, std::span<const Case> cases)
{
    constexpr int kId = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << ": " << c.call);
        dialogtest::Parent() = {};
        const HWND control
            = dialogtest::CreateControl(parent, c.cls, c.style, { 10, 10, 160, 130 }, kId, "Text");
        ASSERT_TRUE(control);
        if (c.prepare)
            c.prepare(control);
        dialogtest::Parent().notes.clear();
        dialogtest::Parent().destroyOn = c.destroyOn;
        c.act(control);
        EXPECT_FALSE(IsWindow(control));
        EXPECT_EQ(dialogtest::Parent().notes.size(), dialogtest::Parent().notesWhenDestroyed);
    }
}

} // namespace reentry
