// The spelling library beside its floors and hunspell on the same inputs, in one run:
//  - looking up the 1,000,000 words of a text in process: GoodWord through the loaded library
//    (with USA.dct alone, and with a user dictionary open too) against a plain hash-set lookup
//    of the same words (the floor; the "x floor" counter),
//  - checking the same text as whole processes: spelltool check USA.dct against hunspell -l,
//  - suggestions for 1,000 misspellings (SuggestWords and SuggestPho against hunspell -a), with
//    how often the intended word is among the ten,
//  - building the main dictionaries with dctbuild against sort -u of the same word lists.
// The text and the misspellings come from the american-english word list with a fixed seed.
#include <jvspell32/jvspell32.h>

#include <win32/Kernel.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr size_t kTextWords = 1'000'000;
constexpr size_t kMisspellings = 1000;
const char* const kWordList = "/usr/share/dict/american-english";
const char* const kLargeWordList = "/usr/share/dict/american-english-large";

std::string BinDir()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

bool PlainWord(const std::string& w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

struct Inputs {
    std::string textPath;
    std::vector<std::string> textWords; // the words of the text, in order
    std::vector<std::string> listWords; // every line of the word list
    std::vector<std::pair<std::string, std::string>> misspellings; // misspelt, intended
};

const Inputs& TheInputs()
{
    static const Inputs inputs = [] {
        Inputs in;
        std::vector<std::string> words;
        std::set<std::string> all;
        std::ifstream list(kWordList);
        for (std::string line; std::getline(list, line);) {
            all.insert(line);
            in.listWords.push_back(line);
            if (PlainWord(line))
                words.push_back(line);
        }
        std::mt19937 rng(1976);
        std::shuffle(words.begin(), words.end(), rng);

        // Word frequencies fall off with rank (Zipf), with one word in 30 misspelt.
        std::vector<double> weights(words.size());
        for (size_t i = 0; i < words.size(); ++i)
            weights[i] = 1.0 / static_cast<double>(i + 1);
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        std::uniform_int_distribution<int> edit(0, 3);
        const auto misspell = [&](const std::string& w) {
            std::string m = w;
            std::uniform_int_distribution<size_t> at(0, w.size() - 1);
            const size_t i = at(rng);
            const char letter = static_cast<char>('a' + rng() % 26);
            switch (edit(rng)) {
            case 0:
                m.erase(i, 1);
                break;
            case 1:
                m.insert(i, 1, letter);
                break;
            case 2:
                m[i] = letter;
                break;
            default:
                if (i + 1 < m.size())
                    std::swap(m[i], m[i + 1]);
                else
                    m += letter;
                break;
            }
            return m;
        };

        in.textPath = (std::filesystem::temp_directory_path() / "bench_spell_text.txt").string();
        std::ofstream text(in.textPath);
        std::uniform_int_distribution<int> typo(0, 29);
        for (size_t n = 0; n < kTextWords; ++n) {
            std::string w = words[pick(rng)];
            if (typo(rng) == 0 && w.size() > 3)
                w = misspell(w);
            text << w << (n % 12 == 11 ? ".\n" : " ");
            in.textWords.push_back(w);
        }

        std::uniform_int_distribution<size_t> any(0, words.size() - 1);
        while (in.misspellings.size() < kMisspellings) {
            const std::string& w = words[any(rng)];
            if (w.size() < 5 || w.size() > 12)
                continue;
            const std::string m = misspell(w);
            if (!all.count(m))
                in.misspellings.emplace_back(m, w);
        }
        return in;
    }();
    return inputs;
}

// The library loaded at run time from the build's bin folder, as the rich-text engine loads it.
class Library {
public:
    Library()
        : m_module(LoadLibraryA((BinDir() + "/jvspell32.dll").c_str()))
    {
    }
    ~Library()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    template <class Fn>
    Fn Get(const char* name) const
    {
        return m_module ? reinterpret_cast<Fn>(GetProcAddress(m_module, name)) : nullptr;
    }

    // Opens USA.dct read-only with the cache on, as spelltool check does; false when it cannot.
    bool OpenMain() const
    {
        const auto open = Get<decltype(&OpenDictionary)>("OpenDictionary");
        const auto cacheStart = Get<decltype(&CacheStart)>("CacheStart");
        if (!open || !cacheStart)
            return false;
        cacheStart();
        return open((BinDir() + "/USA.dct").c_str(), 1) != 0;
    }

private:
    HMODULE m_module;
};

double g_floorNanoseconds = 0; // per word, from the hash-set run before the library's

// The processor time of this thread: on a shared machine a ratio of wall times says more about
// the other loads than about the two lookups.
double ThreadNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Runs lookUp(word) over the text's words once per iteration; the processor time per word, and
// the share of words found as a counter.
template <class LookUp>
double LookUpText(benchmark::State& state, LookUp&& lookUp)
{
    const Inputs& in = TheInputs();
    size_t found = 0;
    const double start = ThreadNanoseconds();
    for (auto _ : state) {
        found = 0;
        for (const std::string& word : in.textWords)
            found += lookUp(word);
        benchmark::DoNotOptimize(found);
    }
    const double elapsed = ThreadNanoseconds() - start;
    state.counters["known %"] = 100.0 * static_cast<double>(found) / kTextWords;
    state.counters["words/s"]
        = benchmark::Counter(static_cast<double>(kTextWords), benchmark::Counter::kIsIterationInvariantRate);
    return elapsed / static_cast<double>(state.iterations() * kTextWords);
}

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The floor: the word list in a hash set, each text word upper-cased and looked up.
void BM_Lookup_HashSetFloor(benchmark::State& state)
{
    std::unordered_set<std::string> dictionary;
    for (std::string word : TheInputs().listWords) {
        std::transform(word.begin(), word.end(), word.begin(), Upper);
        dictionary.insert(word);
    }
    std::string upper;
    g_floorNanoseconds = LookUpText(state, [&](const std::string& word) {
        upper.resize(word.size());
        std::transform(word.begin(), word.end(), upper.begin(), Upper);
        return dictionary.count(upper);
    });
}

void BM_Lookup_GoodWord(benchmark::State& state)
{
    Library library;
    const auto goodWord = library.Get<decltype(&GoodWord)>("GoodWord");
    if (!goodWord || !library.OpenMain()) {
        state.SkipWithError("cannot load jvspell32 and USA.dct");
        return;
    }
    const double perWord = LookUpText(state, [&](const std::string& word) { return goodWord(word.c_str()); });
    if (g_floorNanoseconds > 0)
        state.counters["x floor"] = perWord / g_floorNanoseconds;
}

// As the rich-text engine checks: a user dictionary of 300 words is open too, and as the one
// opened last it is searched first for every word.
void BM_Lookup_GoodWord_WithUserDictionary(benchmark::State& state)
{
    Library library;
    const auto goodWord = library.Get<decltype(&GoodWord)>("GoodWord");
    const auto make = library.Get<decltype(&MakeDictionary)>("MakeDictionary");
    const auto addWord = library.Get<decltype(&AddWord)>("AddWord");
    const auto deleteUserWords = library.Get<decltype(&DeleteUserWords)>("DeleteUserWords");
    if (!goodWord || !make || !addWord || !deleteUserWords || !library.OpenMain()) {
        state.SkipWithError("cannot load jvspell32 and USA.dct");
        return;
    }
    const std::string user = (std::filesystem::temp_directory_path() / "bench_spell_user.dct").string();
    std::filesystem::remove(user);
    make(user.c_str(), 500);
    std::mt19937 rng(7);
    for (int added = 0; added < 300;) {
        std::string word(8, ' ');
        for (char& c : word)
            c = static_cast<char>('A' + rng() % 26);
        added += addWord(word.c_str(), user.c_str(), 1);
    }
    const double perWord = LookUpText(state, [&](const std::string& word) { return goodWord(word.c_str()); });
    if (g_floorNanoseconds > 0)
        state.counters["x floor"] = perWord / g_floorNanoseconds;
    deleteUserWords();
}

void RunCommand(benchmark::State& state, const std::string& command, double items)
{
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
    }
    state.counters["words/s"] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Check_spelltool(benchmark::State& state)
{
    const std::string bin = BinDir();
    RunCommand(state, bin + "/spelltool check " + bin + "/USA.dct < " + TheInputs().textPath + " > /dev/null",
        kTextWords);
}

void BM_Check_hunspell(benchmark::State& state)
{
    RunCommand(state, "hunspell -l -d en_US < " + TheInputs().textPath + " > /dev/null", kTextWords);
}

size_t LineCount(const char* path)
{
    std::ifstream in(path);
    return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

// Building the dictionaries of a word list against sorting the list alone, whole processes.
void Build(benchmark::State& state, const char* list, const std::string& outputs)
{
    const std::string folder = (std::filesystem::temp_directory_path() / "bench_spell_build").string();
    std::filesystem::create_directories(folder);
    std::string command = BinDir() + "/dctbuild " + list;
    std::istringstream names(outputs);
    for (std::string name; names >> name;)
        command += " " + folder + "/" + name;
    RunCommand(state, command + " 2> /dev/null", static_cast<double>(LineCount(list)));
    std::filesystem::remove_all(folder);
}

void BM_Build_dctbuild_USA(benchmark::State& state)
{
    Build(state, kWordList, "USA.dct");
}

void BM_Build_sort_u_USA(benchmark::State& state)
{
    RunCommand(state, std::string("sort -u ") + kWordList + " > /dev/null",
        static_cast<double>(LineCount(kWordList)));
}

void BM_Build_dctbuild_USA_Big(benchmark::State& state)
{
    Build(state, kLargeWordList, "USA_Big1.dct USA_Big2.dct");
}

void BM_Build_sort_u_USA_Big(benchmark::State& state)
{
    RunCommand(state, std::string("sort -u ") + kLargeWordList + " > /dev/null",
        static_cast<double>(LineCount(kLargeWordList)));
}

bool SameWord(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

void Suggest(benchmark::State& state, const char* exportName)
{
    const Inputs& in = TheInputs();
    Library library;
    using SuggestFn = int (*)(const char*, char*);
    const auto suggest = library.Get<SuggestFn>(exportName);
    if (!suggest || !library.OpenMain()) {
        state.SkipWithError("cannot load jvspell32 and USA.dct");
        return;
    }
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const auto& [misspelt, intended] : in.misspellings) {
            char results[10][30];
            suggest(misspelt.c_str(), &results[0][0]);
            for (const auto& slot : results)
                hits += SameWord(slot, intended);
        }
    }
    state.counters["per word"] = benchmark::Counter(static_cast<double>(kMisspellings),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["intended in ten %"] = 100.0 * static_cast<double>(hits) / kMisspellings;
}

void BM_Suggest_jvspell32_regular(benchmark::State& state)
{
    Suggest(state, "SuggestWords");
}

void BM_Suggest_jvspell32_phonetic(benchmark::State& state)
{
    Suggest(state, "SuggestPho");
}

// hunspell -a: "& word count offset: s1, s2, ..." for a misspelling, one answer block per line.
void BM_Suggest_hunspell(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const std::string wordsPath
        = (std::filesystem::temp_directory_path() / "bench_spell_misspelt.txt").string();
    const std::string outPath = wordsPath + ".out";
    {
        std::ofstream words(wordsPath);
        for (const auto& m : in.misspellings)
            words << m.first << "\n";
    }
    const std::string command = "hunspell -a -d en_US < " + wordsPath + " > " + outPath;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("hunspell -a failed");
    }
    std::ifstream out(outPath);
    size_t index = 0, hits = 0;
    for (std::string line; std::getline(out, line);) {
        if (line.empty() || line[0] == '@')
            continue;
        if (index >= in.misspellings.size())
            break;
        if (line[0] == '&') {
            std::istringstream list(line.substr(line.find(':') + 1));
            int taken = 0;
            for (std::string s; taken < 10 && std::getline(list, s, ',');) {
                s.erase(0, s.find_first_not_of(' '));
                hits += SameWord(s, in.misspellings[index].second);
                ++taken;
            }
        }
        ++index;
    }
    state.counters["per word"] = benchmark::Counter(static_cast<double>(kMisspellings),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["intended in ten %"] = 100.0 * static_cast<double>(hits) / kMisspellings;
}

// The floor runs first so that the library's run can report its ratio to it.
BENCHMARK(BM_Lookup_HashSetFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Lookup_GoodWord)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Lookup_GoodWord_WithUserDictionary)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Check_spelltool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Check_hunspell)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Build_dctbuild_USA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Build_sort_u_USA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Build_dctbuild_USA_Big)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Build_sort_u_USA_Big)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Suggest_jvspell32_regular)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Suggest_jvspell32_phonetic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Suggest_hunspell)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
