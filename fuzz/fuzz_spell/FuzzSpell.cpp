// Opens arbitrary bytes as a dictionary file, read-only through the node cache and writable,
// and runs lookups, suggestions and the word listing over it.
#include <jvspell32/jvspell32.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void IgnoreWord(char*, int) { }

const std::string& ScratchPath()
{
    static const std::string path = "/tmp/fuzz_spell-" + std::to_string(getpid()) + ".dct";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchPath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    char results[SPELL_RESULT_SLOTS][SPELL_RESULT_SLOT_SIZE];
    for (int cached : { 1, 0 }) {
        CloseDictionary();
        NoCache();
        if (cached)
            CacheStart();
        if (!OpenDictionary(path.c_str(), cached))
            continue;
        for (const char* word : { "CAT", "CATS", "dog's", "HOUSE", "ZEBRA",
                 "A\x82"
                 "B" })
            GoodWord(word);
        SuggestWords("CATT", &results[0][0]);
        SuggestOCR("H0USE", &results[0][0]);
        SuggestPho("FONE", &results[0][0]);
        DumpDictionary(IgnoreWord);
    }
    CloseDictionary();
    NoCache();
    std::remove(path.c_str());
    return 0;
}
