// Looking a word up in the open dictionaries.
#include "Operations.h"

#include "Alphabet.h"
#include "Engine.h"

#include <algorithm>

namespace spell {

namespace {

bool InDictionary(const Dictionary& dict, std::string_view word)
{
    int32_t group = 1;
    for (size_t pos = 0; pos < word.size(); ++pos) {
        const uint8_t code = CodeOf(word[pos]);
        const bool lastLetter = pos + 1 == word.size();
        int32_t next = 0;
        bool found = false;
        ForEachInGroup(dict, group, [&](int32_t, DictNode node) {
            if (node.Code() != code)
                return true;
            if (lastLetter) {
                found = node.EndsWord();
                return !found;
            }
            if (dict.LinkValid(node.child)) {
                next = node.child;
                return false; // a group holds each letter once: the rest need not be read
            }
            return true;
        });
        if (found)
            return true;
        if (lastLetter || next == 0)
            return false;
        group = next;
    }
    return false;
}

} // namespace

bool Lookup(Engine& engine, std::string_view word)
{
    if (word.empty())
        return false;
    if (std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (word.size() == 1)
        return true;
    // A longer word has no 32-byte copy: it is unknown rather than cut to a known prefix.
    if (word.size() > kMaxWord)
        return false;
    // No dictionary can hold a character outside the alphabet; its code would be that of A.
    if (!std::all_of(word.begin(), word.end(), [](char c) { return InAlphabet(Upper(c)); }))
        return false;
    for (const auto& dict : engine.list)
        if (InDictionary(*dict, word))
            return true;
    const size_t n = word.size();
    if (n > 2 && word[n - 2] == '\'' && (word[n - 1] == 'S' || word[n - 1] == 's'))
        return Lookup(engine, word.substr(0, n - 2));
    return false;
}

} // namespace spell
