// The one spelling engine of the process: the list of open dictionaries and the node read cache.
#pragma once

#include "Dictionary.h"

#include <memory>
#include <string_view>
#include <vector>

namespace spell {

// 512 lines of eight nodes, filled by one read each, for the read-only dictionaries.
class NodeCache {
public:
    static constexpr int kLines = 512;
    static constexpr int kNodesPerLine = 8;

    bool IsOn() const { return !m_block.empty(); }
    void Start();
    void Stop();
    DictNode Read(const Dictionary& dict, int32_t n);

private:
    struct Line {
        uint64_t serial = 0; // 0: empty
        DWORD offset = 0;
    };
    std::vector<uint8_t> m_block;
    std::vector<Line> m_lines;
};

class Engine {
public:
    // Most recently opened first; every walk over all dictionaries follows this order.
    std::vector<std::unique_ptr<Dictionary>> list;
    NodeCache cache;

    DictNode ReadNode(const Dictionary& dict, int32_t n)
    {
        if (dict.cached && cache.IsOn())
            return cache.Read(dict, n);
        return dict.ReadFileNode(n);
    }

    uint64_t NextSerial() { return ++m_serial; }
    void PushFront(std::unique_ptr<Dictionary> dict);
    void CloseAll();
    // The first writable dictionary opened under this name (compared without regard to case).
    Dictionary* FindWritable(std::string_view name);

private:
    uint64_t m_serial = 0;
};

Engine& TheEngine();

bool SameFileName(std::string_view a, std::string_view b);

// Calls visit(n, node) for each node of the group that starts at first, in stored order, up to
// the node that ends the group. A group that runs past 64 nodes or past L, or reaches a free or
// unreadable node, is damage: the visit stops there. visit returns false to stop early.
template <class Visit>
void ForEachInGroup(Engine& engine, const Dictionary& dict, int32_t first, Visit&& visit)
{
    for (int32_t n = first, seen = 0; n <= dict.Last() && seen < kMaxGroup; ++n, ++seen) {
        DictNode node = engine.ReadNode(dict, n);
        if (node.IsFree() || !visit(n, node) || node.IsLast())
            return;
    }
}

} // namespace spell
