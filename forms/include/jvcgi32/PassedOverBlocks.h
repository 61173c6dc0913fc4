// The blocks the readers of database nodes and queries pass over: blocks of ids they do not know
// in a node, a query or an element, and the members they always store found missing beside such a
// block, which kept their values. DDB::Open and DQuery::Open answer 1 whatever they meet and
// report damage to the kernel's corruption report, so these notes are heard on the thread:
//     jvcgi32::PassedOverBlocks passed;
//     query.Open(riff);
//     for (const std::string& note : passed.Notes()) ...
#pragma once

#include <chunkio32/NotesListener.h>
#include <jvcgi32/Export.h>

#include <string>
#include <vector>

namespace jvcgi32 {

// Hears the notes of the reads on this thread while it lives (`Notes()`: one line a block, in
// reading order); one made while another lives hears them in its own life.
class JVCGI32_API PassedOverBlocks : public chunkio::NotesListener<PassedOverBlocks> {
public:
    // Gives the notes to the listener living, if any (the readers' side).
    static void Tell(std::vector<std::string>& notes) { Hand(notes); }

private:
    friend class chunkio::NotesListener<PassedOverBlocks>;
    static chunkio::NotesListener<PassedOverBlocks>*& Listening();
};

} // namespace jvcgi32
