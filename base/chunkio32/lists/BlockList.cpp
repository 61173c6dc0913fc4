// Walking a block list member by member, telling its end from damage.
#include <chunkio32/BlockList.h>

#include <pravane/kernel/Corruption.h>

#include <cstdio>

namespace chunkio {

bool IsBlockAnswer(DWORD answer)
{
    return answer == BIO_RIFF || answer == BIO_LIST || answer == BIO_DATA;
}

bool IsEndAnswer(DWORD answer)
{
    return answer == BIO_ERR_ENDOFRIFF || answer == BIO_ERR_ENDOFLIST || answer == BIO_ERR_EMPTYRIFF
        || answer == BIO_ERR_EMPTYLIST || answer == BIO_ERR_NOBLOCK || answer == BIO_ERR_EMPTYFILE;
}

BlockList::BlockList(DRIFF& riff)
    : m_riff(riff)
    , m_answer(riff.EnterIntoBlock(&m_id, &m_size))
{
}

BlockList::~BlockList()
{
    m_riff.ExitFromBlock();
}

bool BlockList::Next()
{
    if (m_started && IsBlockAnswer(m_answer))
        m_answer = m_riff.NextBlock(&m_id, &m_size);
    m_started = true;
    if (IsBlockAnswer(m_answer))
        return true;
    if (Damaged())
        return kernel::Corrupt("a list's member cannot be stepped to");
    return false;
}

bool ChildrenFillIt(DRIFF& riff)
{
    BlockList children(riff);
    while (children.Next()) { }
    return !children.Damaged();
}

namespace {

Found Told(DWORD answer)
{
    if (IsBlockAnswer(answer))
        return Found::Block;
    if (IsEndAnswer(answer))
        return Found::Missing;
    kernel::ReportCorrupt("a block before the one sought cannot be stepped over", __FILE__, __LINE__);
    return Found::Damaged;
}

} // namespace

Found FindChild(DRIFF& riff, const char* name, DWORD* size)
{
    return Told(riff.FindBlock(name, size));
}

Found FindList(DRIFF& riff, const char* name, DWORD* size)
{
    const DWORD answer = riff.FindBlock(name, size);
    if (answer == BIO_DATA || answer == BIO_RIFF) {
        kernel::ReportCorrupt("a block stands where a list should", __FILE__, __LINE__);
        return Found::Damaged;
    }
    return Told(answer);
}

bool HasChildren(DRIFF& riff, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const Found found = FindChild(riff, name);
        riff.ExitFromBlock();
        if (found == Found::Missing)
            return kernel::Corrupt("a block its writer always stores is missing");
        if (found == Found::Damaged)
            return false;
    }
    return true;
}

bool IsPrintableId(DWORD id)
{
    for (int i = 0; i < 4; ++i)
        if (const DWORD c = (id >> (8 * i)) & 0xFF; c < 0x20 || c > 0x7E)
            return false;
    return true;
}

bool ChildrenWhole(DRIFF& riff)
{
    BlockList children(riff);
    while (children.Next())
        if (!IsPrintableId(children.Id()))
            return kernel::Corrupt("a block's id is not four printable characters");
    return !children.Damaged();
}

bool HoldsListType(DRIFF& riff, const char* type)
{
    uint8_t bytes[4] = {};
    const DWORD read = riff.ReadBlock(bytes, sizeof bytes);
    return (read == 0 || read == BIO_ERR_SHORTREAD)
        && kernel::LoadLE<uint32_t>(bytes) == riff.GetBlockID(type);
}

bool HasDamagedList(DRIFF& riff, const char* type)
{
    BlockList children(riff);
    while (children.Next())
        if (children.Kind() == BIO_DATA && HoldsListType(riff, type))
            return true;
    return false;
}

std::string BlockName(DWORD id)
{
    if (!IsPrintableId(id)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(id));
        return hex;
    }
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += static_cast<char>(id >> (8 * i));
    return "\"" + name + "\"";
}

std::string PassedOverNote(const std::string& where, DWORD id, const std::string& place)
{
    return where + ": the block " + BlockName(id) + " " + place + ", which it does not know, was passed over";
}

} // namespace chunkio
