// The thread's listener of the blocks chart reads pass over.
#include <jvchart/PassedOverBlocks.h>

namespace jvchart {

chunkio::NotesListener<PassedOverBlocks>*& PassedOverBlocks::Listening()
{
    thread_local chunkio::NotesListener<PassedOverBlocks>* listening = nullptr;
    return listening;
}

} // namespace jvchart
