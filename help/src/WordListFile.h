// The word list (Help.wls): search words in lower case, each with the numbers of the index
// entries whose pages contain it.
#pragma once

#include "HelpArchive.h"

#include <classlib/String.h>

#include <functional>
#include <span>
#include <vector>

namespace help {

struct WordEntry {
    CString word;
    std::vector<DWORD> topics; // topic numbers: positions in the help index
};

// Count, then per word the word, a count n and n 32-bit topic numbers.
void WriteWordList(CArchive& ar, const std::vector<WordEntry>& words);
BOOL SaveWordList(LPCSTR path, const std::vector<WordEntry>& words);
// The same in pieces, for a writer that keeps its words in a form of its own: the count, then
// each word with its topic numbers.
void WriteWordCount(CArchive& ar, size_t count);
void WriteWord(CArchive& ar, const CString& word, std::span<const DWORD> topics);

// Where the topic numbers of one word lie in the file: `count` numbers from `offset`.
struct WordTopicsAt {
    ULONGLONG offset;
    DWORD count;
};

// Reads the words in file order, passing each with where its numbers lie, and skips the
// numbers themselves: a word list may hold far more numbers than a search will look at (the
// archive should have a large buffer, over a file that knows its length and position, such
// as ReadOnlyHelpFile: numbers still in the buffer are passed over there). Throws
// the archive's exceptions at the first damage; a word is passed only when all its numbers are
// in the file.
void ScanWordList(CArchive& ar, const std::function<void(const CString& word, WordTopicsAt topics)>& onWord);

// Calls onTopic with each topic number of a word, from the file ScanWordList read. A file that
// has since become shorter ends the numbers early; the file's exceptions pass.
void ReadWordTopics(CFile& file, WordTopicsAt topics, const std::function<void(DWORD topic)>& onTopic);

} // namespace help
