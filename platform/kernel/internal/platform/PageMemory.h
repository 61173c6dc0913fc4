// Zeroed buffers for whole pictures and files. Large ones come straight from the system's pages,
// which arrive zeroed, in huge pages where the system offers them: a buffer of many megabytes
// then costs a few page faults instead of one per 4 KB page, which on a virtual machine is most
// of the time spent filling it.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <memory>

namespace kernel {

// Frees a page buffer; it knows how the buffer was made by its size.
struct PageRelease {
    size_t bytes = 0;
    PLATFORM_API void operator()(std::byte* data) const;
};

using PageBytes = std::unique_ptr<std::byte[], PageRelease>;

// `bytes` zero bytes (one at least, so that an empty buffer has an address of its own); null
// when memory is short.
PLATFORM_API PageBytes AllocateZeroedPages(size_t bytes);

} // namespace kernel
