// The members of a database node, a query or an element checked against how their writers store
// them: each block once.
#pragma once

#include <chunkio32/DRIFF.h>
#include <chunkio32/LevelChecks.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace jvcgi32 {

// Walks the children of the container the DRIFF stands on (it enters and exits it): its writer
// stores each of `blocks` once. A block stored twice (a damaged id that became its neighbour's) is
// reported to the corruption report as `twice`; blocks of other ids, and beside them the blocks
// found missing, are told to PassedOverBlocks as notes naming `where`; so is each of `sizes` stored
// at another size, which its reader reads as far as it goes.
void CheckMembers(DRIFF& riff, const std::string& where, const std::vector<const char*>& blocks,
    const char* twice, const std::vector<chunkio::StoredSize>& sizes = {});

// Walks the children of the container the DRIFF stands on (it enters and exits it) for the readers
// that take what they do not know as it comes: each of `sizes` stored at another size is told to
// PassedOverBlocks as a note naming `where`.
void CheckSizes(DRIFF& riff, const std::string& where, const std::vector<chunkio::StoredSize>& sizes);

// Numbers of four bytes, as every writer stores them.
std::vector<chunkio::StoredSize> FourByteBlocks(std::initializer_list<const char*> names);

} // namespace jvcgi32
