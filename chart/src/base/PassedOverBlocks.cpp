// The listener of the blocks chart reads pass over.
#include <jvchart/PassedOverBlocks.h>

#include <iterator>

namespace jvchart {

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

} // namespace jvchart
