// Reads arbitrary bytes as a word list beside an index of three entries and searches for every
// word read, alone and with the first, so that stray topic numbers meet Find.
#include "HelpSearch.h"

#include <classlib/MemFile.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT_MAX)
        return 0;
    std::vector<CString> words;
    help::ReadHelpBytes({ data, size }, [&](CArchive& ar) {
        help::ScanWordList(ar, [&](const CString& word, help::WordTopicsAt) {
            if (words.size() < 64)
                words.push_back(word);
        });
    });

    help::HelpSearch search;
    search.Index() = { { "a", "a.htm" }, { "b", "b.htm" }, { "c", "c.htm" } };
    // The memory file reads the bytes in place and never writes them.
    search.LoadWordList(std::make_unique<CMemFile>(const_cast<BYTE*>(data), static_cast<UINT>(size)));
    for (const CString& word : words) {
        search.Find(std::string_view(word, word.GetLength()));
        const CString both = words[0] + " " + word;
        search.Find(std::string_view(both, both.GetLength()));
    }
    return 0;
}
