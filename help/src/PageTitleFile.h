// Page-title files (.tfs) beside the help pages: the caption strip's title and the page's
// see-also entries.
#pragma once

#include "HelpArchive.h"

#include <classlib/String.h>

#include <string_view>
#include <vector>

namespace help {

struct SeeAlsoEntry {
    CString topic; // a page path relative to the help folder, without blanks
    CString caption; // the text of the See Also menu item
};

struct PageTitle {
    CString title;
    std::vector<SeeAlsoEntry> seeAlso;
};

// Title, count, then topic and caption per entry. Reading appends to page.seeAlso and throws
// the archive's exceptions at the first damage, keeping what it read.
void ReadPageTitle(CArchive& ar, PageTitle& page);
void WritePageTitle(CArchive& ar, const PageTitle& page);

// The viewer's reading of a page's title file: a missing file gives no title and no entries;
// a damaged one gives an empty title and the entries read before the damage.
ReadStatus LoadPageTitle(LPCSTR path, PageTitle& page);
BOOL SavePageTitle(LPCSTR path, const PageTitle& page);

// The viewer's see-also list keeps each entry as one line, the topic, a blank and the caption.
CString SeeAlsoLine(const SeeAlsoEntry& entry);
// The topic before the line's first blank (empty without one) and the caption after it (the
// whole line without one).
SeeAlsoEntry SplitSeeAlsoLine(std::string_view line);

} // namespace help
