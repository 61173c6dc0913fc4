// Little-endian writing of the binary resource forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

class ByteWriter {
public:
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U16(uint16_t value)
    {
        U8(static_cast<uint8_t>(value & 0xFF));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(static_cast<uint16_t>(value & 0xFFFF));
        U16(static_cast<uint16_t>(value >> 16));
    }
    // UTF-16 text and its terminating zero.
    void Text(const std::u16string& text)
    {
        for (char16_t unit : text)
            U16(static_cast<uint16_t>(unit));
        U16(0);
    }
    // Pads with zeros to the next multiple of four from the start of the resource.
    void AlignToDword()
    {
        while (m_bytes.size() % 4 != 0)
            U8(0);
    }
    void Append(const std::vector<uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    size_t Size() const { return m_bytes.size(); }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace rescomp
