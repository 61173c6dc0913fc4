// Reads arbitrary bytes as a help index and runs an empty search over it, which lists every entry.
#include "HelpSearch.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    help::HelpSearch search;
    help::ReadHelpBytes({ data, size }, [&](CArchive& ar) { help::ReadHelpIndex(ar, search.Index()); });
    search.Find("");
    return 0;
}
