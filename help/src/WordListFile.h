// The word list (Help.wls): search words in lower case, each with the numbers of the index
// entries whose pages contain it.
#pragma once

#include "HelpArchive.h"

#include <classlib/String.h>

#include <vector>

namespace help {

struct WordEntry {
    CString word;
    std::vector<DWORD> topics; // topic numbers: positions in the help index
};

// Count, then per word the word, a count n and n 32-bit topic numbers. Reading appends and
// throws the archive's exceptions at the first damage, keeping the words read whole before it.
void ReadWordList(CArchive& ar, std::vector<WordEntry>& words);
void WriteWordList(CArchive& ar, const std::vector<WordEntry>& words);

ReadStatus LoadWordList(LPCSTR path, std::vector<WordEntry>& words);
BOOL SaveWordList(LPCSTR path, const std::vector<WordEntry>& words);

} // namespace help
