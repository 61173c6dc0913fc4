// Members against how their writers store them.
#include "StoredMembers.h"

#include <jvcgi32/PassedOverBlocks.h>

#include <chunkio32/LevelChecks.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <vector>

namespace jvcgi32 {

void CheckMembers(DRIFF& riff, const std::string& where, const std::vector<const char*>& blocks,
    const char* twice, const std::vector<chunkio::StoredSize>& sizes)
{
    // Ids are compared rather than names: each listed name is turned into its id by this DRIFF
    // whenever a block is tested.
    const auto known = [&](DWORD id) {
        return std::any_of(
            blocks.begin(), blocks.end(), [&](const char* name) { return riff.GetBlockID(name) == id; });
    };
    chunkio::LevelFindings found = chunkio::CheckLevel(riff, { where, known, blocks, blocks, sizes });
    // Only a block stored twice counts as corruption; the other findings go on as notes, and the
    // call returns normally either way.
    if (found.storedTwice)
        kernel::ReportCorrupt(twice, __FILE__, __LINE__);
    PassedOverBlocks::Tell(found.notes);
}

void CheckSizes(DRIFF& riff, const std::string& where, const std::vector<chunkio::StoredSize>& sizes)
{
    // With every id accepted and both block lists empty, only the sizes are left to be judged.
    chunkio::LevelFindings found
        = chunkio::CheckLevel(riff, { where, [](DWORD) { return true; }, {}, {}, sizes });
    PassedOverBlocks::Tell(found.notes);
}

// Pairs each name with the size 4, in the order given and with duplicates kept; an empty list
// gives an empty vector.
std::vector<chunkio::StoredSize> FourByteBlocks(std::initializer_list<const char*> names)
{
    std::vector<chunkio::StoredSize> sizes;
    for (const char* name : names)
        sizes.push_back({ name, 4 });
    return sizes;
}

} // namespace jvcgi32
