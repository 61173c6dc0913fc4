// The system's words for a last-error value, for messages that give the reason of a failure.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace kernel {

// "There is not enough space on the disk" for ERROR_DISK_FULL: FormatMessage's text without its
// closing period and line break, or "error N" for a value it has no words for.
PLATFORM_API std::string ErrorWords(DWORD error);

} // namespace kernel
