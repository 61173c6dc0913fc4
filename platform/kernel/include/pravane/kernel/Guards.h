// Owners of kernel resources: open registry keys and global memory blocks, and the lock on a
// block for a scope, given back on every path out of it.
#pragma once

#include <win32/Memory.h>
#include <win32/Registry.h>

#include <utility>

namespace kernel {

// Owns a handle and gives it back with Close (a function object) when it ends. Move-only:
// Detach() hands the handle to a caller that gives it back itself.
template <class Handle, class Close>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) noexcept
        : m_handle(handle)
    {
    }
    UniqueHandle(UniqueHandle&& other) noexcept
        : m_handle(other.Detach())
    {
    }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        Reset(other.Detach());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    Handle Get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != nullptr; }

    // Gives back the handle held and lends its place to a call that makes one.
    Handle* Receive() noexcept
    {
        Reset();
        return &m_handle;
    }
    // Gives the handle up without closing it.
    Handle Detach() noexcept { return std::exchange(m_handle, nullptr); }
    // Gives back the handle held and takes `handle` in its place.
    void Reset(Handle handle = nullptr) noexcept
    {
        const Handle old = std::exchange(m_handle, handle);
        if (old && old != handle)
            Close {}(old);
    }

private:
    Handle m_handle = nullptr;
};

struct CloseRegKey {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};
struct FreeGlobalMemory {
    void operator()(HGLOBAL block) const noexcept { GlobalFree(block); }
};

// Owns an open registry key and closes it.
//     kernel::RegKey key;
//     if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS) ...
using RegKey = UniqueHandle<HKEY, CloseRegKey>;
// Owns a global memory block made by GlobalAlloc and frees it; Detach() hands the block over, to
// a caller or to the clipboard, which frees it from then on.
using GlobalMemory = UniqueHandle<HGLOBAL, FreeGlobalMemory>;

// Locks a global memory block for the scope and unlocks it at the end. Get() is the block's
// address, null when it could not be locked (a bad handle, a discarded block).
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL block) noexcept
        : m_block(block)
        , m_data(block ? GlobalLock(block) : nullptr)
    {
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    ~GlobalLockGuard()
    {
        if (m_data)
            GlobalUnlock(m_block);
    }

    void* Get() const noexcept { return m_data; }
    template <class T>
    T* As() const noexcept
    {
        return static_cast<T*>(m_data);
    }
    explicit operator bool() const noexcept { return m_data != nullptr; }

private:
    HGLOBAL m_block;
    void* m_data;
};

} // namespace kernel
