// The fourteen exports: arguments checked and converted once, and no exception let through.
#include <jvspell32/jvspell32.h>

#include "Engine.h"
#include "Operations.h"

#include <pravane/kernel/ExportBoundary.h>

#include <string_view>

namespace {

std::string_view View(const char* s)
{
    return s ? std::string_view(s) : std::string_view();
}

} // namespace

JVSPELL32_API int OpenDictionary(const char* fileName, int cached)
{
    return kernel::ExportBoundary(0, [&] { return spell::Open(View(fileName), cached); });
}

JVSPELL32_API void MakeDictionary(const char* fileName, int nodeCount)
{
    kernel::ExportBoundary([&] { spell::Make(View(fileName), nodeCount); });
}

JVSPELL32_API void CloseDictionary()
{
    spell::TheEngine().CloseAll();
}

JVSPELL32_API int GoodWord(const char* word)
{
    return kernel::ExportBoundary(0, [&] { return spell::Lookup(spell::TheEngine(), View(word)) ? 1 : 0; });
}

JVSPELL32_API void CacheStart()
{
    spell::TheEngine().StartCache();
}

JVSPELL32_API void NoCache()
{
    spell::TheEngine().StopCache();
}

JVSPELL32_API int AddWord(const char* word, const char* fileName, int bulk)
{
    return kernel::ExportBoundary(0, [&] { return spell::Add(View(word), View(fileName), bulk != 0); });
}

JVSPELL32_API void DumpDictionary(DUMPWORDPROC proc)
{
    kernel::ExportBoundary([&] { spell::Dump(proc); });
}

JVSPELL32_API void DeleteUserWords()
{
    kernel::ExportBoundary([] { spell::DeleteWritable(); });
}

namespace {

int RunSuggest(const char* word, char* results, spell::SuggestMode mode)
{
    if (!word || !*word || !results)
        return 0;
    return kernel::ExportBoundary(0, [&] { return spell::Suggest(word, results, mode) ? 1 : 0; });
}

} // namespace

JVSPELL32_API int SuggestWords(const char* word, char* results)
{
    return RunSuggest(word, results, spell::SuggestMode::Regular);
}

JVSPELL32_API int SuggestOCR(const char* word, char* results)
{
    return RunSuggest(word, results, spell::SuggestMode::Ocr);
}

JVSPELL32_API int SuggestPho(const char* word, char* results)
{
    return RunSuggest(word, results, spell::SuggestMode::Phonetic);
}

JVSPELL32_API int NewOptimize(const char* fileName, OPTIMIZEPROC proc)
{
    return kernel::ExportBoundary(0, [&] { return spell::Optimize(View(fileName), proc); });
}

JVSPELL32_API int IsOptimized(const char* fileName)
{
    return spell::OptimizedFlag(View(fileName));
}
