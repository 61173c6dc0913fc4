// The sizes the document's writer gives its blocks of fixed size, and the walk that holds a stored
// flow's blocks against them: a block one byte short is read as missing, or in part, by the reader
// that takes it, and must not pass unnamed.
#pragma once

#include <chunkio32/DRIFF.h>

#include <vector>

namespace wordhost {

// A block of a fixed size stored at another.
struct OddBlock {
    int piece; // the flow's piece it lies in, counted from 1; 0 for a block of the flow's own
    int pieceType; // that piece's stored type, -1 when it cannot be read
    DWORD id;
    DWORD size;
    DWORD written; // the size its writer gives it
};

// The size every writer of documents gives a plain block of the id; 0 when it varies (text, marks,
// lists of widths) or the id is none the reader knows.
DWORD WrittenSize(DWORD id);

// The blocks of the flow's list "FLOW" in the container the DRIFF stands in, at any depth (its
// table cells' flows too), whose size is not the one their writer gives them. Where a block cannot
// be stepped over the walk stops: the flow's read names that.
std::vector<OddBlock> OddSizedBlocks(DRIFF& riff);

} // namespace wordhost
