// Optimising a user dictionary: the nodes are merged and compacted in memory, and the result
// replaces the dictionary's file in one step only when every phase succeeded, so an interrupted
// or failed run leaves the dictionary as it was.
#include "Operations.h"

#include "Engine.h"
#include "FileReplace.h"
#include "GroupMerger.h"

#include <pravane/kernel/Corruption.h>

#include <vector>

namespace spell {

namespace {

// Reads the whole node block with one call and decodes it so that array index and node number
// agree: node n starts at byte (n - 1) * kNodeSize, so node 1 comes from offset 0. Index 0 is not
// filled from the file.
bool LoadNodes(const Dictionary& dict, NodeArray& out)
{
    const int32_t last = dict.Last();
    // A dictionary without nodes is refused as well. Optimize applies the same upper bound to the
    // merged array.
    if (last < 1 || last >= kFreeChild)
        return kernel::Corrupt("last node out of range");
    std::vector<uint8_t> bytes(static_cast<size_t>(last) * kNodeSize);
    if (!dict.ReadNodes(1, bytes))
        return kernel::Corrupt("the header promises more nodes than the file holds");
    out.nodes.resize(static_cast<size_t>(last) + 1);
    for (int32_t n = 1; n <= last; ++n) {
        const DictNode node = DecodeNode(&bytes[static_cast<size_t>(n - 1) * kNodeSize]);
        // The file's free mark becomes NodeArray::kFree, a value that LinkValid rejects as a
        // child.
        out.nodes[n] = MemNode { node.IsFree() ? NodeArray::kFree : node.child, node.letter };
    }
    return true;
}

} // namespace

// Returns 1 when the dictionary was optimised or there is nothing to do, and 0 when the name is
// empty or the lock, the load, the merge or the replacement fails.
int Optimize(std::string_view fileName, OPTIMIZEPROC proc)
{
    if (fileName.empty())
        return 0;
    Engine& engine = TheEngine();
    Dictionary* dict = nullptr;
    for (auto& d : engine.list) {
        if (!d->cached && d->open && !d->header.optimized && SameFileName(d->name, fileName)) {
            dict = d.get();
            break;
        }
    }
    if (!dict)
        return 1; // nothing to do
    const std::unique_ptr<kernel::FileUpdateLock> lock = LockForUpdate(*dict);
    if (!lock)
        return 0;
    // The flag is tested again because the search above read it before the lock was held.
    if (dict->header.optimized)
        return 1; // another process optimised it meanwhile

    NodeArray nodes;
    if (!LoadNodes(*dict, nodes))
        return 0;
    const ProgressProc progress = [proc](int value) {
        if (proc)
            proc(value);
    };
    const MergeResult merged = MergeGroups(nodes, progress);
    if (merged == MergeResult::Damaged)
        kernel::ReportCorrupt(
            "groups without an end, holding a letter twice, shared, looping or too deep", __FILE__, __LINE__);
    if (merged != MergeResult::Done || nodes.Last() >= kFreeChild)
        return 0;

    // The changes go into a copy, so a failed replacement does not leave these values in
    // dict->header through this code. If 1000 nodes merge into 400, last and allocated both become
    // 400.
    DictHeader header = dict->header;
    header.last = static_cast<int32_t>(nodes.Last());
    header.allocated = header.last;
    header.optimized = 1;
    header.headerOffset = 0;
    if (!ReplaceDictionaryFile(*dict, header, FileImage(header, nodes), Durability::Synced))
        return 0;
    dict->mayShare = true;
    return 1;
}

// Answers from the first entry with this name, even a cached or closed one, which Optimize would
// pass over. An unknown name gives 0, like a dictionary not yet optimised.
int OptimizedFlag(std::string_view fileName)
{
    if (fileName.empty())
        return 0;
    for (const auto& d : TheEngine().list)
        if (SameFileName(d->name, fileName))
            return d->header.optimized ? 1 : 0;
    return 0;
}

} // namespace spell
