// The thread's listener of the blocks the database node and query readers pass over.
#include <jvcgi32/PassedOverBlocks.h>

namespace jvcgi32 {

chunkio::NotesListener<PassedOverBlocks>*& PassedOverBlocks::Listening()
{
    thread_local chunkio::NotesListener<PassedOverBlocks>* listening = nullptr;
    return listening;
}

} // namespace jvcgi32
