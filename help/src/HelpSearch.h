// The search dialog's model without windows: the help index and the word list of the help
// folder, and Find, the index entries whose pages contain every word typed.
#pragma once

#include "HelpIndexFile.h"
#include "WordListFile.h"

#include <string_view>
#include <vector>

namespace help {

// The words of a search text: lower-cased, split at blanks and tabs, no empty words.
std::vector<CString> SplitSearchWords(std::string_view text);

class HelpSearch {
public:
    // Reads Help.idx of the help folder (a path with its trailing backslash) and, only when the
    // index opened, Help.wls. A short or damaged file gives the entries read before the damage.
    void Load(const CString& helpFolder);

    // The index and word list in file order, for the Index page and for tests.
    std::vector<IndexEntry>& Index() { return m_index; }
    const std::vector<IndexEntry>& Index() const { return m_index; }
    std::vector<WordEntry>& Words() { return m_words; }

    // The topic numbers, ascending, of the index entries listed under every word of `text`
    // (the first word-list entry of each word counts). A word missing from the list gives no
    // results; a text without words gives every entry. Topic numbers beyond the index are
    // ignored.
    std::vector<UINT> Find(std::string_view text) const;

private:
    const WordEntry* FindWord(const CString& word) const;

    std::vector<IndexEntry> m_index;
    std::vector<WordEntry> m_words;
};

} // namespace help
