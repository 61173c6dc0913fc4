// spelltool: the spelling library from the command line, loaded at run time as the rich-text
// engine loads it. Text and words are UTF-8; the library sees them in the OEM code page.
//   spelltool check DICT... < text            words not found, one per line (see OemText.h)
//   spelltool suggest [--mode regular|phonetic|ocr] DICT... WORD
//   spelltool add USERDICT WORD...            (the dictionary is made when missing)
//   spelltool dump DICT                       (read only)
//   spelltool optimize USERDICT
//   spelltool phonemes WORD...
#include "DictionaryWords.h"
#include "OemText.h"
#include "SpellLibrary.h"

#include "Alphabet.h"
#include "Phonemes.h"

#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/OutputCheck.h>

#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/FileUpdateLock.h>
#include <pravane/kernel/Paths.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A wrong command line shows the first line only, so it names every command.
constexpr char kUsage[] = "usage: spelltool check|suggest|add|dump|optimize|phonemes ...\n"
                          "       spelltool check DICT... < text\n"
                          "       spelltool suggest [--mode regular|phonetic|ocr] DICT... WORD\n"
                          "       spelltool add USERDICT WORD...\n"
                          "       spelltool dump DICT\n"
                          "       spelltool optimize USERDICT\n"
                          "       spelltool phonemes WORD...\n"
                          "add and optimize replace USERDICT: a name whose extension names another\n"
                          "form than a dictionary (.dct) is refused (status 2).\n";

// The usage, what the commands print, and the dictionaries that lie beside the program (the
// build makes them there from the system's word lists it finds).
std::string Help()
{
    std::string help = std::string(kUsage)
        + "check: reads text on standard input and prints each word that no DICT holds, one a line,\n"
          "  as often and in the order it comes; nothing when every word is known. Status 0 either way.\n"
          "suggest: the words of the DICTs nearest WORD, one a line, best first.\n"
          "add: adds each WORD to the user dictionary USERDICT (made when missing) and prints each\n"
          "  added; a WORD not added is named on standard error with the reason, and the status is 1.\n"
          "  A WORD check would read otherwise (split at a hyphen, an apostrophe not between letters)\n"
          "  is not added: no check could find it.\n"
          "dump: every word of DICT, one a line. optimize: rewrites USERDICT smaller.\n"
          "phonemes: each WORD with its sound code, as the phonetic suggestions compare them.\n"
          "Dictionaries beside this program:";
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        for (const auto& entry : std::filesystem::directory_iterator(program.parent_path(), error))
            if (entry.path().extension() == ".dct")
                names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        help += " " + name;
    if (names.empty())
        help += " none (the build makes them from the word lists of /usr/share/dict)";
    if (std::find(names.begin(), names.end(), "USA_Big1.dct") != names.end())
        help += "\n  (USA_Big1.dct and USA_Big2.dct are one dictionary split in two: name both)";
    return help + "\n";
}

tools::CommandLine g_cli("spelltool", Help());

// Why the library could not use the dictionary at `path`, from the error it set. The library
// takes no name longer than 260 bytes, where the system would.
std::string WhyNot(const std::string& path, DWORD error)
{
    if (error == ERROR_INVALID_DATA)
        return "damaged: not a dictionary, shorter than its header says, or linking past its last node";
    if (error == ERROR_FILENAME_EXCED_RANGE && path.size() > 260)
        return "the spelling library takes no path longer than 260 bytes";
    return tools::FileErrorReason(path, error);
}

int Fail(const std::string& what, const std::string& path, DWORD error)
{
    return g_cli.Fail(what + " " + path + ": " + WhyNot(path, error));
}

// After a write the library answered with success: false, said as every writer says it and in
// the system's words, when the new file is in place but its folder could not be synced (the
// library's last error).
bool FolderSynced(const std::string& path)
{
    const DWORD error = GetLastError();
    if (error == ERROR_SUCCESS)
        return true;
    const std::string unsynced = tools::LastFolderSyncProblem();
    g_cli.Fail(
        unsynced.empty() ? "cannot write " + path + ": " + WhyNot(path, error) : path + ": " + unsynced);
    return false;
}

bool OpenMain(SpellLibrary& spell, const std::vector<std::string>& dicts)
{
    spell.CloseDictionary();
    spell.NoCache();
    spell.CacheStart();
    for (const std::string& d : dicts) {
        if (const std::string why = tools::WhyUnreadable(d); !why.empty()) {
            g_cli.Fail("cannot open dictionary " + d + ": " + why);
            return false;
        }
        if (!spell.OpenDictionary(d.c_str(), 1)) {
            Fail("cannot open dictionary", d, GetLastError());
            return false;
        }
    }
    return true;
}

// Reads standard input a piece at a time, so memory stays flat however long the text is.
int Check(SpellLibrary& spell, const std::vector<std::string>& dicts)
{
    if (dicts.empty())
        return g_cli.WrongUsage();
    if (!OpenMain(spell, dicts))
        return 1;
    // A run without a break this long is no word; it is checked as it stands.
    constexpr size_t kMaxPending = 1 << 20;
    char word[64];
    const auto checkWords = [&](std::string_view text) {
        ForEachWord(text, [&](std::string_view w) {
            const bool ascii = std::all_of(
                w.begin(), w.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            bool good = false;
            if (ascii && w.size() < sizeof word) {
                std::memcpy(word, w.data(), w.size());
                word[w.size()] = '\0';
                good = spell.GoodWord(word);
            } else {
                good = spell.GoodWord(Utf8ToOem(w).c_str());
            }
            if (!good)
                g_cli.PrintLine(w);
        });
    };
    std::string pending;
    std::vector<char> chunk(1 << 16);
    for (size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0;) {
        pending.append(chunk.data(), n);
        size_t end = WholeWordsEnd(pending);
        if (end == 0 && pending.size() >= kMaxPending)
            end = pending.size();
        checkWords(std::string_view(pending).substr(0, end));
        pending.erase(0, end);
    }
    if (std::ferror(stdin))
        return g_cli.Fail("cannot read standard input: " + tools::Reason(errno));
    checkWords(pending);
    return g_cli.Finish(0);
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
            return g_cli.WrongUsage();
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2)
        return g_cli.WrongUsage();
    const std::string word = Utf8ToOem(args.back());
    args.pop_back();
    if (!OpenMain(spell, args))
        return 1;
    char results[SPELL_RESULT_SLOTS][SPELL_RESULT_SLOT_SIZE] = {};
    const int complete = fn(word.c_str(), &results[0][0]);
    for (const auto& slot : results)
        if (slot[0])
            g_cli.PrintLine(OemToUtf8(std::string_view(slot, strnlen(slot, sizeof slot))));
    return g_cli.Finish(complete ? 0 : 1);
}

enum class WhenMissing { Fail, Make };

// The platform makes a new name that is not UTF-8 under its UTF-8 spelling: a dictionary made here
// then takes the name as given, as every tool's output does, and is opened there.
bool KeepTheNameGiven(SpellLibrary& spell, const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return true;
    const std::string made = kernel::ResolvePath(path);
    spell.CloseDictionary();
    if (renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        std::remove(made.c_str());
        g_cli.Fail("cannot make user dictionary " + path + ": " + tools::Reason(error));
        return false;
    }
    if (spell.OpenDictionary(path.c_str(), 0))
        return true;
    Fail("cannot open user dictionary", path, GetLastError());
    return false;
}

// Opens the user dictionary for writing; made tells whether it was made here.
bool OpenUser(SpellLibrary& spell, const std::string& path, WhenMissing whenMissing, bool& made)
{
    made = false;
    spell.CloseDictionary();
    // Another user's link in a shared folder, which the replacement refuses, is not read through
    // either: the kernel's answer is the reason, whatever the link leads to.
    if (kernel::FindReplaceTarget(kernel::ResolvePath(path)).refused == kernel::ReplaceStep::Link) {
        Fail("cannot open user dictionary", path, ERROR_ACCESS_DENIED);
        return false;
    }
    // A missing dictionary may be made; anything else unreadable is refused before the library
    // opens it, which would wait on a pipe.
    if (const std::string why = tools::WhyUnreadable(path); !why.empty() && why != "no such file") {
        g_cli.Fail("cannot open user dictionary " + path + ": " + why);
        return false;
    }
    if (spell.OpenDictionary(path.c_str(), 0))
        return true;
    const DWORD openError = GetLastError();
    if (whenMissing == WhenMissing::Make && openError == ERROR_FILE_NOT_FOUND) {
        spell.MakeDictionary(path.c_str(), 500);
        const DWORD makeError = GetLastError();
        // Another process made it first: the words go into theirs.
        if (makeError == ERROR_FILE_EXISTS || makeError == ERROR_ALREADY_EXISTS) {
            if (spell.OpenDictionary(path.c_str(), 0))
                return true;
            Fail("cannot open user dictionary", path, GetLastError());
            return false;
        }
        // The library reports nothing; a made dictionary is a file at its name.
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            made = true;
            return KeepTheNameGiven(spell, path);
        }
        Fail("cannot make user dictionary", path, makeError);
        return false;
    }
    Fail("cannot open user dictionary", path, openError);
    return false;
}

// Why no check could find `word` once added, or empty when one could: a check looks up the words
// ForEachWord reads, split at hyphens and without apostrophes that are not between letters, as
// the rich-text engine reads them.
std::string Unfindable(const std::string& word)
{
    std::string read;
    int count = 0;
    ForEachWord(word, [&](std::string_view w) { read += (count++ ? ", " : "") + std::string(w); });
    if (count == 1 && read == word)
        return {};
    if (count == 0)
        return "no check would find it: it holds no word";
    return "no check would find it: text is checked as the word" + std::string(count > 1 ? "s " : " ") + read;
}

constexpr char kAlreadyKnown[] = "already known";

// Why the library would not store a word, or no check find it, or empty when it would try.
std::string Refusal(SpellLibrary& spell, const std::string& word, const std::string& oem)
{
    const bool storable
        = std::all_of(oem.begin(), oem.end(), [](char c) { return spell::InAlphabet(spell::Upper(c)); });
    if (oem.empty() || !storable)
        return "it has a character no dictionary can hold";
    if (std::string unfindable = Unfindable(word); !unfindable.empty())
        return unfindable;
    if (spell.GoodWord(oem.c_str()))
        return kAlreadyKnown;
    return {};
}

// A dictionary made for words none of which went in is not left behind, unless another process
// has added to it meanwhile: it is removed under its lock, which every add holds while it
// replaces the file, and only while it holds no word. True when it was removed.
bool RemoveUnusedDictionary(SpellLibrary& spell, const std::string& path)
{
    spell.CloseDictionary();
    const kernel::FileUpdateLock lock(kernel::ResolvePath(path), kernel::MissingFile::Fail);
    return lock.IsHeld() && HoldsNoAddedWord(path) && DeleteFileA(path.c_str());
}

int Add(SpellLibrary& spell, const std::vector<std::string>& args)
{
    if (args.size() < 2)
        return g_cli.WrongUsage();
    const std::string& path = args[0];
    // The dictionary is its own input: replacing it is the command's job.
    if (std::string why = tools::WhyNotAnOutput(path, {}, tools::kDictionary); !why.empty())
        return g_cli.WrongUsage(why);
    bool made = false;
    if (!OpenUser(spell, path, WhenMissing::Make, made))
        return 1;
    int added = 0, failures = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string oem = Utf8ToOem(args[i]);
        std::string refusal = Refusal(spell, args[i], oem);
        if (refusal.empty()) {
            // Bulk adds replace the file without waiting for the disk; the last add waits, and its
            // file holds every word added before it.
            const int bulk = i + 1 < args.size() ? 1 : 0;
            SetLastError(ERROR_SUCCESS);
            if (spell.AddWord(oem.c_str(), path.c_str(), bulk)) {
                g_cli.PrintLine("added " + args[i]);
                ++added;
                failures += FolderSynced(path) ? 0 : 1;
                continue;
            }
            const DWORD error = GetLastError();
            // Another process may have added the word meanwhile.
            if (spell.GoodWord(oem.c_str()))
                refusal = kAlreadyKnown;
            else
                refusal = error == ERROR_SUCCESS ? "the dictionary is full" : WhyNot(path, error);
        }
        g_cli.Fail("not added " + args[i] + ": " + refusal);
        ++failures;
    }
    if (made && added == 0 && RemoveUnusedDictionary(spell, path))
        g_cli.Fail(path + " not made: no word was added");
    return g_cli.Finish(failures ? 1 : 0);
}

int Dump(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return g_cli.WrongUsage();
    if (const std::string why = tools::WhyUnreadable(args[0]); !why.empty())
        return g_cli.Fail("cannot read dictionary " + args[0] + ": " + why);
    DWORD error = ERROR_SUCCESS;
    if (!ListDictionaryWords(
            args[0], [](std::string_view word) { g_cli.PrintLine(OemToUtf8(word)); }, error))
        return Fail("cannot read dictionary", args[0], error);
    return g_cli.Finish(0);
}

size_t g_dumped = 0;

void CountWord(char*, int)
{
    ++g_dumped;
}

int g_shown = -1;

// The library's values go back while it compacts and end at 75, leaving 100 to its caller: the
// largest so far is shown.
void ShowProgress(int percent)
{
    if (percent <= g_shown)
        return;
    g_shown = percent;
    std::fprintf(stderr, "\roptimizing %3d%%", percent);
}

// The library replaces the dictionary in one step when the optimisation succeeds; on failure the
// file is as it was.
int Optimize(SpellLibrary& spell, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return g_cli.WrongUsage();
    const std::string& path = args[0];
    if (std::string why = tools::WhyNotAnOutput(path, {}, tools::kDictionary); !why.empty())
        return g_cli.WrongUsage(why);
    bool made = false;
    if (!OpenUser(spell, path, WhenMissing::Fail, made))
        return 1;
    if (spell.IsOptimized(path.c_str())) {
        g_cli.PrintLine("The dictionary already is optimized!");
        return g_cli.Finish(0);
    }
    SetLastError(ERROR_SUCCESS);
    const int optimized = spell.NewOptimize(path.c_str(), ShowProgress);
    const DWORD error = GetLastError();
    if (optimized)
        ShowProgress(100);
    std::fputs("\n", stderr);
    if (!optimized)
        return g_cli.Fail("cannot optimize " + path + ": "
            + (error == ERROR_SUCCESS ? std::string("damaged") : WhyNot(path, error)) + "; it is unchanged");
    SetLastError(error);
    if (!FolderSynced(path))
        return 1;
    g_dumped = 0;
    spell.DumpDictionary(CountWord);
    g_cli.PrintLine("Optimization complete! " + std::to_string(g_dumped) + " words");
    return g_cli.Finish(0);
}

int Phonemes(const std::vector<std::string>& args)
{
    if (args.empty())
        return g_cli.WrongUsage();
    spell::BuildRuleIndex();
    for (const std::string& w : args)
        g_cli.PrintLine(w + " " + spell::TextToPhonemes(Utf8ToOem(w)));
    return g_cli.Finish(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return g_cli.ShowHelp();
    if (argc < 2)
        return g_cli.WrongUsage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    constexpr std::string_view kCommands[] = { "phonemes", "dump", "check", "suggest", "add", "optimize" };
    if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands))
        return g_cli.WrongUsage("unknown command " + command);
    spell::BuildLetterTables();
    if (command == "phonemes")
        return Phonemes(args);
    if (command == "dump")
        return Dump(args);

    SpellLibrary spell;
    std::string error;
    if (!spell.Load(error))
        return g_cli.Fail(error);
    if (command == "check")
        return Check(spell, args);
    if (command == "suggest")
        return Suggest(spell, args);
    if (command == "add")
        return Add(spell, args);
    return Optimize(spell, args);
}
