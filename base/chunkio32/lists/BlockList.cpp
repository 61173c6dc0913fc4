// Walking a block list member by member, telling its end from damage.
#include <chunkio32/BlockList.h>

#include <pravane/kernel/Corruption.h>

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

Found FindChild(DRIFF& riff, const char* name, DWORD* size)
{
    const DWORD answer = riff.FindBlock(name, size);
    if (IsBlockAnswer(answer))
        return Found::Block;
    if (IsEndAnswer(answer))
        return Found::Missing;
    kernel::ReportCorrupt("a block before the one sought cannot be stepped over", __FILE__, __LINE__);
    return Found::Damaged;
}

} // namespace chunkio
