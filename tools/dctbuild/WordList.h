// Reading a UTF-8 word list (one word a line) into the dictionary's own form: OEM code page
// 437, upper-cased by the spelling library's table, sorted by byte and without repeats.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dctbuild {

struct WordList {
    std::vector<std::string> words; // sorted by byte, unique
    size_t read = 0; // lines with a word
    size_t possessives = 0; // "X's" left to the lookup's 'S rule because X is kept
    size_t unstorable = 0; // characters the alphabet cannot hold, or no OEM form
    size_t tooLong = 0; // over 31 characters
    // A list in hunspell's form (a .dic): its first line counts its words, and a line may give
    // affix flags after its word ("word/FLAGS"). The count is not read as a word; of a line with
    // flags, the word before "/" is read and the flags are left out.
    std::optional<std::string> statedCount; // the first line, when the list is in that form
    size_t flagged = 0; // lines whose flags were left out
};

// The word as the dictionary stores it, or nothing when the alphabet cannot hold it.
std::optional<std::string> ToDictionaryForm(const std::string& utf8);

// The list read from a file; nothing, with the reason in error, when it cannot be read.
std::optional<WordList> ReadWordList(const std::string& path, std::string& error);

} // namespace dctbuild
