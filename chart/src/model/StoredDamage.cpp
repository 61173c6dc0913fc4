// Damage met in reading a chart's blocks.
#include "StoredDamage.h"

#include <jvchart/PassedOverBlocks.h>

#include <array>
#include <iterator>
#include <utility>

namespace jvchart {

namespace {

// Gathers damage and passed-over blocks while a chart is read, and holds the block checks that go
// with it. StoredDamage objects nest on a thread through tReading: the constructor remembers the
// outer object and the destructor puts it back, so they must end in reverse order of creation. The
// outcome appears at destruction. Damage is reported and the notes are dropped with it; without
// damage the notes go to the outer object or, at the outermost level, to PassedOverBlocks.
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
    // A text given to Note takes precedence over what the listener heard.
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

// The first text wins. The pointer is kept, not a copy, so the text must outlive this object.
void StoredDamage::Note(const char* what)
{
    if (!m_what)
        m_what = what;
}

void StoredDamage::PassOver(std::string note)
{
    m_passedOver.push_back(std::move(note));
}

// An id counts as one when its four bytes are printable ASCII, 0x20 to 0x7E; 0x00000001 fails on
// its zero bytes.
bool IsBlockId(DWORD id)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const DWORD c = (id >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

bool ChildrenHoldTogether(DRIFF& riff)
{
    chunkio::BlockList children(riff);
    bool ids = true;
    // The walk goes on after a bad id, so that Damaged() speaks for the full list of children.
    while (children.Next())
        ids = ids && IsBlockId(children.Id());
    return ids && !children.Damaged();
}

void PassOverUnknown(
    DRIFF& riff, const std::string& where, const std::function<bool(DWORD id)>& known, StoredDamage& damage)
{
    chunkio::BlockList children(riff);
    DWORD previous = 0;
    for (bool first = true; children.Next(); first = false) {
        const DWORD id = children.Id();
        if (IsBlockId(id) && !known(id))
            damage.PassOver(chunkio::PassedOverNote(
                where, id, first ? std::string("at its start") : "after " + chunkio::BlockName(previous)));
        // Moves on past known and unknown blocks alike, so a note names the block directly before
        // the unknown one.
        previous = id;
    }
}

chunkio::Found FindData(DRIFF& riff, const char* name, DWORD* size)
{
    const DWORD answer = riff.FindBlock(name, size);
    if (answer == BIO_DATA)
        return chunkio::Found::Block;
    // Reaching the end means the block is simply absent; other answers count as damage.
    return chunkio::IsEndAnswer(answer) ? chunkio::Found::Missing : chunkio::Found::Damaged;
}

// Looks for a list that appears as a plain data block under an unknown id, told by the list type
// in its first four bytes.
bool HidesList(DRIFF& riff, const char* type, const std::function<bool(DWORD id)>& known)
{
    const DWORD typeId = riff.GetBlockID(type);
    chunkio::BlockList children(riff);
    while (children.Next()) {
        // A block shorter than four bytes cannot hold a type, and a known id has a meaning of its
        // own.
        if (children.Kind() != BIO_DATA || children.Size() < 4 || known(children.Id()))
            continue;
        std::array<uint8_t, 4> head {};
        const DWORD result = riff.ReadBlock(head.data(), static_cast<DWORD>(head.size()));
        if ((result == 0 || result == BIO_ERR_SHORTREAD) && kernel::LoadLE<uint32_t>(head.data()) == typeId)
            return true;
    }
    return false;
}

} // namespace jvchart
