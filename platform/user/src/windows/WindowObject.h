// The window object behind an HWND, its class, and the window tree with the desktop at its
// root. The tree belongs to the user-interface thread; only posting is safe from elsewhere.
#pragma once

#include "windows/ScrollBarState.h"

#include <platform/GdiRegion.h>
#include <win32/Window.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace user {

class MessageQueue;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    ATOM atom = 0;
    bool system = false;
};

struct Window {
    HWND hwnd = nullptr;
    std::shared_ptr<WindowClass> cls;
    std::shared_ptr<MessageQueue> queue;
    DWORD threadId = 0; // GetCurrentThreadId of the thread that created the window
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0; // control id of a child window
    HMENU menu = nullptr; // menu bar of a top-level window
    HINSTANCE instance = nullptr;
    HWND parent = nullptr; // the desktop for top-level windows; null only for the desktop
    HWND owner = nullptr;
    std::vector<HWND> children; // in z-order, topmost first
    RECT rcWindow {}; // in the parent's client coordinates
    RECT rcClient {}; // in the parent's client coordinates
    std::string text;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::map<std::string, HANDLE> props; // names kept upper-case: property names ignore case
    bool destroying = false;
    bool minimized = false;
    bool maximized = false;
    RECT normalRect {}; // the place to restore a minimised or maximised window to

    // Painting state, in client coordinates.
    gdi::Region update;
    bool eraseNeeded = false;
    bool frameNeeded = false;
    bool internalPaint = false;

    bool ncActive = false; // the frame is drawn active
    // Icons given with WM_SETICON; the window does not own them.
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    LRESULT pressedCaptionButton = 0; // hit-test code of the caption button drawn pushed

    ScrollBarState hScroll;
    ScrollBarState vScroll;
    ScrollBarState ctlScroll; // the state of a scroll-bar control (SB_CTL)
};

// The screen size in pixels, as the display surface has it.
SIZE ScreenSize();

// The object behind a handle, or null for stale and foreign handles.
Window* FindWindowObject(HWND hwnd);
Window& DesktopObject();
HWND AddWindowObject(std::unique_ptr<Window> window);
void RemoveWindowObject(HWND hwnd);

bool IsTopLevel(const Window& w);
bool IsChildStyle(const Window& w);
// The screen position of the window's client area and of its frame.
POINT ClientOriginOnScreen(const Window& w);
RECT WindowRectOnScreen(const Window& w);
RECT ClientRectOnScreen(const Window& w);
// Visible means this window and every ancestor carry WS_VISIBLE.
bool IsReallyVisible(const Window& w);

// Every window of the tree below root, parents before children, in z-order.
std::vector<HWND> Descendants(HWND root);

// Calls the window's procedure; sends go through here so every send finds the current
// procedure, even one replaced during the call.
LRESULT CallProc(Window& w, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace user
