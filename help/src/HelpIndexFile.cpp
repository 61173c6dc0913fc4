// Reading and writing the help index.
#include "HelpIndexFile.h"

namespace help {

namespace {

constexpr size_t kMinEntryBytes = 2; // two empty strings

} // namespace

void ReadHelpIndex(CArchive& ar, std::vector<IndexEntry>& entries)
{
    const DWORD count = ReadCount(ar);
    entries.reserve(entries.size() + RecordsThatFit(ar, count, kMinEntryBytes));
    for (DWORD i = 0; i < count; ++i) {
        IndexEntry entry;
        ar >> entry.keyword >> entry.topic;
        entries.push_back(std::move(entry));
    }
}

void WriteHelpIndex(CArchive& ar, const std::vector<IndexEntry>& entries)
{
    WriteCount(ar, entries.size());
    for (const IndexEntry& entry : entries)
        ar << entry.keyword << entry.topic;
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
