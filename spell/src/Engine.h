// The one spelling engine of the process: the list of open dictionaries and the node cache.
#pragma once

#include "Dictionary.h"

#include <memory>
#include <string_view>
#include <vector>

namespace spell {

class Engine {
public:
    // Most recently opened first; every walk over all dictionaries follows this order.
    std::vector<std::unique_ptr<Dictionary>> list;

    // While the cache is on, every dictionary is held in memory whole (a file has at most 65,535
    // nodes, 192 KiB), so a lookup reads no file at all. A writable dictionary's copy is renewed
    // from each file that replaces it, so it never goes stale. A dictionary that cannot be held
    // is read from its file.
    bool CacheOn() const { return m_cacheOn; }
    void StartCache();
    void StopCache();

    void PushFront(std::unique_ptr<Dictionary> dict);
    void CloseAll();

private:
    bool m_cacheOn = false;
};

Engine& TheEngine();

bool SameFileName(std::string_view a, std::string_view b);

} // namespace spell
