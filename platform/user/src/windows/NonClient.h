// The non-client area of a window: what lies under a point of its frame, and presses on the
// caption buttons.
#pragma once

#include "windows/FrameMetrics.h"
#include "windows/WindowObject.h"

namespace user {

// The hit-test code for a screen point: client area, caption and its buttons, border, scroll
// bars.
LRESULT HitTestFrame(const Window& w, POINT screenPt);

// The icon the caption shows (the small one, else the big one to be shrunk), or null.
HICON CaptionIconOf(const Window& w);
// The window's caption in window coordinates, with the icon's place when it shows one.
CaptionLayout WindowCaption(const Window& w);

// The WM_SYSCOMMAND a caption button gives (SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE),
// or 0 when the window lacks the button or shows it disabled.
UINT CaptionButtonCommand(const Window& w, LRESULT hit);

// A press on a caption button: the button looks pushed while the mouse is over it, and when
// the button goes up over it the window gets the button's WM_SYSCOMMAND. Released elsewhere,
// or with the capture lost, nothing happens.
void TrackCaptionButton(HWND hwnd, LRESULT hit);

} // namespace user
