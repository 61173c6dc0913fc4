// Reading and writing the help index.
#include "HelpIndexFile.h"

namespace help {

void ReadHelpIndex(CArchive& ar, std::vector<IndexEntry>& entries)
{
    ReadStringPairs(ar, entries, &IndexEntry::keyword, &IndexEntry::topic);
    ExpectEnd(ar);
}

void WriteHelpIndex(CArchive& ar, const std::vector<IndexEntry>& entries)
{
    WriteStringPairs(ar, entries, &IndexEntry::keyword, &IndexEntry::topic);
}

ReadStatus LoadHelpIndex(LPCSTR path, std::vector<IndexEntry>& entries)
{
    entries.clear();
    return ReadHelpFile(path, [&](CArchive& ar) { ReadHelpIndex(ar, entries); });
}

BOOL SaveHelpIndex(LPCSTR path, const std::vector<IndexEntry>& entries)
{
    return WriteHelpFile(path, [&](CArchive& ar) { WriteHelpIndex(ar, entries); });
}

} // namespace help
