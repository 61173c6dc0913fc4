// Tables that turn platform objects into typed 32-bit handle values and back.
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace kernel {

// The top byte of a handle value names its table, so a handle of one kind never finds an object
// of another. Values from 0x80 up are left to predefined handles (registry roots).
enum class HandleKind : uint8_t {
    Global = 0x01,
    Local,
    File,
    FindFile,
    RegistryKey,
    Module,
    Window = 0x10,
    Menu,
    Icon,
    Cursor,
    Accelerator,
    ImageList,
    Resource,
    RemoteWindow, // a window another program published
    DeviceContext = 0x20,
    Pen,
    Brush,
    Font,
    Bitmap,
    Region,
    Palette,
    Metafile,
    EnhMetafile,
    ExtPen,
};

inline HandleKind KindOfHandle(DWORD value)
{
    return static_cast<HandleKind>(value >> 24);
}

// Owns objects of one kind and hands out handle values (kind << 24 | slot). Slots are not reused
// until the 24-bit counter wraps, so a stale handle fails cleanly instead of finding a newcomer.
template <class T>
class HandleTable {
public:
    explicit HandleTable(HandleKind kind)
        : m_kind(kind)
    {
    }
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Takes ownership; returns 0 when the table is full.
    DWORD Add(std::unique_ptr<T> object)
    {
        std::lock_guard lock(m_mutex);
        if (m_objects.size() >= kMaxSlot)
            return 0;
        DWORD value;
        do {
            m_next = m_next % kMaxSlot + 1;
            value = (static_cast<DWORD>(m_kind) << 24) | m_next;
        } while (m_objects.contains(value));
        m_objects.emplace(value, std::move(object));
        return value;
    }

    // The object behind a handle of this table, or null when the handle is stale or foreign.
    T* Find(DWORD value) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(value);
        return it == m_objects.end() ? nullptr : it->second.get();
    }

    // Gives the object back to the caller and retires the handle; null when unknown.
    std::unique_ptr<T> Remove(DWORD value)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(value);
        if (it == m_objects.end())
            return nullptr;
        std::unique_ptr<T> object = std::move(it->second);
        m_objects.erase(it);
        return object;
    }

    // Calls fn(handle, object&) for every live object, in no particular order.
    template <class Fn>
    void ForEach(Fn&& fn) const
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [value, object] : m_objects)
            fn(value, *object);
    }

    size_t Size() const
    {
        std::lock_guard lock(m_mutex);
        return m_objects.size();
    }

    HandleKind Kind() const { return m_kind; }

private:
    static constexpr DWORD kMaxSlot = 0xFFFFFF;
    HandleKind m_kind;
    mutable std::recursive_mutex m_mutex;
    DWORD m_next = 0;
    std::unordered_map<DWORD, std::unique_ptr<T>> m_objects;
};

// Handle value of a typed handle and back (HandleToULong/ULongToHandle with the handle's type).
template <class H>
inline H MakeHandle(DWORD value)
{
    return static_cast<H>(ULongToHandle(value));
}

} // namespace kernel
