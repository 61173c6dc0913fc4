// Page buffers: the heap for small ones; anonymous mappings aligned to huge pages for large ones.
// Sanitized builds keep every buffer on the heap, where overruns are caught.
#include <platform/PageMemory.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace kernel {

namespace {

constexpr size_t kHugePage = size_t { 2 } << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapOnly = true;
#elif defined(__has_feature)
constexpr bool kHeapOnly = __has_feature(address_sanitizer) || __has_feature(memory_sanitizer);
#else
constexpr bool kHeapOnly = false;
#endif

bool FromPages(size_t bytes)
{
    return !kHeapOnly && bytes >= kHugePage;
}

size_t MappedSize(size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void PageRelease::operator()(std::byte* data) const
{
    if (FromPages(bytes))
        munmap(data, MappedSize(bytes));
    else
        std::free(data);
}

PageBytes AllocateZeroedPages(size_t bytes)
{
    bytes = std::max<size_t>(bytes, 1);
    if (!FromPages(bytes))
        return PageBytes(static_cast<std::byte*>(std::calloc(bytes, 1)), PageRelease { bytes });
    // Map a huge page more than needed, then give back what lies outside an aligned stretch.
    const size_t size = MappedSize(bytes);
    if (size < bytes || size > SIZE_MAX - kHugePage)
        return PageBytes(nullptr, PageRelease { bytes });
    void* mapped
        = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return PageBytes(nullptr, PageRelease { bytes });
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const uintptr_t tail = start + size + kHugePage - (aligned + size))
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return PageBytes(reinterpret_cast<std::byte*>(aligned), PageRelease { bytes });
}

} // namespace kernel
