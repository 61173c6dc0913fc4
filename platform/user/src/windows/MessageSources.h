// What the message loop reads besides posted messages: pending paints, the input state it
// moves as input messages are read, and the idle hook of modal loops.
#pragma once

#include <win32/Messages.h>

#include <functional>
#include <optional>

namespace user {

// A window of the calling thread that needs WM_PAINT and passes the filter.
std::optional<HWND> WindowNeedingPaint(const std::function<bool(const MSG&)>& passes);

// Routes raw input to its window as the queue reads it: keys to the focus, mouse input to the
// capture or the window under the point after hit-testing. With commit, the side effects that
// belong to taking the message happen too (activation on click, WM_SETCURSOR, double-click
// tracking). None when the input reaches no window.
std::optional<MSG> RouteInput(const MSG& raw, bool commit);

// Moves the key and button state GetKeyState reports as an input message is read.
void NoteInputMessageRead(const MSG& msg);

// Runs when a waiting loop finds its queue empty; true when the hook acted (and the loop should
// look at the queue again before sleeping).
bool RunIdleHook();

} // namespace user
