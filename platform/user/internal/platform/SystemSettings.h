// Overrides of the classic system metrics and colours, for tests that need other values.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// Replaces one metric; false for unknown ids. The screen size itself is the display's.
PLATFORM_API bool SetSystemMetric(int index, int value);
PLATFORM_API bool SetSysColorValue(int index, COLORREF color);
// Back to the classic values.
PLATFORM_API void ResetSystemSettings();

} // namespace user
