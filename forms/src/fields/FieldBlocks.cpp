// The chained block reader and writer of the form objects.
#include "FieldBlocks.h"

#include <pravane/kernel/ByteOrder.h>

#include <string>

namespace jvcgi32 {

bool BlockReader::ReadNumber(const char* name, uint8_t* bytes, unsigned width)
{
    if (!m_ok)
        return false;
    DWORD size = 0;
    DWORD found = m_riff.FindBlock(name, &size);
    DWORD read = found == BIO_DATA ? m_riff.ReadBlock(bytes, width) : found;
    m_riff.ExitFromBlock();
    // A longer block fills the member and still breaks the chain as a short read.
    bool filled = found == BIO_DATA && (read == 0 || read == BIO_ERR_SHORTREAD);
    m_ok = found == BIO_DATA && read == 0;
    return filled;
}

BlockReader& BlockReader::U32(const char* name, uint32_t& value)
{
    uint8_t bytes[4];
    kernel::StoreLE(bytes, value);
    if (ReadNumber(name, bytes, sizeof bytes))
        value = kernel::LoadLE<uint32_t>(bytes);
    return *this;
}

BlockReader& BlockReader::I32(const char* name, int32_t& value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    U32(name, bits);
    value = static_cast<int32_t>(bits);
    return *this;
}

BlockReader& BlockReader::U16(const char* name, uint16_t& value)
{
    uint8_t bytes[2];
    kernel::StoreLE(bytes, value);
    if (ReadNumber(name, bytes, sizeof bytes))
        value = kernel::LoadLE<uint16_t>(bytes);
    return *this;
}

BlockReader& BlockReader::Text(const char* name, CString& text)
{
    if (!m_ok)
        return *this;
    DWORD size = 0;
    DWORD found = m_riff.FindBlock(name, &size);
    DWORD read = found;
    std::string bytes;
    // The block's size is bounded by its file; one larger than an int is not a text of ours.
    if (found == BIO_DATA)
        read = size <= 0x7FFFFFFFu ? m_riff.ReadTextBlock(bytes, static_cast<int>(size)) : BIO_ERR_READ;
    m_riff.ExitFromBlock();
    m_ok = found == BIO_DATA && read == 0;
    if (m_ok)
        text = bytes.c_str();
    return *this;
}

BlockWriter& BlockWriter::U32(const char* name, uint32_t value)
{
    uint8_t bytes[4];
    kernel::StoreLE(bytes, value);
    m_ok = m_ok && m_riff.MakeBlock(name, bytes, sizeof bytes) == 0;
    return *this;
}

BlockWriter& BlockWriter::U16(const char* name, uint16_t value)
{
    uint8_t bytes[2];
    kernel::StoreLE(bytes, value);
    m_ok = m_ok && m_riff.MakeBlock(name, bytes, sizeof bytes) == 0;
    return *this;
}

BlockWriter& BlockWriter::Text(const char* name, const CString& text)
{
    m_ok = m_ok
        && m_riff.MakeBlock(name, static_cast<LPCTSTR>(text), static_cast<DWORD>(text.GetLength()) + 1) == 0;
    return *this;
}

} // namespace jvcgi32
