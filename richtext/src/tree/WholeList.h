// The pieces' own lists found, and checked whole before they are read.
#pragma once

#include <chunkio32/BlockList.h>
#include <pravane/kernel/Corruption.h>

namespace richtext {

// Finds the list `name` in the current block. A list that is missing or stands as a plain block is
// damage, reported as such. Like FindBlock it enters the current block: exit after.
inline bool FindStoredList(DRIFF& riff, const char* name)
{
    switch (chunkio::FindList(riff, name)) {
    case chunkio::Found::Block:
        return true;
    case chunkio::Found::Missing:
        return kernel::Corrupt("a list a piece stores is missing");
    case chunkio::Found::Damaged:
        break;
    }
    return false;
}

// FindStoredList, and the list's members step to its end, each with a printable id.
inline bool FindWholeList(DRIFF& riff, const char* name)
{
    return FindStoredList(riff, name) && chunkio::ChildrenWhole(riff);
}

} // namespace richtext
