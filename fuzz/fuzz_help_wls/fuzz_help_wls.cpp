// Reads arbitrary bytes as a word list beside an index of three entries and searches for every
// word read, alone and with the first, so that stray topic numbers meet Find.
#include "HelpSearch.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    help::HelpSearch search;
    search.Index() = { { "a", "a.htm" }, { "b", "b.htm" }, { "c", "c.htm" } };
    help::ReadHelpBytes({ data, size }, [&](CArchive& ar) { help::ReadWordList(ar, search.Words()); });
    const size_t words = search.Words().size();
    for (size_t i = 0; i < words && i < 64; ++i) {
        const CString& word = search.Words()[i].word;
        search.Find(std::string_view(word, word.GetLength()));
        const CString both = search.Words()[0].word + " " + word;
        search.Find(std::string_view(both, both.GetLength()));
    }
    return 0;
}
