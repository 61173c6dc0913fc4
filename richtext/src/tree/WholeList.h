// The pieces' own lists found and checked whole before they are read.
#pragma once

#include <chunkio32/BlockList.h>
#include <pravane/kernel/Corruption.h>

namespace richtext {

// Finds the list `name` in the current block and checks that its members fill it. A list that is
// missing, stands as a plain block or does not step to its end is damage, reported as such. Like
// FindBlock it enters the current block: exit after.
inline bool FindWholeList(DRIFF& riff, const char* name)
{
    switch (chunkio::FindList(riff, name)) {
    case chunkio::Found::Block:
        return chunkio::ChildrenFillIt(riff);
    case chunkio::Found::Missing:
        return kernel::Corrupt("a list a piece stores is missing");
    case chunkio::Found::Damaged:
        break;
    }
    return false;
}

} // namespace richtext
