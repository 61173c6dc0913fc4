// Owners of kernel resources: open registry keys and global memory blocks, and the lock on a
// block for a scope, given back on every path out of it.
#pragma once

#include <win32/Memory.h>
#include <win32/Registry.h>

#include <utility>

namespace kernel {

// Owns an open registry key and closes it. Move-only: Detach() hands the key to a caller that
// closes it.
//     kernel::RegKey key;
//     if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS) ...
class RegKey {
public:
    RegKey() = default;
    explicit RegKey(HKEY key) noexcept
        : m_key(key)
    {
    }
    RegKey(RegKey&& other) noexcept
        : m_key(other.Detach())
    {
    }
    RegKey& operator=(RegKey&& other) noexcept
    {
        Reset(other.Detach());
        return *this;
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey() { Reset(); }

    HKEY Get() const noexcept { return m_key; }
    explicit operator bool() const noexcept { return m_key != nullptr; }

    // Closes the key held and lends its place to a call that opens one.
    HKEY* Receive() noexcept
    {
        Reset();
        return &m_key;
    }
    HKEY Detach() noexcept { return std::exchange(m_key, nullptr); }
    void Reset(HKEY key = nullptr) noexcept
    {
        const HKEY old = std::exchange(m_key, key);
        if (old && old != key)
            RegCloseKey(old);
    }

private:
    HKEY m_key = nullptr;
};

// Owns a global memory block made by GlobalAlloc and frees it. Move-only: Detach() hands the
// block over, to a caller or to the clipboard, which frees it from then on.
class GlobalMemory {
public:
    GlobalMemory() = default;
    explicit GlobalMemory(HGLOBAL block) noexcept
        : m_block(block)
    {
    }
    GlobalMemory(GlobalMemory&& other) noexcept
        : m_block(other.Detach())
    {
    }
    GlobalMemory& operator=(GlobalMemory&& other) noexcept
    {
        Reset(other.Detach());
        return *this;
    }
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;
    ~GlobalMemory() { Reset(); }

    HGLOBAL Get() const noexcept { return m_block; }
    explicit operator bool() const noexcept { return m_block != nullptr; }

    HGLOBAL Detach() noexcept { return std::exchange(m_block, nullptr); }
    void Reset(HGLOBAL block = nullptr) noexcept
    {
        const HGLOBAL old = std::exchange(m_block, block);
        if (old && old != block)
            GlobalFree(old);
    }

private:
    HGLOBAL m_block = nullptr;
};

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
