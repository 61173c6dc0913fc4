// Reads arbitrary bytes as a page-title file and splits its see-also lines as the viewer does.
#include "PageTitleFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    help::PageTitle page;
    help::ReadHelpBytes({ data, size }, [&](CArchive& ar) { help::ReadPageTitle(ar, page); });
    for (const help::SeeAlsoEntry& entry : page.seeAlso) {
        const CString line = help::SeeAlsoLine(entry);
        help::SplitSeeAlsoLine(std::string_view(line, line.GetLength()));
    }
    return 0;
}
