// Building a main dictionary file in memory: a letter trie of sorted words, merged and compacted
// by the same code the library's optimisation runs.
#pragma once

#include "Dictionary.h"
#include "GroupMerger.h"

#include <string>
#include <vector>

namespace dctbuild {

struct BuiltDictionary {
    spell::NodeArray nodes; // merged and compacted
    size_t words = 0;
    // Of the words, those of one letter: a check takes any single letter without looking, and a
    // dump lists none, so only suggestions offer them.
    size_t oneLetter = 0;
    size_t trieNodes = 0; // before merging

    // Node links are 16 bits and 65000 marks a free node.
    bool Fits() const { return nodes.Last() < spell::kFreeChild; }
};

// How many of the words have one letter.
size_t OneLetterWords(const std::vector<std::string>& words);

// words: sorted by byte, unique, in dictionary form, at least one.
BuiltDictionary BuildDictionary(const std::vector<std::string>& words);

// The bytes of the dictionary file: the header with the title, then the nodes.
std::vector<uint8_t> DictionaryFile(const BuiltDictionary& dict, const std::string& title);

} // namespace dctbuild
