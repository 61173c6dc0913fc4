// The members of a database node, a query or an element checked against how their writers store
// them: each block once.
#pragma once

#include <chunkio32/DRIFF.h>

#include <string>
#include <vector>

namespace jvcgi32 {

// Walks the children of the container the DRIFF stands on (it enters and exits it): its writer
// stores each of `blocks` once. A block stored twice (a damaged id that became its neighbour's) is
// reported to the corruption report as `twice`; blocks of other ids, and beside them the blocks
// found missing, are told to PassedOverBlocks as notes naming `where`.
void CheckMembers(
    DRIFF& riff, const std::string& where, const std::vector<const char*>& blocks, const char* twice);

} // namespace jvcgi32
