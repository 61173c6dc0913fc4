// Enhanced metafiles built record by record for the player's tests.
#pragma once

#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace emf_builder {

// Builds an enhanced metafile: the 108-byte header, the records, the end record.
class EmfBuilder {
public:
    explicit EmfBuilder(uint32_t handles)
        : m_handles(handles)
    {
    }
    // A record of 32-bit fields.
    EmfBuilder& Ints(uint32_t type, std::initializer_list<int32_t> fields)
    {
        std::vector<uint8_t> bytes;
        for (int32_t v : fields)
            Put(bytes, static_cast<uint32_t>(v));
        return Raw(type, bytes);
    }
    EmfBuilder& Raw(uint32_t type, std::vector<uint8_t> params)
    {
        params.resize((params.size() + 3) / 4 * 4, 0);
        Put(m_body, type);
        Put(m_body, static_cast<uint32_t>(8 + params.size()));
        m_body.insert(m_body.end(), params.begin(), params.end());
        ++m_records;
        return *this;
    }
    std::vector<uint8_t> Finish()
    {
        Ints(EMR_EOF, { 0, 16, 20 });
        std::vector<uint8_t> out;
        const int32_t header[] = { EMR_HEADER, 108, 0, 0, 63, 63, 0, 0, 1693, 1693, ENHMETA_SIGNATURE,
            0x10000, static_cast<int32_t>(108 + m_body.size()), m_records + 1,
            static_cast<int32_t>(m_handles), 0, 0, 0, 1024, 768, 271, 203, 0, 0, 0, 271000, 203000 };
        for (int32_t v : header)
            Put(out, static_cast<uint32_t>(v));
        out.insert(out.end(), m_body.begin(), m_body.end());
        return out;
    }
    static void Put(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

private:
    uint32_t m_handles;
    int32_t m_records = 0;
    std::vector<uint8_t> m_body;
};

inline std::vector<uint8_t> Points16(std::initializer_list<int16_t> xy)
{
    std::vector<uint8_t> out(16, 0); // bounds
    EmfBuilder::Put(out, static_cast<uint32_t>(xy.size() / 2));
    for (int16_t v : xy) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    return out;
}

// EXTTEXTOUTW of "Hi" at (x, y) without a rectangle.
inline std::vector<uint8_t> TextRecord(int32_t x, int32_t y)
{
    std::vector<uint8_t> p(16, 0); // bounds
    for (int32_t v : { 1, 0, 0, x, y, 2, 76, 0x100, 0, 0, 0, 0, 0 }) // mode, scales, point, chars, offString,
        EmfBuilder::Put(p, static_cast<uint32_t>(v)); // options, rectangle, offDx
    p.insert(p.end(), { 'H', 0, 'i', 0 });
    return p;
}

// EXTTEXTOUTA of `bytes` at (x, y) without a rectangle.
inline std::vector<uint8_t> AnsiTextRecord(int32_t x, int32_t y, std::string_view bytes)
{
    std::vector<uint8_t> p(16, 0); // bounds
    for (int32_t v : { 1, 0, 0, x, y, static_cast<int32_t>(bytes.size()), 76, 0x100, 0, 0, 0, 0, 0 })
        EmfBuilder::Put(p, static_cast<uint32_t>(v));
    p.insert(p.end(), bytes.begin(), bytes.end());
    return p;
}

// EXTCREATEFONTINDIRECTW into slot 3: bold Arial of the height given.
inline std::vector<uint8_t> FontRecord(int32_t height = -14, uint8_t charSet = ANSI_CHARSET)
{
    std::vector<uint8_t> p;
    for (int32_t v : { 3, height, 0, 0, 0, 700 })
        EmfBuilder::Put(p, static_cast<uint32_t>(v));
    p.insert(p.end(), { 0, 0, 0, charSet, 0, 0, 0, 0 });
    const char face[] = "Arial";
    for (int i = 0; i < 32; ++i) {
        p.push_back(i < 5 ? static_cast<uint8_t>(face[i]) : 0);
        p.push_back(0);
    }
    return p;
}

} // namespace emf_builder
