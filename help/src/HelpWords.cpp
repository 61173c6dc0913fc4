// The words of help text.
#include "HelpWords.h"

#include <windows.h>

#include <string>

namespace help {

namespace {

// The typographic apostrophe (U+2019) in the ANSI code page, or 0 when the page has none.
char TypographicApostrophe()
{
    thread_local UINT page = 0;
    thread_local char apostrophe = 0;
    if (page != GetACP()) {
        page = GetACP();
        const WCHAR wide = 0x2019;
        char bytes[2] = {};
        BOOL usedDefault = FALSE;
        const int length
            = WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof bytes, nullptr, &usedDefault);
        apostrophe = length == 1 && !usedDefault ? bytes[0] : 0;
    }
    return apostrophe;
}

// The length of the letter or digit at `at` (2 for a double-byte character), 0 for anything else.
size_t LetterAt(std::string_view text, size_t at)
{
    if (at >= text.size())
        return 0;
    const auto byte = static_cast<BYTE>(text[at]);
    if (IsDBCSLeadByte(byte))
        return at + 1 < text.size() ? 2 : 0;
    return IsCharAlphaNumericA(static_cast<CHAR>(byte)) ? 1 : 0;
}

} // namespace

void ForEachHelpWord(std::string_view text, const std::function<void(std::string_view word)>& onWord)
{
    const char curly = TypographicApostrophe();
    const auto isJoiner = [&](char c) { return c == '\'' || c == '-' || (curly && c == curly); };
    std::string word;
    for (size_t at = 0; at < text.size();) {
        size_t length = LetterAt(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        word.clear();
        for (;;) {
            word.append(text.substr(at, length));
            at += length;
            length = LetterAt(text, at);
            if (length > 0)
                continue;
            if (at < text.size() && isJoiner(text[at]) && (length = LetterAt(text, at + 1)) > 0) {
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
