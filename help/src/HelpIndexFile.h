// The help index (Help.idx): keywords and the pages they open. An entry's topic number is its
// position in the file, counting from 0.
#pragma once

#include "HelpArchive.h"

#include <classlib/String.h>

#include <vector>

namespace help {

struct IndexEntry {
    CString keyword; // listed on the Index page and in search results
    CString topic; // a page path relative to the help folder
};

// Count, then keyword and topic per entry. Reading appends and throws the archive's exceptions
// at the first damage, keeping what it read.
void ReadHelpIndex(CArchive& ar, std::vector<IndexEntry>& entries);
void WriteHelpIndex(CArchive& ar, const std::vector<IndexEntry>& entries);

ReadStatus LoadHelpIndex(LPCSTR path, std::vector<IndexEntry>& entries);
BOOL SaveHelpIndex(LPCSTR path, const std::vector<IndexEntry>& entries);

} // namespace help
