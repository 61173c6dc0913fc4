// Temporary wrappers that FromHandle makes for handles no object owns: one per handle, kept
// until the class library's idle clean-up. A wrapper never frees the handle it wraps.
#pragma once

#include <memory>
#include <unordered_map>

namespace classlib {

// Object must offer a way to forget its handle (Release) so that deleting it frees nothing.
template <class Handle, class Object>
class TempMap {
public:
    template <class Make>
    Object* Get(Handle handle, Make make)
    {
        auto& slot = m_objects[handle];
        if (!slot)
            slot = make(handle);
        return slot.get();
    }

    template <class Release>
    void Clear(Release release)
    {
        for (auto& [handle, object] : m_objects)
            release(*object);
        m_objects.clear();
    }

private:
    std::unordered_map<Handle, std::unique_ptr<Object>> m_objects;
};

} // namespace classlib
