// Damage met in reading a chart's blocks.
#include "StoredDamage.h"

#include <array>

namespace jvchart {

StoredDamage::StoredDamage()
{
    m_heard.emplace();
}

StoredDamage::~StoredDamage()
{
    const char* what = m_what ? m_what : m_heard->What();
    m_heard.reset(); // so that the report below reaches the caller's listener
    if (what)
        kernel::ReportCorrupt(what, __FILE__, __LINE__);
}

void StoredDamage::Note(const char* what)
{
    if (!m_what)
        m_what = what;
}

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
    while (children.Next())
        ids = ids && IsBlockId(children.Id());
    return ids && !children.Damaged();
}

chunkio::Found FindData(DRIFF& riff, const char* name, DWORD* size)
{
    const DWORD answer = riff.FindBlock(name, size);
    if (answer == BIO_DATA)
        return chunkio::Found::Block;
    return chunkio::IsEndAnswer(answer) ? chunkio::Found::Missing : chunkio::Found::Damaged;
}

bool HidesList(DRIFF& riff, const char* type, const std::function<bool(DWORD id)>& known)
{
    const DWORD typeId = riff.GetBlockID(type);
    chunkio::BlockList children(riff);
    while (children.Next()) {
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
