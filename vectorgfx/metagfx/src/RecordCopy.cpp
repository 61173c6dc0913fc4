// Copies of metafile records whose parameters are changed before they are played.
#include "RecordCopy.h"

#include <cstring>

namespace metagfx {

void RecordCopy::Assign(const METARECORD* record)
{
    const auto header = std::span(reinterpret_cast<const uint8_t*>(record), gdi::kWmfRecordHeaderBytes);
    // The player hands over no shorter record; keep the header whole.
    const size_t words
        = std::max<size_t>(gdi::WmfRecordHeaderOf(header).sizeWords, gdi::kWmfRecordHeaderWords);
    m_words.resize(words);
    std::memcpy(m_words.data(), record, words * 2);
}

void RecordCopy::Make(WORD function, std::initializer_list<WORD> params)
{
    const DWORD words = static_cast<DWORD>(gdi::kWmfRecordHeaderWords + params.size());
    m_words.assign({ static_cast<WORD>(words & 0xFFFF), static_cast<WORD>(words >> 16), function });
    m_words.insert(m_words.end(), params);
}

} // namespace metagfx
