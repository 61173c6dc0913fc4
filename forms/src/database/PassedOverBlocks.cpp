// The listener of the blocks the database node and query readers pass over.
#include <jvcgi32/PassedOverBlocks.h>

#include <iterator>

namespace jvcgi32 {

namespace {

thread_local PassedOverBlocks* tListening = nullptr;

} // namespace

PassedOverBlocks::PassedOverBlocks()
    : m_outer(tListening)
{
    tListening = this;
}

PassedOverBlocks::~PassedOverBlocks()
{
    tListening = m_outer;
}

void PassedOverBlocks::Tell(std::vector<std::string>& notes)
{
    if (tListening)
        tListening->m_notes.insert(tListening->m_notes.end(), std::make_move_iterator(notes.begin()),
            std::make_move_iterator(notes.end()));
    notes.clear();
}

} // namespace jvcgi32
