// Splitting runs of text into the words a spelling check looks up, and matching a replacement's
// case to the word it replaces.
#include <jvword32/SpellWords.h>

#include <pravane/kernel/Paths.h>
#include <windows.h>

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
