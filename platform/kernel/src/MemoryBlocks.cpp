// Global and local memory blocks: exact sizes, lock counts, handles that fit in 32 bits.
#include "MemoryBlocks.h"

#include <win32/Memory.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace kernel {

namespace {

// The platform's user address space is 2 GiB; no block can be larger.
constexpr SIZE_T kMaxBlockBytes = 0x7FFFFFFF;

} // namespace

MemoryBlocks::MemoryBlocks(HandleKind kind, Fault fault, UINT discardableFlag)
    : m_fault(fault)
    , m_discardableFlag(discardableFlag)
    , m_blocks(kind)
{
}

HANDLE MemoryBlocks::ToHandle(DWORD value)
{
    return ULongToHandle(value);
}

// The caller must hold m_mutex, since the block returned is owned by the table and another thread
// could free it. A value of up to 32 bits with this store's kind is tried only as a handle, so a
// stale one is not retried as an address. Anything else, null included, goes to the address map,
// where only the exact start of a block matches.
MemoryBlocks::Block* MemoryBlocks::Find(HANDLE h, DWORD& value)
{
    const auto raw = reinterpret_cast<uintptr_t>(h);
    Block* block = nullptr;
    if (raw != 0 && raw <= 0xFFFFFFFF && KindOfHandle(static_cast<DWORD>(raw)) == m_blocks.Kind()) {
        value = static_cast<DWORD>(raw);
        block = m_blocks.Find(value);
    } else if (auto it = m_handleByAddress.find(h); it != m_handleByAddress.end()) {
        value = it->second;
        block = m_blocks.Find(value);
    }
    if (!block)
        SetLastError(ERROR_INVALID_HANDLE);
    return block;
}

HANDLE MemoryBlocks::Alloc(UINT flags, SIZE_T bytes)
{
    if (bytes > kMaxBlockBytes || ShouldFail(m_fault)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // make_unique and the containers report exhaustion by throwing, which is turned into a last
    // error here instead of leaving the call.
    try {
        auto block = std::make_unique<Block>();
        // Fresh blocks are zero whether or not GMEM_ZEROINIT asks.
        block->data = AllocateZeroedPages(bytes);
        if (!block->data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        block->size = block->capacity = bytes;
        block->moveable = (flags & GMEM_MOVEABLE) != 0;
        block->discardable = (flags & m_discardableFlag) != 0;
        // Read before the move below, which leaves block null. The map needs the address so that a
        // caller holding only the pointer can still name the block.
        const void* address = block->data.get();

        // Taken only now, so that reserving and zeroing a large block does not hold up calls on
        // other blocks.
        std::lock_guard lock(m_mutex);
        const DWORD value = m_blocks.Add(std::move(block));
        if (value == 0) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        m_handleByAddress.emplace(address, value);
        return ToHandle(value);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HANDLE MemoryBlocks::ReAlloc(HANDLE h, SIZE_T bytes, UINT flags)
{
    std::lock_guard lock(m_mutex);
    DWORD value = 0;
    Block* block = Find(h, value);
    if (!block)
        return nullptr;
    // With GMEM_MODIFY only the attributes change and bytes is ignored. A block can become
    // moveable here but not fixed again, while the discardable mark follows the flag both ways.
    if (flags & GMEM_MODIFY) {
        if (flags & GMEM_MOVEABLE)
            block->moveable = true;
        block->discardable = (flags & m_discardableFlag) != 0;
        return ToHandle(value);
    }
    if (bytes > kMaxBlockBytes || ShouldFail(m_fault)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Growth is measured against capacity, not size: a block of 100 bytes cut to 40 grows back to
    // 80 in place, and only a request above 100 needs new pages.
    if (bytes > block->capacity) {
        // A fixed or locked block has callers holding its address: it moves only when the call
        // allows it with GMEM_MOVEABLE, as on the platform.
        const bool mayMove = (block->moveable && block->lockCount == 0) || (flags & GMEM_MOVEABLE);
        if (!mayMove) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        PageBytes data = AllocateZeroedPages(bytes);
        if (!data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        std::memcpy(data.get(), block->data.get(), block->size);
        try {
            // The new address is entered before the old one is erased, so if this throws the block
            // is still whole under its old address and the new pages are released.
            m_handleByAddress.emplace(data.get(), value);
        } catch (const std::bad_alloc&) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // Must precede the move below, which releases the old pages and replaces the address used
        // as the key.
        m_handleByAddress.erase(block->data.get());
        block->data = std::move(data);
        block->capacity = bytes;
    }
    // Bytes past size may hold old contents after a shrink: going from 100 to 40 to 80 exposes
    // bytes 40 to 79 as they were, unless GMEM_ZEROINIT clears them.
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(block->data.get() + block->size, 0, bytes - block->size);
    block->size = bytes;
    return ToHandle(value);
}

HANDLE MemoryBlocks::Free(HANDLE h)
{
    // Freeing null succeeds without touching the last error. On failure the handle itself comes
    // back, so null means success.
    if (!h)
        return nullptr;
    std::lock_guard lock(m_mutex);
    DWORD value = 0;
    Block* block = Find(h, value);
    if (!block)
        return h;
    // The address has to be read while the block still exists, as Remove ends its life.
    m_handleByAddress.erase(block->data.get());
    m_blocks.Remove(value);
    return nullptr;
}

LPVOID MemoryBlocks::Lock(HANDLE h)
{
    std::lock_guard lock(m_mutex);
    DWORD value = 0;
    Block* block = Find(h, value);
    if (!block)
        return nullptr;
    // Fixed blocks keep a lock count of 0, as on the platform.
    if (block->moveable)
        ++block->lockCount;
    return block->data.get();
}

BOOL MemoryBlocks::Unlock(HANDLE h)
{
    std::lock_guard lock(m_mutex);
    DWORD value = 0;
    Block* block = Find(h, value);
    if (!block)
        return FALSE;
    if (block->lockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // Dropping the last lock also answers FALSE, told from a failure by the last error. After two
    // locks, the unlocks give TRUE, then FALSE with NO_ERROR, then FALSE with ERROR_NOT_LOCKED.
    if (--block->lockCount == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

SIZE_T MemoryBlocks::Size(HANDLE h)
{
    std::lock_guard lock(m_mutex);
    DWORD value = 0;
    Block* block = Find(h, value);
    if (!block)
        return 0;
    return block->size;
}

UINT MemoryBlocks::Flags(HANDLE h)
{
    std::lock_guard lock(m_mutex);
    DWORD value = 0;
    Block* block = Find(h, value);
    if (!block)
        return GMEM_INVALID_HANDLE;
    // The count has only the low byte, so it is capped: 300 locks read as 255 and do not spill
    // into the flag bits above.
    UINT flags = std::min(block->lockCount, 0xFFu);
    if (block->discardable)
        flags |= m_discardableFlag;
    return flags;
}

std::span<std::byte> MemoryBlocks::Bytes(HANDLE h)
{
    std::lock_guard lock(m_mutex);
    DWORD value = 0;
    Block* block = Find(h, value);
    if (!block)
        return {};
    // The mutex is released on return, so the span holds only until the block is moved or freed.
    return { block->data.get(), block->size };
}

HANDLE MemoryBlocks::HandleOf(LPCVOID p)
{
    std::lock_guard lock(m_mutex);
    auto it = m_handleByAddress.find(p);
    if (it == m_handleByAddress.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return ToHandle(it->second);
}

} // namespace kernel
