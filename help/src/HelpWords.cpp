// The words of help text.
#include "HelpWords.h"

#include <windows.h>

#include <array>
#include <string>

namespace help {

// What each byte of the ANSI code page is to a word.
enum class ByteKind : uint8_t { Other, Letter, LeadByte, Joiner };

// What each byte of the current ANSI code page is, made again when the page changes.
struct HelpWordTables {
    std::array<ByteKind, 256> kinds {};
    // The lower-case form of each single-byte character: words of those alone are lowered by
    // table instead of a call per word.
    std::array<char, 256> lower {};
};

namespace {

const HelpWordTables& Tables()
{
    thread_local UINT page = 0;
    thread_local HelpWordTables tables;
    if (page == GetACP())
        return tables;
    page = GetACP();
    std::array<ByteKind, 256>& kinds = tables.kinds;
    for (int b = 0; b < 256; ++b) {
        kinds[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) ? ByteKind::LeadByte
            : IsCharAlphaNumericA(static_cast<CHAR>(b)) ? ByteKind::Letter
                                                        : ByteKind::Other;
        tables.lower[b] = static_cast<char>(b);
        if (kinds[b] != ByteKind::LeadByte)
            CharLowerBuffA(&tables.lower[b], 1);
    }
    kinds['\''] = kinds['-'] = ByteKind::Joiner;
    // The typographic apostrophe (U+2019), where the page has it.
    const WCHAR curly = 0x2019;
    char bytes[2] = {};
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(CP_ACP, 0, &curly, 1, bytes, sizeof bytes, nullptr, &usedDefault) == 1
        && !usedDefault)
        kinds[static_cast<BYTE>(bytes[0])] = ByteKind::Joiner;
    return tables;
}

} // namespace

HelpWordReader::HelpWordReader(std::string_view text)
    : m_text(text)
    , m_tables(Tables())
{
}

// The length of the letter or digit at `at` (2 for a double-byte character), 0 for anything else.
size_t HelpWordReader::LetterAt(size_t at) const
{
    if (at >= m_text.size())
        return 0;
    switch (m_tables.kinds[static_cast<BYTE>(m_text[at])]) {
    case ByteKind::Letter:
        return 1;
    case ByteKind::LeadByte:
        return at + 1 < m_text.size() ? 2 : 0;
    default:
        return 0;
    }
}

bool HelpWordReader::Next(std::string_view& word)
{
    // Most bytes are single-byte letters or separators: those are stepped over by table, and
    // whether lowering changes the word is learnt on the way.
    const auto* const text = reinterpret_cast<const BYTE*>(m_text.data());
    const size_t size = m_text.size();
    const std::array<ByteKind, 256>& kinds = m_tables.kinds;
    const std::array<char, 256>& lower = m_tables.lower;
    size_t at = m_at;
    while (at < size && kinds[text[at]] == ByteKind::Other)
        ++at;
    size_t length = 0;
    while (at < size && (length = LetterAt(at)) == 0)
        ++at;
    if (at >= size) {
        m_at = at;
        return false;
    }
    const size_t start = at;
    bool doubleByte = false;
    bool typographicApostrophe = false;
    bool lowers = false; // lowering changes a byte of the word
    for (;;) {
        doubleByte |= length == 2;
        for (const size_t end = at + length; at < end; ++at)
            lowers |= static_cast<BYTE>(lower[text[at]]) != text[at];
        while (at < size && kinds[text[at]] == ByteKind::Letter) {
            lowers |= static_cast<BYTE>(lower[text[at]]) != text[at];
            ++at;
        }
        length = LetterAt(at);
        if (length > 0)
            continue;
        if (at < size && kinds[text[at]] == ByteKind::Joiner && (length = LetterAt(at + 1)) > 0) {
            typographicApostrophe |= text[at] != '-' && text[at] != '\'';
            lowers |= static_cast<BYTE>(lower[text[at]]) != text[at];
            ++at;
            continue;
        }
        break;
    }
    m_at = at;
    word = m_text.substr(start, at - start);
    if (!doubleByte && !typographicApostrophe && !lowers)
        return true;
    m_changed.assign(word);
    if (typographicApostrophe) {
        // Double-byte characters are stepped over whole: a second byte may look like a joiner.
        for (size_t at = 0; at < m_changed.size(); at += LetterAt(start + at) == 2 ? 2 : 1) {
            if (m_tables.kinds[static_cast<BYTE>(m_changed[at])] == ByteKind::Joiner && m_changed[at] != '-')
                m_changed[at] = '\'';
        }
    }
    if (doubleByte)
        CharLowerBuffA(m_changed.data(), static_cast<DWORD>(m_changed.size()));
    else
        for (char& c : m_changed)
            c = m_tables.lower[static_cast<BYTE>(c)];
    word = m_changed;
    return true;
}

} // namespace help
