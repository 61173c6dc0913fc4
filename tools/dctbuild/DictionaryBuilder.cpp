// The in-memory trie and the finished file.
#include "DictionaryBuilder.h"

#include "Alphabet.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace dctbuild {

namespace {

// Lays out the group of the letters at position depth of words[lo, hi) (all longer than depth
// and sharing their first depth letters), then the groups below it; returns its first node.
uint32_t BuildGroup(
    spell::NodeArray& trie, const std::vector<std::string>& words, size_t lo, size_t hi, size_t depth)
{
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = lo; i < hi;) {
        size_t j = i + 1;
        while (j < hi && words[j][depth] == words[i][depth])
            ++j;
        runs.emplace_back(i, j);
        i = j;
    }
    const auto first = static_cast<uint32_t>(trie.nodes.size());
    trie.nodes.resize(trie.nodes.size() + runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        auto [a, b] = runs[r];
        uint8_t letter = spell::CodeOf(words[a][depth]);
        if (words[a].size() == depth + 1) { // sorted, so a word ending here comes first
            letter |= spell::kWordEnd;
            ++a;
        }
        if (r + 1 == runs.size())
            letter |= spell::kLastInGroup;
        const uint32_t child = a < b ? BuildGroup(trie, words, a, b, depth + 1) : 0;
        trie.nodes[first + r] = spell::MemNode { child, letter };
    }
    return first;
}

// Renumbers the groups breadth first from the root, so that the groups every lookup passes
// through (the first letters, then the second) lie together at the front of the file, close in
// memory and in the file's pages.
spell::NodeArray BreadthFirst(const spell::NodeArray& dict)
{
    spell::NodeArray out;
    std::vector<uint32_t> placed(dict.nodes.size(), 0); // old group start -> new group start
    std::deque<uint32_t> queue { 1 };
    placed[1] = 1;
    uint32_t next = 1;
    std::vector<uint32_t> order; // old group starts in new order
    while (!queue.empty()) {
        const uint32_t group = queue.front();
        queue.pop_front();
        order.push_back(group);
        uint32_t n = group;
        for (;; ++n) {
            const uint32_t child = dict.nodes[n].child;
            if (dict.LinkValid(child) && placed[child] == 0) {
                placed[child] = 1; // discovered; numbered when laid out below
                queue.push_back(child);
            }
            if (dict.nodes[n].letter & spell::kLastInGroup)
                break;
        }
    }
    for (uint32_t group : order) {
        placed[group] = next;
        for (uint32_t n = group;; ++n, ++next)
            if (dict.nodes[n].letter & spell::kLastInGroup) {
                ++next;
                break;
            }
    }
    out.nodes.reserve(dict.nodes.size());
    for (uint32_t group : order) {
        for (uint32_t n = group;; ++n) {
            spell::MemNode node = dict.nodes[n];
            if (dict.LinkValid(node.child))
                node.child = placed[node.child];
            out.nodes.push_back(node);
            if (node.letter & spell::kLastInGroup)
                break;
        }
    }
    return out;
}

} // namespace

size_t OneLetterWords(const std::vector<std::string>& words)
{
    return static_cast<size_t>(
        std::count_if(words.begin(), words.end(), [](const std::string& w) { return w.size() == 1; }));
}

BuiltDictionary BuildDictionary(const std::vector<std::string>& words)
{
    BuiltDictionary built;
    built.words = words.size();
    built.oneLetter = OneLetterWords(words);
    BuildGroup(built.nodes, words, 0, words.size(), 0);
    built.trieNodes = built.nodes.Last();
    // A trie built here always has single parents, group ends and valid links: merging succeeds.
    spell::MergeGroups(built.nodes, {});
    built.nodes = BreadthFirst(built.nodes);
    return built;
}

std::vector<uint8_t> DictionaryFile(const BuiltDictionary& dict, const std::string& title)
{
    spell::DictHeader header;
    std::memcpy(header.title.data(), title.data(), std::min<size_t>(title.size(), 65));
    header.last = static_cast<int32_t>(dict.nodes.Last());
    header.allocated = header.last;
    header.words
        = static_cast<int32_t>(dict.words + 1); // as a made dictionary counts: one more than its words
    header.optimized = 1;
    return spell::FileImage(header, dict.nodes);
}

} // namespace dctbuild
