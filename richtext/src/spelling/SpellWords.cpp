// Splitting runs of text into the words a spelling check looks up, and matching a replacement's
// case to the word it replaces.
#include <jvword32/SpellWords.h>

#include <pravane/kernel/Paths.h>
#include <windows.h>

#include <algorithm>

namespace richtext {

namespace {

bool IsLetter(char c)
{
    return IsCharAlphaA(c) != FALSE;
}

bool IsUpper(char c)
{
    return IsCharUpperA(c) != FALSE;
}

std::string Cased(std::string_view text, bool upper)
{
    std::string result(text);
    if (!result.empty()) {
        if (upper)
            CharUpperBuffA(result.data(), static_cast<DWORD>(result.size()));
        else
            CharLowerBuffA(result.data(), static_cast<DWORD>(result.size()));
    }
    return result;
}

} // namespace

std::string NextSpellWord(std::string_view run, size_t* index)
{
    size_t i = *index;
    while (i < run.size() && !IsLetter(run[i]))
        ++i;
    const size_t start = i;
    while (i < run.size() && (IsLetter(run[i]) || run[i] == '\''))
        ++i;
    // Apostrophes join letters: one (or several) at the end belong to the text after the word.
    while (i > start && run[i - 1] == '\'')
        --i;
    *index = i;
    return std::string(run.substr(start, i - start));
}

std::string PrevSpellWord(std::string_view run, size_t* index)
{
    size_t i = std::min(*index, run.size());
    while (i > 0 && !IsLetter(run[i - 1]))
        --i;
    const size_t end = i;
    while (i > 0 && (IsLetter(run[i - 1]) || run[i - 1] == '\''))
        --i;
    while (i < end && run[i] == '\'')
        ++i;
    *index = i;
    return std::string(run.substr(i, end - i));
}

std::string ToOemWord(std::string_view word)
{
    std::string oem(word);
    CharToOemBuffA(oem.c_str(), oem.data(), static_cast<DWORD>(oem.size()));
    return oem;
}

std::string FromOemWord(std::string_view word)
{
    std::string ansi(word);
    OemToCharBuffA(ansi.c_str(), ansi.data(), static_cast<DWORD>(ansi.size()));
    return ansi;
}

std::string MatchSpellCase(std::string_view word, std::string_view replacement, bool keepOwnCapitals)
{
    if (word.size() >= 2 && IsUpper(word[0]) && IsUpper(word[1]))
        return Cased(replacement, true);
    if (replacement.empty())
        return {};
    if (keepOwnCapitals && (IsUpper(replacement[0]) || kernel::EqualsNoCase(word, replacement)))
        return std::string(replacement);
    std::string result = Cased(replacement, false);
    if (!word.empty() && IsUpper(word[0]))
        CharUpperBuffA(result.data(), 1);
    return result;
}

} // namespace richtext
