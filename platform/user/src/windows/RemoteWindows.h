// The window manager's side of published windows: handles of windows other programs published,
// delivering to them, and answering what other programs sent to ours.
#pragma once

#include "windows/MessageQueue.h"

#include <platform/WindowMessageWire.h>

#include <optional>

namespace user {

bool IsRemoteWindow(HWND hwnd);

// Posts (answered once the message is queued there) or sends (answered with the window
// procedure's result) to a remote window, waiting a bounded time. None when the message or a
// parameter cannot cross, nothing listens, or the window refused or did not answer in time.
std::optional<LRESULT> DeliverToRemoteWindow(
    HWND hwnd, WireKind kind, UINT msg, WPARAM wParam, LPARAM lParam);

// Calls the procedures for the sends other programs made to the queue's windows.
void AnswerIncomingSends(MessageQueue& queue);

} // namespace user
