// The block store behind global and local memory: one per family, each with its own handle
// kind, injectable fault and discardable flag bit.
#pragma once

#include <pravane/kernel/Faults.h>
#include <platform/HandleTable.h>
#include <platform/PageMemory.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>

namespace kernel {

class MemoryBlocks {
public:
    MemoryBlocks(HandleKind kind, Fault fault, UINT discardableFlag);
    MemoryBlocks(const MemoryBlocks&) = delete;
    MemoryBlocks& operator=(const MemoryBlocks&) = delete;

    // Each call takes the family's flags (GMEM_* and LMEM_* share their values) and answers as
    // the Win32 call does, setting the last error on failure.
    HANDLE Alloc(UINT flags, SIZE_T bytes);
    HANDLE ReAlloc(HANDLE h, SIZE_T bytes, UINT flags);
    HANDLE Free(HANDLE h);
    LPVOID Lock(HANDLE h);
    BOOL Unlock(HANDLE h);
    SIZE_T Size(HANDLE h);
    UINT Flags(HANDLE h);
    HANDLE HandleOf(LPCVOID p);
    // The block's bytes as Lock and Size would give them, in one look-up and with its lock
    // count unchanged; empty for a stale handle.
    std::span<std::byte> Bytes(HANDLE h);

private:
    struct Block {
        PageBytes data;
        size_t size = 0; // what the caller asked for, answered by Size
        size_t capacity = 0; // what data holds; shrinking keeps the bytes in place
        bool moveable = false;
        bool discardable = false;
        unsigned lockCount = 0;
    };

    // The block a handle or a block address names, with its handle value; null when stale, with
    // the last error set to ERROR_INVALID_HANDLE.
    Block* Find(HANDLE h, DWORD& value);
    static HANDLE ToHandle(DWORD value);

    const Fault m_fault;
    const UINT m_discardableFlag;
    std::mutex m_mutex;
    HandleTable<Block> m_blocks;
    std::unordered_map<const void*, DWORD> m_handleByAddress;
};

} // namespace kernel
