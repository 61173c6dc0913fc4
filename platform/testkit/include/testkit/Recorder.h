// A window class whose procedure records every message it receives, for sequence tests.
#pragma once

#include <win32/User.h>
#include <win32/WinError.h>

#include <string>
#include <vector>

namespace usertest {

struct Received {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages received by windows of the recording class, in order.
PLATFORM_API std::vector<Received>& Log();
// The ids of the logged messages, optionally only those of one window.
PLATFORM_API std::vector<UINT> LoggedIds(HWND only = nullptr);
// Keeps only the messages in the list (drops the rest) for order checks.
PLATFORM_API std::vector<UINT> LoggedOf(std::initializer_list<UINT> wanted, HWND only = nullptr);

// Registers (once) and returns the recording class's name.
PLATFORM_API const char* RecorderClass();

PLATFORM_API HWND CreateRecorder(DWORD style, RECT rc, HWND parent = nullptr, int id = 0, DWORD exStyle = 0);

// Destroys every top-level window and clears focus, capture and the log between tests.
PLATFORM_API void ResetWindows();

} // namespace usertest
