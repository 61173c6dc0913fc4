// A metafile record copied so that its parameters can be changed before it is played: 16-bit
// parameter words read and written by index, each access checked against the record's size.
#pragma once

#include <win32/GdiMetafiles.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace metagfx {

class RecordCopy {
public:
    // Takes the record's rdSize words; the caller vouches that the record holds them.
    void Assign(const METARECORD* record);
    // A record made here: rdSize, the function and the parameters.
    void Make(WORD function, std::initializer_list<WORD> params);

    WORD Function() const { return m_words[kHeaderWords - 1]; }
    // The number of parameter words.
    size_t Params() const { return m_words.size() - kHeaderWords; }
    size_t Words() const { return m_words.size(); }
    bool Fits(size_t at, size_t count) const { return at <= Params() && count <= Params() - at; }

    // Parameter words by index; the caller has checked Fits.
    int16_t Get(size_t at) const { return static_cast<int16_t>(m_words[kHeaderWords + at]); }
    WORD Word(size_t at) const { return m_words[kHeaderWords + at]; }
    void Set(size_t at, int value) { m_words[kHeaderWords + at] = static_cast<WORD>(value); }
    // Two words, low word first.
    DWORD DWordAt(size_t at) const { return Word(at) | (static_cast<DWORD>(Word(at + 1)) << 16); }
    void SetDWord(size_t at, DWORD value)
    {
        Set(at, static_cast<int>(value & 0xFFFF));
        Set(at + 1, static_cast<int>(value >> 16));
    }
    // The bytes of the parameters from word `at` on.
    const uint8_t* Bytes(size_t at) const
    {
        return reinterpret_cast<const uint8_t*>(&m_words[kHeaderWords + at]);
    }

    METARECORD* Record() { return reinterpret_cast<METARECORD*>(m_words.data()); }

private:
    static constexpr size_t kHeaderWords = 3; // rdSize (two words) and rdFunction
    std::vector<WORD> m_words;
};

} // namespace metagfx
