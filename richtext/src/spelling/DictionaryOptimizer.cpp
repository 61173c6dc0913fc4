// Rebuilding a user dictionary from its own words and importing word lists into one.
//
// The words are held in memory for the rebuild (a dictionary's node numbers are 16 bits, so it
// holds some tens of thousands of words at most): no word file is written beside the
// dictionary, where it could take the name of a file of the user's. The new dictionary is made
// under a unique name in the same folder and renamed over the old one only once it holds every
// word, so a failure at any point leaves the old dictionary as it was.
#include <jvword32/DictionaryOptimizer.h>

#include "WholeFile.h"

#include <jvword32/SpellWords.h>
#include <jvword32/StringIds.h>

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Paths.h>
#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace richtext {

namespace {

constexpr int kRebuiltNodes = 0; // the library allocates what the words need
constexpr int kImportNodes = 500;
constexpr size_t kLongestListedWord = 29;
constexpr int kDone = 100;

// The run in progress: the library's callbacks carry no context, and one run goes at a time.
struct Run {
    DictionaryProgress& progress;
    std::vector<std::string> words;
    bool outOfMemory = false;
};
Run* g_run = nullptr;

class RunScope {
public:
    explicit RunScope(Run& run) { g_run = &run; }
    ~RunScope() { g_run = nullptr; }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

void ForwardProgress(int percent)
{
    if (g_run)
        g_run->progress.Step(percent);
}

void CollectWord(char* word, int progress)
{
    if (!g_run)
        return;
    // The library walks on whatever happens here: a word that cannot be kept fails the run.
    if (!g_run->outOfMemory && *word) {
        g_run->outOfMemory = !kernel::ExportBoundary(false, [&] {
            g_run->words.emplace_back(word);
            return true;
        });
    }
    g_run->progress.Step(progress);
}

// A name no file has, in the folder of `path`; empty when none could be had.
std::string UnusedNameBeside(const std::string& path)
{
    std::string folder(kernel::FolderOf(path));
    if (folder.empty())
        folder = ".";
    char name[MAX_PATH] = {};
    // The placeholder the platform makes reserves the unique name until it is taken.
    if (!GetTempFileNameA(folder.c_str(), "dct", 0, name))
        return {};
    DeleteFileA(name);
    return name;
}

// Adds the words in groups by their first character, 'A' to '`' and then every other one, each
// group in alphabetical order (a word before its longer continuations). A word the library
// refuses because it is good already is not lost; any other refusal fails the rebuild.
bool AddSortedWords(const DictionaryCalls& calls, std::vector<std::string>& words, const std::string& file,
    DictionaryProgress& progress)
{
    // The dictionary hands its words out in capitals: comparing bytes compares without case.
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    const auto add = [&](const std::string& word) {
        return calls.AddWord(word.c_str(), file.c_str(), 1) || calls.GoodWord(word.c_str());
    };
    const auto firstOf = [](const std::string& word) { return static_cast<unsigned char>(word[0]); };
    const auto groupsBegin = std::partition_point(
        words.begin(), words.end(), [&](const std::string& w) { return firstOf(w) < 'A'; });
    const auto groupsEnd = std::partition_point(
        groupsBegin, words.end(), [&](const std::string& w) { return firstOf(w) <= '`'; });
    // After each group with words the bar is told 3 times the group's number ('A' starts over).
    for (auto group = groupsBegin; group != groupsEnd;) {
        const auto groupEnd = std::find_if(
            group, groupsEnd, [&](const std::string& w) { return firstOf(w) != firstOf(*group); });
        if (!std::all_of(group, groupEnd, add))
            return false;
        progress.Step(3 * (firstOf(*group) - 'A'));
        group = groupEnd;
    }
    // The catch-all group: a leading apostrophe or hyphen, accented capitals.
    if (groupsBegin == words.begin() && groupsEnd == words.end())
        return true;
    const bool others
        = std::all_of(words.begin(), groupsBegin, add) && std::all_of(groupsEnd, words.end(), add);
    progress.Step(3 * 32);
    return others;
}

// Makes the rebuilt dictionary under a new name and, once it holds every word, gives it the
// old one's name. Nothing is open before or after.
bool Rebuild(const DictionaryCalls& calls, const std::string& path, Run& run)
{
    const std::string temporary = UnusedNameBeside(path);
    if (temporary.empty())
        return false;
    calls.MakeDictionary(temporary.c_str(), kRebuiltNodes);
    if (!SpellLibrary::FileExists(temporary))
        return false;
    const bool filled = AddSortedWords(calls, run.words, temporary, run.progress);
    calls.CloseDictionary();
    if (filled && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
}

} // namespace

int DictionaryCalls::OpenDictionary(const char* file, int cached) const
{
    auto* open = m_library.Find<int(const char*, int)>("OpenDictionary");
    return open ? open(file, cached) : 0;
}

void DictionaryCalls::MakeDictionary(const char* file, int nodes) const
{
    if (auto* make = m_library.Find<void(const char*, int)>("MakeDictionary"))
        make(file, nodes);
}

void DictionaryCalls::CloseDictionary() const
{
    if (auto* close = m_library.Find<void()>("CloseDictionary"))
        close();
}

int DictionaryCalls::GoodWord(const char* word) const
{
    auto* good = m_library.Find<int(const char*)>("GoodWord");
    return good ? good(word) : 0;
}

int DictionaryCalls::AddWord(const char* word, const char* file, int bulk) const
{
    auto* add = m_library.Find<int(const char*, const char*, int)>("AddWord");
    return add ? add(word, file, bulk) : 0;
}

bool DictionaryCalls::DumpDictionary(DumpWordProc proc) const
{
    auto* dump = m_library.Find<void(DumpWordProc)>("DumpDictionary");
    if (!dump)
        return false;
    dump(proc);
    return true;
}

int DictionaryCalls::IsOptimized(const char* file) const
{
    auto* isOptimized = m_library.Find<int(const char*)>("IsOptimized");
    return isOptimized ? isOptimized(file) : 0;
}

int DictionaryCalls::NewOptimize(const char* file, ProgressProc proc) const
{
    auto* optimize = m_library.Find<int(const char*, ProgressProc)>("NewOptimize");
    return optimize ? optimize(file, proc) : 0;
}

OptimizeResult OptimizeUserDictionary(
    const DictionaryCalls& calls, const std::string& path, DictionaryProgress& progress)
{
    Run run { progress, {} };
    RunScope scope(run);
    progress.Step(0);
    // The user dictionary alone is open: its own words are dumped, and none is dropped from the
    // rebuilt one for being in a main dictionary.
    calls.CloseDictionary();
    if (path.empty() || !calls.OpenDictionary(path.c_str(), 0))
        return OptimizeResult::NotRead;
    if (calls.IsOptimized(path.c_str())) {
        calls.CloseDictionary();
        progress.Status(IDS_SPELL_ALREADY_OPTIMIZED);
        return OptimizeResult::AlreadyOptimized;
    }
    progress.Status(IDS_SPELL_RETRIEVING_WORDS);
    const bool dumped = calls.DumpDictionary(&CollectWord);
    calls.CloseDictionary();
    if (!dumped || run.outOfMemory)
        return OptimizeResult::NotRead;
    progress.Step(kDone);

    progress.Status(IDS_SPELL_SORTING_WORDS);
    if (!Rebuild(calls, path, run)) {
        progress.Status(IDS_SPELL_NOT_REBUILT);
        return OptimizeResult::NotRebuilt;
    }
    progress.Step(kDone);

    progress.Status(IDS_SPELL_OPTIMIZING);
    const bool compacted
        = calls.OpenDictionary(path.c_str(), 0) && calls.NewOptimize(path.c_str(), &ForwardProgress);
    calls.CloseDictionary();
    progress.Step(kDone);
    progress.Status(compacted ? IDS_SPELL_OPTIMIZED : IDS_SPELL_NOT_COMPACTED);
    return compacted ? OptimizeResult::Optimized : OptimizeResult::NotCompacted;
}

WordListResult ImportWordList(const DictionaryCalls& calls, const std::string& wordFile,
    const std::string& dictionary, DictionaryProgress& progress)
{
    WordListResult result;
    const auto bytes = ReadWholeFile(wordFile.c_str());
    if (dictionary.empty() || !bytes)
        return result;
    const std::string_view text(*bytes);
    calls.CloseDictionary();
    // An existing dictionary takes the words in; a new one is made for them.
    if (SpellLibrary::FileExists(dictionary))
        result.opened = calls.OpenDictionary(dictionary.c_str(), 0) != 0;
    else {
        calls.MakeDictionary(dictionary.c_str(), kImportNodes);
        result.opened = SpellLibrary::FileExists(dictionary);
    }
    if (!result.opened)
        return result;

    progress.Step(0);
    int shown = 0;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end);
        if (rest.starts_with("\r\n"))
            rest.remove_prefix(2);
        else if (!rest.empty())
            rest.remove_prefix(1);
        SkipBlanks(line);
        if (!line.empty()) {
            const std::string word = ToOemWord(line);
            if (line.size() > kLongestListedWord)
                ++result.refused;
            else if (calls.AddWord(word.c_str(), dictionary.c_str(), 1))
                ++result.added;
            else if (calls.GoodWord(word.c_str()))
                ++result.known;
            else
                ++result.refused;
        }
        const auto percent = static_cast<int>((text.size() - rest.size()) * kDone / text.size());
        for (; shown < percent; ++shown)
            progress.Step(shown + 1);
    }
    calls.CloseDictionary();
    return result;
}

} // namespace richtext
