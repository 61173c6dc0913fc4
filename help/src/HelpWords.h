// How help text is cut into search words: one rule for the builder of the word list and for
// the search, so that every word a page is listed under can be typed and found.
#pragma once

#include <string>
#include <string_view>

namespace help {

struct HelpWordTables;

// Reads the words of `text` (in the ANSI code page) one at a time, lower-cased. A word is a run
// of letters and digits (a double-byte character counts as one); an apostrophe or a hyphen
// with a letter or digit on both sides belongs to the word ("don't", "e-mail"). The
// typographic apostrophe counts as the apostrophe and is passed on as one. Every other
// character separates words.
class HelpWordReader {
public:
    explicit HelpWordReader(std::string_view text);

    // The next word, or false past the last one. The word stays valid until the next call; it
    // lies in the text itself when lowering leaves it as it is, as most words of a page are.
    bool Next(std::string_view& word);

private:
    size_t LetterAt(size_t at) const;

    std::string_view m_text;
    size_t m_at = 0;
    const HelpWordTables& m_tables;
    std::string m_changed; // the last word that lowering or its apostrophe changed
};

// Calls onWord(std::string_view) with each word of `text`, as HelpWordReader reads them.
template <class OnWord>
void ForEachHelpWord(std::string_view text, OnWord&& onWord)
{
    HelpWordReader reader(text);
    for (std::string_view word; reader.Next(word);)
        onWord(word);
}

} // namespace help
