// The custom action buffer and its two blocks.
#include <jvcgi32/DR_Custom.h>

#include "FieldBlocks.h"
#include "StoredMembers.h"

#include <chunkio32/BlockList.h>

#include <algorithm>
#include <new>

DR_Custom::DR_Custom(unsigned char* data, unsigned long length)
    : m_buffer(data)
    , m_length(data ? length : 0)
{
}

DR_Custom::DR_Custom(DR_Custom& other)
{
    CopyFrom(other);
}

DR_Custom::DR_Custom(DR_Custom* other)
{
    if (other)
        CopyFrom(*other);
}

DR_Custom::~DR_Custom() = default;

DR_Custom& DR_Custom::operator=(const DR_Custom& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void DR_Custom::CopyFrom(const DR_Custom& other)
{
    std::unique_ptr<unsigned char[]> copy;
    if (other.m_buffer) {
        copy.reset(new unsigned char[other.m_length ? other.m_length : 1]);
        std::copy_n(other.m_buffer.get(), other.m_length, copy.get());
    }
    m_buffer = std::move(copy);
    m_length = m_buffer ? other.m_length : 0;
}

void DR_Custom::SetProperties(unsigned char* data, unsigned long length)
{
    m_buffer.reset(data);
    m_length = data ? length : 0;
}

int DR_Custom::Save(DRIFF& riff, int)
{
    jvcgi32::BlockWriter out(riff);
    if (!out.U32("BLNG", static_cast<uint32_t>(m_length)).Ok())
        return 0;
    // An empty buffer still writes its empty "BUFF".
    static const unsigned char kNothing = 0;
    return riff.MakeBlock("BUFF", m_buffer ? m_buffer.get() : &kNothing, static_cast<DWORD>(m_length)) == 0
        ? 1
        : 0;
}

int DR_Custom::Open(DRIFF& riff)
{
    // A block that cannot be stepped over would read as a missing one.
    if (!chunkio::ChildrenWhole(riff))
        return 0;
    jvcgi32::CheckSizes(riff, "the custom action buffer", jvcgi32::FourByteBlocks({ "BLNG" }));
    uint32_t length = 0;
    jvcgi32::BlockReader in(riff);
    if (!in.U32("BLNG", length).Ok())
        return 0;
    DWORD size = 0;
    DWORD found = riff.FindBlock("BUFF", &size);
    bool taken = false;
    // The allocation follows the block's real size, bounded by its file, never the stored
    // length alone; the two must agree for the pair to describe each other.
    if (found == BIO_DATA && size == length) {
        std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size ? size : 1]);
        if (bytes && (size == 0 || riff.ReadBlock(bytes.get(), size) == 0)) {
            m_buffer = std::move(bytes);
            m_length = length;
            taken = true;
        }
    } else if (found == BIO_ERR_EMPTYBLOCK && length == 0) {
        m_buffer.reset();
        m_length = 0;
        taken = true;
    }
    riff.ExitFromBlock();
    return taken ? 1 : 0;
}
