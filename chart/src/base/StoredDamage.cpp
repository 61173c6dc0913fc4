// Damage met in reading a chart's blocks.
#include "StoredDamage.h"

#include <jvchart/PassedOverBlocks.h>

#include <iterator>
#include <utility>

namespace jvchart {

namespace {

// Gathers the damage and the passed-over blocks of a chart read and tells them when the read ends.
// Reads may nest: this pointer names the innermost one on the thread, and each read keeps its
// outer one and restores it, so they must end in reverse order. The helpers below look at levels
// and blocks; CheckLevel feeds its findings into the read, while the others just return theirs.
thread_local StoredDamage* tReading = nullptr;

} // namespace

StoredDamage::StoredDamage()
    : m_outer(tReading)
{
    m_heard.emplace();
    tReading = this;
}

StoredDamage::~StoredDamage()
{
    tReading = m_outer;
    const char* what = m_what ? m_what : m_heard->What();
    m_heard.reset(); // so that the report below reaches the caller's listener
    if (what)
        kernel::ReportCorrupt(what, __FILE__, __LINE__);
    else if (m_outer)
        m_outer->m_passedOver.insert(m_outer->m_passedOver.end(),
            std::make_move_iterator(m_passedOver.begin()), std::make_move_iterator(m_passedOver.end()));
    else
        PassedOverBlocks::Tell(m_passedOver);
}

void StoredDamage::Note(const char* what)
{
    // The first damage wins, and later ones are dropped.
    if (!m_what)
        m_what = what;
}

void StoredDamage::PassOver(std::string note)
{
    m_passedOver.push_back(std::move(note));
}

void CheckLevel(DRIFF& riff, const chunkio::StoredLevel& level, const char* twice, StoredDamage& damage)
{
    chunkio::LevelFindings found = chunkio::CheckLevel(riff, level);
    if (found.storedTwice)
        damage.Note(twice);
    for (std::string& note : found.notes)
        damage.PassOver(std::move(note));
}

chunkio::Found FindData(DRIFF& riff, const char* name, DWORD* size)
{
    const DWORD answer = riff.FindBlock(name, size);
    if (answer == BIO_DATA)
        return chunkio::Found::Block;
    // An answer that is neither plain data nor an end, such as a list of that name, counts as
    // damage and not as absence.
    return chunkio::IsEndAnswer(answer) ? chunkio::Found::Missing : chunkio::Found::Damaged;
}

bool HidesList(DRIFF& riff, const char* type, const std::function<bool(DWORD id)>& known)
{
    chunkio::BlockList children(riff);
    while (children.Next())
        if (children.Kind() == BIO_DATA && !known(children.Id()) && chunkio::HoldsListType(riff, type))
            return true;
    return false;
}

} // namespace jvchart
