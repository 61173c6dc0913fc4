// The engine's open list and its node read cache.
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
    list.insert(list.begin(), std::move(dict));
}

void Engine::CloseAll()
{
    list.clear(); // each context closes its handle
}

Dictionary* Engine::FindWritable(std::string_view name)
{
    for (auto& d : list)
        if (!d->cached && SameFileName(d->name, name))
            return d.get();
    return nullptr;
}

void NodeCache::Start()
{
    if (IsOn())
        return;
    try {
        m_block.assign(kLines * kNodesPerLine * kNodeSize, 0);
        m_lines.assign(kLines, Line {});
    } catch (const std::bad_alloc&) {
        m_block.clear(); // reads go to the file
        m_lines.clear();
    }
}

void NodeCache::Stop()
{
    std::vector<uint8_t>().swap(m_block);
    std::vector<Line>().swap(m_lines);
}

DictNode NodeCache::Read(const Dictionary& dict, int32_t n)
{
    if (n < 1)
        return kUnreadableNode;
    const DWORD offset = kNodeBase + kNodeSize * static_cast<DWORD>(n & ~7);
    const size_t index = (offset / 8) % kLines;
    uint8_t* bytes = &m_block[index * kNodesPerLine * kNodeSize];
    Line& line = m_lines[index];
    // Lines are keyed by the opening's serial, so a closed and reopened dictionary never sees
    // another file's nodes.
    if (line.serial != dict.serial || line.offset != offset) {
        DWORD got = 0;
        if (!SeekTo(dict.file, offset)
            || !ReadFile(dict.file, bytes, kNodesPerLine * kNodeSize, &got, nullptr)) {
            line = Line {};
            return kUnreadableNode;
        }
        // Nodes past the end of a short file read as free, like a failed seek.
        for (DWORD i = got - got % kNodeSize; i < kNodesPerLine * kNodeSize; i += kNodeSize)
            EncodeNode(kUnreadableNode, bytes + i);
        line.serial = dict.serial;
        line.offset = offset;
    }
    return DecodeNode(bytes + (n % kNodesPerLine) * kNodeSize);
}

} // namespace spell
