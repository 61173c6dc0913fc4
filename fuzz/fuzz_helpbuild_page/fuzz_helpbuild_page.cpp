// Reads arbitrary bytes as a help page, as helpbuild does, twice into one word index, and
// writes the word list to memory.
#include "HtmlPage.h"
#include "WordIndex.h"

#include <classlib/MemFile.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    helpbuild::WordIndex words;
    for (uint32_t page = 0; page < 2; ++page) {
        helpbuild::HtmlPage parsed;
        helpbuild::PageWords pageWords;
        helpbuild::ParseHtmlPage(
            bytes, "dialog/page.htm", parsed, [&](std::string_view word) { pageWords.Add(word); });
        words.AddPage(pageWords, page, static_cast<uint32_t>(parsed.keywords.size()));
    }
    CMemFile memory;
    CArchive ar(&memory, CArchive::store);
    words.Write(ar);
    ar.Close();
    return 0;
}
