// The one place where readers of outside input report the first bad field they meet.
#pragma once

#include <win32/WinTypes.h>

namespace kernel {

// Notes that `reader` found damage (`what`) at the caller's file and line. Set a breakpoint here
// to stop at any corruption; with PRAVANE_TRACE_CORRUPT set in the environment it also logs one
// line to stderr. The file and line default to the call site (clang 14 lacks source_location).
PLATFORM_API void ReportCorrupt(
    const char* reader, const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE());

} // namespace kernel
