// Opens arbitrary bytes as a user dictionary and writes to it: adds in both modes, an
// optimisation, adds to the optimised file. The named seeds (groups-sharing-nodes.dct,
// link-past-last.dct, letter-twice-in-a-group.dct) are inputs it found that lost a word when
// optimised. Beyond not crashing, every writer must keep its word: a refused write leaves the
// file byte for byte as it was, an added word is found, and an optimisation loses no word that
// was found before it.
#include <jvspell32/jvspell32.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// In memory where the system has such a folder: every write is synced, and a disk would make
// that the whole cost of a run.
const std::string& ScratchPath()
{
    static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp")
        + "/fuzz_spell_write-" + std::to_string(getpid()) + ".dct";
    return path;
}

std::vector<uint8_t> FileBytes()
{
    std::ifstream in(ScratchPath(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A broken promise of a writer: stop here, so the fuzzer keeps the input.
void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void Add(const char* word, int bulk)
{
    const std::vector<uint8_t> before = FileBytes();
    if (AddWord(word, ScratchPath().c_str(), bulk))
        Require(GoodWord(word) == 1);
    else
        Require(FileBytes() == before);
}

std::vector<std::string> g_words;

void Collect(char* word, int)
{
    if (g_words.size() < 256)
        g_words.emplace_back(word);
}

void Optimise()
{
    g_words.clear();
    DumpDictionary(Collect);
    std::vector<std::string> found;
    for (const std::string& word : g_words)
        if (GoodWord(word.c_str()))
            found.push_back(word);
    const std::vector<uint8_t> before = FileBytes();
    if (NewOptimize(ScratchPath().c_str(), nullptr)) {
        for (const std::string& word : found)
            Require(GoodWord(word.c_str()) == 1);
    } else {
        Require(FileBytes() == before);
    }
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
    CloseDictionary();
    // Half the inputs run with the cache on, where the dictionary is held in memory and renewed
    // from each file that replaces it.
    NoCache();
    if (size > 0 && (data[size - 1] & 1))
        CacheStart();
    if (OpenDictionary(path.c_str(), 0)) {
        Add("CAT", 0);
        Add("CATS", 1);
        Add("ZEBRA", 0);
        Add("A'B-C\x80\x8E", 1);
        Optimise();
        Add("CAB", 0);
        Add("DOG", 1);
        Optimise();
    }
    CloseDictionary();
    NoCache();
    std::remove(path.c_str());
    return 0;
}
