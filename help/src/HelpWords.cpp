// The words of help text.
#include "HelpWords.h"

#include <windows.h>

#include <array>
#include <string>

namespace help {

namespace {

// What each byte of the ANSI code page is to a word.
enum class ByteKind : uint8_t { Other, Letter, LeadByte, Joiner };

// The kinds for the current ANSI code page, made again when the page changes.
const std::array<ByteKind, 256>& ByteKinds()
{
    thread_local UINT page = 0;
    thread_local std::array<ByteKind, 256> kinds {};
    if (page == GetACP())
        return kinds;
    page = GetACP();
    for (int b = 0; b < 256; ++b) {
        kinds[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) ? ByteKind::LeadByte
            : IsCharAlphaNumericA(static_cast<CHAR>(b)) ? ByteKind::Letter
                                                        : ByteKind::Other;
    }
    kinds['\''] = kinds['-'] = ByteKind::Joiner;
    // The typographic apostrophe (U+2019), where the page has it.
    const WCHAR curly = 0x2019;
    char bytes[2] = {};
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(CP_ACP, 0, &curly, 1, bytes, sizeof bytes, nullptr, &usedDefault) == 1
        && !usedDefault)
        kinds[static_cast<BYTE>(bytes[0])] = ByteKind::Joiner;
    return kinds;
}

} // namespace

void ForEachHelpWord(std::string_view text, const std::function<void(std::string_view word)>& onWord)
{
    const std::array<ByteKind, 256>& kinds = ByteKinds();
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
        for (;;) {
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
        CharLowerBuffA(word.data(), static_cast<DWORD>(word.size()));
        onWord(word);
    }
}

} // namespace help
