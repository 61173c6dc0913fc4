// The spelling library against hunspell on the same inputs in one run:
//  - checking a 1,000,000-word text, whole process (spelltool check USA.dct vs hunspell -l),
//  - suggestions for 1,000 misspellings (SuggestWords and SuggestPho through the loaded
//    library vs hunspell -a), with how often the intended word is among the ten.
// The text and the misspellings come from the american-english word list with a fixed seed.
#include <jvspell32/jvspell32.h>

#include <win32/Kernel.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kTextWords = 1'000'000;
constexpr size_t kMisspellings = 1000;
const char* const kWordList = "/usr/share/dict/american-english";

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

void RunCommand(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
    }
    state.counters["words/s"]
        = benchmark::Counter(static_cast<double>(kTextWords), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Check_spelltool(benchmark::State& state)
{
    const std::string bin = BinDir();
    RunCommand(
        state, bin + "/spelltool check " + bin + "/USA.dct < " + TheInputs().textPath + " > /dev/null");
}

void BM_Check_hunspell(benchmark::State& state)
{
    RunCommand(state, "hunspell -l -d en_US < " + TheInputs().textPath + " > /dev/null");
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
    const std::string bin = BinDir();
    HMODULE module = LoadLibraryA((bin + "/jvspell32.dll").c_str());
    using SuggestFn = int (*)(const char*, char*);
    const auto suggest = module ? reinterpret_cast<SuggestFn>(GetProcAddress(module, exportName)) : nullptr;
    const auto open = module
        ? reinterpret_cast<decltype(&OpenDictionary)>(GetProcAddress(module, "OpenDictionary"))
        : nullptr;
    const auto cacheStart
        = module ? reinterpret_cast<decltype(&CacheStart)>(GetProcAddress(module, "CacheStart")) : nullptr;
    if (!suggest || !open || !cacheStart || !open((bin + "/USA.dct").c_str(), 1)) {
        state.SkipWithError("cannot load jvspell32 and USA.dct");
        return;
    }
    cacheStart();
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
    FreeLibrary(module);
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

BENCHMARK(BM_Check_spelltool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Check_hunspell)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Suggest_jvspell32_regular)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Suggest_jvspell32_phonetic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Suggest_hunspell)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
