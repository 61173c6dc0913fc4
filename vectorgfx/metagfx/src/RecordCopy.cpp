// Copies of metafile records whose parameters are changed before they are played.
#include "RecordCopy.h"

#include <cstring>

namespace metagfx {

void RecordCopy::Assign(const METARECORD* record)
{
    DWORD words = 0;
    std::memcpy(&words, record, sizeof words);
    if (words < kHeaderWords)
        words = kHeaderWords; // the player hands over no shorter record; keep the header whole
    m_words.resize(words);
    std::memcpy(m_words.data(), record, static_cast<size_t>(words) * 2);
}

void RecordCopy::Make(WORD function, std::initializer_list<WORD> params)
{
    const DWORD words = static_cast<DWORD>(kHeaderWords + params.size());
    m_words.assign({ static_cast<WORD>(words & 0xFFFF), static_cast<WORD>(words >> 16), function });
    m_words.insert(m_words.end(), params);
}

} // namespace metagfx
