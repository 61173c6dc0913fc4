// A global block's bytes found in one look-up, for callers that reach many small blocks.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <span>

namespace kernel {

// The address and size of a live global block, as GlobalLock and GlobalSize give them, with its
// lock count left as it was; empty for a stale handle (the last error says so). The layer's
// blocks stay in place, so the address is good until the block is freed or reallocated.
PLATFORM_API std::span<std::byte> GlobalBlockBytes(HGLOBAL block);

} // namespace kernel
