// The words a spelling check looks at, their code page and the case a replacement takes.
#pragma once

#include <jvword32/Export.h>

#include <string>
#include <string_view>

namespace richtext {

// The next word of a run of text from `*index` on: letters (of the ANSI code page) joined by
// apostrophes, without a leading or trailing apostrophe. `*index` moves past the word (a trailing
// apostrophe stays unread). Empty when no letter is left.
JVWORD32_API std::string NextSpellWord(std::string_view run, size_t* index);

// The same backward: the last word of the run before `*index`, which moves to the word's start.
JVWORD32_API std::string PrevSpellWord(std::string_view run, size_t* index);

// Words cross to the spelling library in the OEM code page; the document holds ANSI text.
JVWORD32_API std::string ToOemWord(std::string_view word);
JVWORD32_API std::string FromOemWord(std::string_view word);

// The replacement for `word` in the word's own case pattern: all capitals when the word's first
// two characters are capitals; otherwise lower case, with a capital first when the word has one.
// With `keepOwnCapitals` (a replacement the user typed or chose), one that starts with a capital
// or differs from the word only in case keeps its capitals ("London" for "london"); the
// dictionaries' suggestions, all in capitals, take the pattern.
JVWORD32_API std::string MatchSpellCase(
    std::string_view word, std::string_view replacement, bool keepOwnCapitals = true);

} // namespace richtext
