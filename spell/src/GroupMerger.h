// Dictionary optimisation over nodes held in memory: identical sibling groups are merged bottom
// up (the trie becomes a word graph), the freed nodes are squeezed out, and the result is checked.
// The library runs it on a user dictionary; dctbuild runs it on main dictionaries.
#pragma once

#include "Dictionary.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace spell {

struct MemNode {
    uint32_t child = 0;
    uint8_t letter = 0;
    bool operator==(const MemNode&) const = default;
};

// Nodes 1..L; index 0 is unused so node numbers index directly.
class NodeArray {
public:
    static constexpr uint32_t kFree = 0xFFFFFFFF;

    std::vector<MemNode> nodes { MemNode {} };

    uint32_t Last() const { return static_cast<uint32_t>(nodes.size() - 1); }
    bool LinkValid(uint32_t child) const { return child != 0 && child != kFree && child <= Last(); }
};

enum class MergeResult {
    Done,
    Damaged, // a group without its end mark within 64 nodes or holding a letter twice, groups sharing
             // nodes, a loop, links too deep
    NoGapList, // the compaction's gap list could not be had
    FreeNodeLeft, // the check found a free node after compaction
};

using ProgressProc = std::function<void(int)>;

// The bytes of a dictionary file: the header, then nodes 1..L of the array.
std::vector<uint8_t> FileImage(const DictHeader& header, const NodeArray& dict);

// Runs merging, compaction and the check, reporting the progress values of each phase. On
// Done, the array holds exactly the nodes 1..L of the optimised dictionary.
MergeResult MergeGroups(NodeArray& dict, const ProgressProc& progress);

} // namespace spell
