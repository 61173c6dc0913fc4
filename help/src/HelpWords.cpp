// The words of help text.
#include "HelpWords.h"

#include <windows.h>

#include <array>
#include <string>

namespace help {

namespace {

// What each byte of the ANSI code page is to a word.
enum class ByteKind : uint8_t { Other, Letter, LeadByte, Joiner };

// What each byte of the current ANSI code page is, made again when the page changes.
struct ByteTables {
    std::array<ByteKind, 256> kinds {};
    // The lower-case form of each single-byte character: words of those alone are lowered by
    // table instead of a call per word.
    std::array<char, 256> lower {};
};

const ByteTables& Tables()
{
    thread_local UINT page = 0;
    thread_local ByteTables tables;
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

void ForEachHelpWord(std::string_view text, const std::function<void(std::string_view word)>& onWord)
{
    const ByteTables& tables = Tables();
    const std::array<ByteKind, 256>& kinds = tables.kinds;
    const auto kindAt = [&](size_t at) { return kinds[static_cast<BYTE>(text[at])]; };
    // The length of the letter or digit at `at` (2 for a double-byte character), 0 for anything else.
    const auto letterAt = [&](size_t at) -> size_t {
        if (at >= text.size())
            return 0;
        switch (kindAt(at)) {
        case ByteKind::Letter:
            return 1;
        case ByteKind::LeadByte:
            return at + 1 < text.size() ? 2 : 0;
        default:
            return 0;
        }
    };
    std::string word;
    for (size_t at = 0; at < text.size();) {
        size_t length = letterAt(at);
        if (length == 0) {
            ++at;
            continue;
        }
        word.clear();
        bool doubleByte = false;
        for (;;) {
            doubleByte |= length == 2;
            word.append(text.substr(at, length));
            at += length;
            length = letterAt(at);
            if (length > 0)
                continue;
            if (at < text.size() && kindAt(at) == ByteKind::Joiner && (length = letterAt(at + 1)) > 0) {
                word += text[at] == '-' ? '-' : '\'';
                ++at;
                continue;
            }
            break;
        }
        if (doubleByte)
            CharLowerBuffA(word.data(), static_cast<DWORD>(word.size()));
        else
            for (char& c : word)
                c = tables.lower[static_cast<BYTE>(c)];
        onWord(word);
    }
}

} // namespace help
