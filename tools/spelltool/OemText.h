// Text between the terminal's UTF-8 and the spelling library's OEM code page, and the words of
// a text.
#pragma once

#include <string>
#include <string_view>

// The OEM form of a UTF-8 word; characters without one become '?', which no dictionary holds.
// The typographic apostrophe U+2019 becomes the apostrophe.
std::string Utf8ToOem(std::string_view utf8);
std::string OemToUtf8(std::string_view oem);

// Calls onWord(word) for each word of text: a run of letters (ASCII letters and every character
// from U+00C0 on), with apostrophes (' or U+2019) kept where a letter follows on both sides.
// Digits, hyphens, other punctuation and blanks separate words.
template <class OnWord>
void ForEachWord(std::string_view text, OnWord&& onWord);

// The length of the longest start of text after which no word of it goes on, whatever follows:
// it ends with an ASCII byte that is neither a letter nor an apostrophe. 0 when there is none.
// Text read in pieces is split into words up to there, and the rest waits for the next piece.
size_t WholeWordsEnd(std::string_view text);

#include "OemText.inl"
