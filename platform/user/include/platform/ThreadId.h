// The calling thread's id as the window manager's thread-bound calls take it (hooks).
#pragma once

#include <win32/WinTypes.h>

namespace user {

// A small number that names the calling thread for the life of the process; never 0.
// FIXME: stands in for the kernel's GetCurrentThreadId until the kernel offers it.
PLATFORM_API DWORD CurrentThreadId();

} // namespace user
