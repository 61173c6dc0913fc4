// spelltool: the spelling library from the command line, loaded at run time as the rich-text
// engine loads it. Text and words are UTF-8; the library sees them in the OEM code page.
//   spelltool check DICT... < text            words not found, one per line (see OemText.h)
//   spelltool suggest [--mode regular|phonetic|ocr] DICT... WORD
//   spelltool add USERDICT WORD...            (the dictionary is made when missing)
//   spelltool dump DICT
//   spelltool optimize USERDICT
//   spelltool phonemes WORD...
#include "OemText.h"
#include "SpellLibrary.h"

#include "Phonemes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fputs("usage: spelltool check DICT... < text\n"
               "       spelltool suggest [--mode regular|phonetic|ocr] DICT... WORD\n"
               "       spelltool add USERDICT WORD...\n"
               "       spelltool dump DICT\n"
               "       spelltool optimize USERDICT\n"
               "       spelltool phonemes WORD...\n",
        stderr);
    return 2;
}

bool OpenMain(SpellLibrary& spell, const std::vector<std::string>& dicts)
{
    spell.CloseDictionary();
    spell.NoCache();
    spell.CacheStart();
    for (const std::string& d : dicts) {
        if (!spell.OpenDictionary(d.c_str(), 1)) {
            std::fprintf(stderr, "spelltool: cannot open dictionary %s\n", d.c_str());
            return false;
        }
    }
    return true;
}

int Check(SpellLibrary& spell, const std::vector<std::string>& dicts)
{
    if (dicts.empty() || !OpenMain(spell, dicts))
        return dicts.empty() ? Usage() : 1;
    std::string text;
    std::vector<char> chunk(1 << 20);
    for (size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0;)
        text.append(chunk.data(), n);

    std::string out;
    char word[64];
    ForEachWord(text, [&](std::string_view w) {
        const bool ascii
            = std::all_of(w.begin(), w.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        bool good = false;
        if (ascii && w.size() < sizeof word) {
            std::memcpy(word, w.data(), w.size());
            word[w.size()] = '\0';
            good = spell.GoodWord(word);
        } else {
            good = spell.GoodWord(Utf8ToOem(w).c_str());
        }
        if (!good) {
            out.append(w);
            out.push_back('\n');
        }
    });
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int Suggest(SpellLibrary& spell, std::vector<std::string> args)
{
    auto fn = spell.SuggestWords;
    if (args.size() >= 2 && args[0] == "--mode") {
        if (args[1] == "phonetic")
            fn = spell.SuggestPho;
        else if (args[1] == "ocr")
            fn = spell.SuggestOCR;
        else if (args[1] != "regular")
            return Usage();
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2)
        return Usage();
    const std::string word = Utf8ToOem(args.back());
    args.pop_back();
    if (!OpenMain(spell, args))
        return 1;
    char results[SPELL_RESULT_SLOTS][SPELL_RESULT_SLOT_SIZE] = {};
    const int complete = fn(word.c_str(), &results[0][0]);
    for (const auto& slot : results)
        if (slot[0])
            std::printf("%s\n", OemToUtf8(std::string_view(slot, strnlen(slot, sizeof slot))).c_str());
    return complete ? 0 : 1;
}

bool OpenUser(SpellLibrary& spell, const std::string& path, bool makeWhenMissing)
{
    spell.CloseDictionary();
    if (spell.OpenDictionary(path.c_str(), 0))
        return true;
    if (makeWhenMissing && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        spell.MakeDictionary(path.c_str(), 500);
        if (spell.IsOptimized(path.c_str()) == 0
            && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
    }
    std::fprintf(stderr, "spelltool: cannot open user dictionary %s\n", path.c_str());
    return false;
}

int Add(SpellLibrary& spell, const std::vector<std::string>& args)
{
    if (args.size() < 2)
        return Usage();
    if (!OpenUser(spell, args[0], true))
        return 1;
    int failures = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        if (spell.AddWord(Utf8ToOem(args[i]).c_str(), args[0].c_str(), 0)) {
            std::printf("added %s\n", args[i].c_str());
        } else {
            std::printf("not added %s (known, not storable, or the dictionary is full)\n", args[i].c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

std::vector<std::string> g_dumped;

void Collect(char* word, int)
{
    g_dumped.emplace_back(word);
}

int Dump(SpellLibrary& spell, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return Usage();
    if (!OpenUser(spell, args[0], false))
        return 1;
    g_dumped.clear();
    spell.DumpDictionary(Collect);
    for (const std::string& w : g_dumped)
        std::printf("%s\n", OemToUtf8(w).c_str());
    return 0;
}

void ShowProgress(int percent)
{
    std::fprintf(stderr, "\roptimizing %3d%%", percent);
}

// Rebuilds the user dictionary from its own words in byte order under a temporary name,
// optimises that, and only then puts it in place of the old one: no step loses the words.
int Optimize(SpellLibrary& spell, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return Usage();
    const std::string& path = args[0];
    if (!OpenUser(spell, path, false))
        return 1;
    if (spell.IsOptimized(path.c_str())) {
        std::printf("The dictionary already is optimized!\n");
        return 0;
    }
    g_dumped.clear();
    spell.DumpDictionary(Collect);
    spell.CloseDictionary();
    std::sort(g_dumped.begin(), g_dumped.end());
    g_dumped.erase(std::unique(g_dumped.begin(), g_dumped.end()), g_dumped.end());

    const std::string rebuilt = path + ".new~";
    DeleteFileA(rebuilt.c_str());
    spell.MakeDictionary(rebuilt.c_str(), 0);
    bool ok = GetFileAttributesA(rebuilt.c_str()) != INVALID_FILE_ATTRIBUTES;
    for (size_t i = 0; ok && i < g_dumped.size(); ++i)
        ok = spell.AddWord(g_dumped[i].c_str(), rebuilt.c_str(), 1) != 0;
    ok = ok && spell.NewOptimize(rebuilt.c_str(), ShowProgress) != 0;
    std::fputs("\n", stderr);
    spell.CloseDictionary();
    const std::string old = path + ".old~";
    if (ok) {
        DeleteFileA(old.c_str());
        ok = MoveFileA(path.c_str(), old.c_str()) != 0;
        if (ok && !MoveFileA(rebuilt.c_str(), path.c_str())) {
            MoveFileA(old.c_str(), path.c_str());
            ok = false;
        }
    }
    if (!ok) {
        DeleteFileA(rebuilt.c_str());
        std::fprintf(stderr, "spelltool: optimisation failed; %s is unchanged\n", path.c_str());
        return 1;
    }
    DeleteFileA(old.c_str());
    std::printf("Optimization complete! %zu words\n", g_dumped.size());
    return 0;
}

int Phonemes(const std::vector<std::string>& args)
{
    if (args.empty())
        return Usage();
    spell::BuildRuleIndex();
    for (const std::string& w : args)
        std::printf("%s %s\n", w.c_str(), spell::TextToPhonemes(Utf8ToOem(w)).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "phonemes")
        return Phonemes(args);

    SpellLibrary spell;
    std::string error;
    if (!spell.Load(error)) {
        std::fprintf(stderr, "spelltool: %s\n", error.c_str());
        return 1;
    }
    if (command == "check")
        return Check(spell, args);
    if (command == "suggest")
        return Suggest(spell, args);
    if (command == "add")
        return Add(spell, args);
    if (command == "dump")
        return Dump(spell, args);
    if (command == "optimize")
        return Optimize(spell, args);
    return Usage();
}
