// The search dialog's model without windows: the help index and the word list of the help
// folder, and Find, the index entries whose pages contain every word typed.
#pragma once

#include "HelpIndexFile.h"
#include "WordListFile.h"

#include <classlib/File.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace help {

// The words of a search text: its parts between blanks and tabs, each cut into help words
// (ForEachHelpWord), lower-cased. A part without any word ("&") stays as it is: no word list
// holds it, so it finds nothing.
std::vector<CString> SplitSearchWords(std::string_view text);

class HelpSearch {
public:
    // Reads Help.idx of the help folder (a path with its trailing backslash) and, only when the
    // index opened, the words of Help.wls. A short or damaged file gives the entries read
    // before the damage. The word list stays open until the search is loaded again or ends:
    // Find reads the numbers of the words it is asked for from it.
    void Load(const CString& helpFolder);
    // The word list from a file of the caller's (a file on disk or in memory), kept as Load
    // keeps it; the index is left as it is.
    ReadStatus LoadWordList(std::unique_ptr<CFile> file);

    // The index in file order, for the Index page and for tests.
    std::vector<IndexEntry>& Index() { return m_index; }
    const std::vector<IndexEntry>& Index() const { return m_index; }
    // How many different words the word list holds.
    size_t WordCount() const { return m_words.size(); }

    // The topic numbers, ascending, of the index entries listed under every word of `text`
    // (the first word-list entry of each word counts). A word missing from the list gives no
    // results; a text without words gives every entry. Topic numbers beyond the index are
    // ignored.
    std::vector<UINT> Find(std::string_view text) const;

private:
    std::vector<IndexEntry> m_index;
    std::unordered_map<std::string, WordTopicsAt> m_words; // the first entry of each word
    std::unique_ptr<CFile> m_wordFile;
};

} // namespace help
