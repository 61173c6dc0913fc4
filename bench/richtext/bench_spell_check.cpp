// The spelling check of English text with a misspelt word about every 50 bytes, read from a text
// file as `wordtool spell` reads one (its lines of about 70 bytes line breaks of one paragraph),
// laid out and run through the engine's dialog from the first stop to the last, every stop
// answered "Ignore": 100, 200 and 400 KB. A stop's cost should not grow with the text before it,
// so four times the text should cost about four times as much.
#include "LaidOutFlow.h"

#include <jvword32/DSpellProcess.h>
#include <jvword32/StringIds.h>

#include <testkit/Pump.h>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr size_t kLineBytes = 70;

// Good words in turn and, once about 45 bytes have passed, a misspelt one.
std::string EnglishWithMisspellings(size_t bytes)
{
    static const char* const kWords[]
        = { "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and", "runs", "into", "green",
              "field", "where", "children", "play", "every", "morning", "before", "school" };
    std::string text;
    size_t line = 0;
    size_t sinceMisspelt = 0;
    for (size_t i = 0; text.size() < bytes; ++i) {
        const bool misspelt = sinceMisspelt >= 45;
        const std::string word = misspelt ? "recieve" : kWords[i % std::size(kWords)];
        sinceMisspelt = misspelt ? 0 : sinceMisspelt + word.size() + 1;
        text += word;
        line += word.size() + 1;
        text += line >= kLineBytes ? "\r\n" : " ";
        if (line >= kLineBytes)
            line = 0;
    }
    return text;
}

// Checks the whole flow from its head, ignoring each stop; the number of stops.
int CheckIgnoringEveryStop(LaidOutFlow& doc)
{
    const HWND dialog = doc.flow.SpellChecker(nullptr);
    if (!dialog)
        return -1;
    int stops = 0;
    while (IsWindow(dialog)) {
        char word[64] = {};
        GetDlgItemTextA(dialog, IDC_SPELL_WORD, word, sizeof word);
        if (!word[0])
            break;
        ++stops;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SPELL_IGNORE, BN_CLICKED), 0);
        testkit::PumpMessages();
    }
    testkit::PumpMessages();
    if (IsWindow(dialog))
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    testkit::PumpMessages();
    return stops;
}

void SpellCheckText(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0)) * 1000;
    const std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("bench-spell-" + std::to_string(bytes) + ".txt");
    std::ofstream(file, std::ios::binary) << EnglishWithMisspellings(bytes);
    LaidOutFlow doc(file.c_str());
    std::filesystem::remove(file);
    doc.Activate();
    int stops = 0;
    for (auto _ : state) {
        stops = CheckIgnoringEveryStop(doc);
        if (stops <= 0)
            state.SkipWithError("the spelling library or its dictionaries could not be opened");
    }
    state.counters["stops"] = stops;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetComplexityN(static_cast<int64_t>(bytes));
}

} // namespace

BENCHMARK(SpellCheckText)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
