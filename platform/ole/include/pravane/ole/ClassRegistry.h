// The allow-list of classes that may be made by class id: only a registered class is ever made,
// whatever id a caller or a document names. Each kind of object (hosted controls, embeddable
// objects) keeps a registry of its own factories.
#pragma once

#include <win32/OleTypes.h>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace ole {

template <class Factory>
class ClassRegistry {
public:
    // Registers or replaces the class's factory.
    void Register(REFCLSID clsid, Factory factory)
    {
        std::lock_guard lock(m_mutex);
        for (auto& entry : m_classes) {
            if (entry.first == clsid) {
                entry.second = std::move(factory);
                return;
            }
        }
        m_classes.emplace_back(clsid, std::move(factory));
    }
    void Unregister(REFCLSID clsid)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_classes, [&](const auto& entry) { return entry.first == clsid; });
    }
    std::optional<Factory> Find(REFCLSID clsid) const
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_classes) {
            if (entry.first == clsid)
                return entry.second;
        }
        return std::nullopt;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<CLSID, Factory>> m_classes;
};

} // namespace ole
