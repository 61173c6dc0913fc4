// A metafile record copied so that its parameters can be changed before it is played: read
// through the records' one reader (gdi::WmfParams, each read checked against the record's size)
// and written by word index.
#pragma once

#include <pravane/gdi/MetafileRecords.h>

#include <win32/GdiMetafiles.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace metagfx {

class RecordCopy {
public:
    // Takes the record's rdSize words; the caller vouches that the record holds them.
    void Assign(const METARECORD* record);
    // A record made here: rdSize, the function and the parameters.
    void Make(WORD function, std::initializer_list<WORD> params);

    WORD Function() const { return gdi::WmfRecordHeaderOf(Bytes()).function; }
    size_t Words() const { return m_words.size(); }
    // The parameters as they stand.
    gdi::WmfParams Params() const { return gdi::WmfParams(Bytes()); }

    // Parameter words by index; the caller has checked Params().Fits.
    void Set(size_t at, int value) { m_words[gdi::kWmfRecordHeaderWords + at] = static_cast<WORD>(value); }
    // Two words, low word first.
    void SetDWord(size_t at, DWORD value)
    {
        Set(at, static_cast<int>(value & 0xFFFF));
        Set(at + 1, static_cast<int>(value >> 16));
    }

    METARECORD* Record() { return reinterpret_cast<METARECORD*>(m_words.data()); }

private:
    std::span<const uint8_t> Bytes() const
    {
        return { reinterpret_cast<const uint8_t*>(m_words.data()), m_words.size() * 2 };
    }

    std::vector<WORD> m_words;
};

} // namespace metagfx
