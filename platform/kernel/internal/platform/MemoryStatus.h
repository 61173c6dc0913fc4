// The memory figures GlobalMemoryStatus answers, settable so that tests and limits derived from
// them are deterministic.
#pragma once

#include <win32/Memory.h>

namespace kernel {

// The figures answered until changed: 512 MiB physical (384 free), 1 GiB paging file (768 MiB
// free), 2 GiB address space; load 25%.
PLATFORM_API MEMORYSTATUS DefaultMemoryStatus();

// Replaces the figures GlobalMemoryStatus answers (dwLength is filled in by the call).
PLATFORM_API void SetMemoryStatus(const MEMORYSTATUS& status);

} // namespace kernel
