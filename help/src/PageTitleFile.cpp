// Reading and writing page-title files.
#include "PageTitleFile.h"

namespace help {

void ReadPageTitle(CArchive& ar, PageTitle& page)
{
    ar >> page.title;
    ReadStringPairs(ar, page.seeAlso, &SeeAlsoEntry::topic, &SeeAlsoEntry::caption);
}

void WritePageTitle(CArchive& ar, const PageTitle& page)
{
    ar << page.title;
    WriteStringPairs(ar, page.seeAlso, &SeeAlsoEntry::topic, &SeeAlsoEntry::caption);
}

ReadStatus LoadPageTitle(LPCSTR path, PageTitle& page)
{
    page = PageTitle();
    const ReadStatus status = ReadHelpFile(path, [&](CArchive& ar) { ReadPageTitle(ar, page); });
    if (status != ReadStatus::Ok)
        page.title.Empty();
    return status;
}

BOOL SavePageTitle(LPCSTR path, const PageTitle& page)
{
    return WriteHelpFile(path, [&](CArchive& ar) { WritePageTitle(ar, page); });
}

CString SeeAlsoLine(const SeeAlsoEntry& entry)
{
    return entry.topic + " " + entry.caption;
}

SeeAlsoEntry SplitSeeAlsoLine(std::string_view line)
{
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return { CString(), CString(line.data(), static_cast<int>(line.size())) };
    const std::string_view caption = line.substr(blank + 1);
    return { CString(line.data(), static_cast<int>(blank)),
        CString(caption.data(), static_cast<int>(caption.size())) };
}

} // namespace help
