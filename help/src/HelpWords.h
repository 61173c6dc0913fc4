// How help text is cut into search words: one rule for the builder of the word list and for
// the search, so that every word a page is listed under can be typed and found.
#pragma once

#include <functional>
#include <string_view>

namespace help {

// Calls onWord with each word of `text` (in the ANSI code page), lower-cased. A word is a run
// of letters and digits (a double-byte character counts as one); an apostrophe or a hyphen
// with a letter or digit on both sides belongs to the word ("don't", "e-mail"). The
// typographic apostrophe counts as the apostrophe and is passed on as one. Every other
// character separates words.
void ForEachHelpWord(std::string_view text, const std::function<void(std::string_view word)>& onWord);

} // namespace help
