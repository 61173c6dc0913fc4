// Word splitting over UTF-8 code points, inline for the check loop.
#pragma once

namespace oemtext {

// Decodes the code point at text[i] and its length; a malformed byte counts as itself.
inline char32_t Decode(std::string_view text, size_t i, size_t& length)
{
    const auto b = static_cast<unsigned char>(text[i]);
    length = 1;
    if (b < 0x80)
        return b;
    const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (need == 0 || i + need > text.size())
        return 0xFFFD;
    char32_t cp = b & (0x3F >> (need - 1));
    for (size_t k = 1; k < need; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
    }
    length = need;
    return cp;
}

inline bool IsLetter(char32_t cp)
{
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')
        || (cp >= 0xC0 && cp != 0xD7 && cp != 0xF7 && cp != 0xFFFD && cp != 0x2019
            && (cp < 0x2000 || cp > 0x2BFF));
}

inline bool IsApostrophe(char32_t cp)
{
    return cp == '\'' || cp == 0x2019;
}

} // namespace oemtext

template <class OnWord>
void ForEachWord(std::string_view text, OnWord&& onWord)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 0;
        char32_t cp = oemtext::Decode(text, i, len);
        if (!oemtext::IsLetter(cp)) {
            i += len;
            continue;
        }
        const size_t start = i;
        i += len;
        while (i < text.size()) {
            cp = oemtext::Decode(text, i, len);
            if (oemtext::IsLetter(cp)) {
                i += len;
                continue;
            }
            size_t nextLen = 0;
            if (oemtext::IsApostrophe(cp) && i + len < text.size()
                && oemtext::IsLetter(oemtext::Decode(text, i + len, nextLen))) {
                i += len + nextLen;
                continue;
            }
            break;
        }
        onWord(text.substr(start, i - start));
    }
}

inline size_t WholeWordsEnd(std::string_view text)
{
    for (size_t i = text.size(); i > 0; --i) {
        const auto b = static_cast<unsigned char>(text[i - 1]);
        if (b < 0x80 && b != '\'' && !oemtext::IsLetter(b))
            return i;
    }
    return 0;
}
