// Windows other programs of the same user can reach: a program publishes one of its top-level
// windows under its class name, and another finds it with FindWindowA(class, nullptr) and
// posts or sends it messages whose parameters are plain 32-bit values (PostMessageA,
// SendMessageA). Each published window listens on a socket named after its class in a folder
// only the user may enter: $XDG_RUNTIME_DIR/pravane/wnd, or without a runtime folder
// <temporary folder>/pravane-<uid>/wnd. The connection's peer must be the same user.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace user {

// Publishes the window until it is destroyed. A socket left by a program that ended is
// replaced; one a running program listens on is not. False with the reason in `problem` when
// the window is not top-level, its class name cannot name a socket, the folder is not the
// user's own and closed to others, or the socket's path is too long.
PLATFORM_API bool PublishWindow(HWND hwnd, std::string& problem);

// The folder of the published windows' sockets, made (mode 0700) when `create` is set and it
// is missing; empty with the reason in `problem` when it cannot be used.
PLATFORM_API std::string PublishedWindowFolder(bool create, std::string& problem);

} // namespace user
