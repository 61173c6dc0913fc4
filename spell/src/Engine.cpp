// The engine's open list and its node cache.
#include "Engine.h"

#include <cctype>

namespace spell {

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

bool SameFileName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

void Engine::PushFront(std::unique_ptr<Dictionary> dict)
{
    if (m_cacheOn)
        dict->Hold();
    list.insert(list.begin(), std::move(dict));
}

void Engine::CloseAll()
{
    list.clear(); // each context closes its handle
}

void Engine::StartCache()
{
    if (m_cacheOn)
        return;
    m_cacheOn = true;
    for (auto& d : list)
        d->Hold();
}

void Engine::StopCache()
{
    m_cacheOn = false;
    for (auto& d : list)
        std::vector<uint8_t>().swap(d->held);
}

} // namespace spell
