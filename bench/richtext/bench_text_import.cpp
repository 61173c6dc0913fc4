// A 50 MB text file in the code page (Latin-1 letters in every line) imported into a flow, beside
// the check that tells it from UTF-8 on the same bytes: the check should cost at most 5 % of the
// import. The check reads until the rest of the text cannot turn its answer: most of a text in
// the code page, whose bad bytes must outnumber what its rest could hold of characters. It is
// also timed on the text that makes it read every byte: ASCII whose only letter of the code page
// comes last.
#include <jvword32/ImportReport.h>
#include <jvword32/SelectText.h>
#include <wordhost/WordHost.h>

#include <pravane/kernel/Utf8Text.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr size_t kFileBytes = 50u << 20;

// Lines of French in code page 1252, about 60 bytes each.
std::string Latin1Text()
{
    static const char* const kLines[] = { "Le caf\xE9 cr\xE8me co\xFBte deux euros \xE0 la gare.\r\n",
        "Na\xEFve et s\xFBre, elle \xE9tait l\xE0 d\xE8s l'\xE9t\xE9 dernier.\r\n",
        "Le gar\xE7on ouvre la fen\xEAtre et regarde le ch\xE2teau.\r\n" };
    std::string text;
    text.reserve(kFileBytes + 128);
    for (size_t i = 0; text.size() < kFileBytes; ++i)
        text += kLines[i % 3];
    return text;
}

// ASCII, but for the last byte: the check reads all of it to tell.
std::string LateLatin1Text()
{
    std::string text;
    text.reserve(kFileBytes);
    while (text.size() + 64 < kFileBytes)
        text += "Plain words of ASCII text, one line after another in a file.\r\n";
    return text + "caf\xE9";
}

void TellUtf8(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kernel::IsUtf8Text(text));
}

void TellUtf8InLatin1(benchmark::State& state)
{
    TellUtf8(state, Latin1Text());
}

void TellUtf8InLateLatin1(benchmark::State& state)
{
    TellUtf8(state, LateLatin1Text());
}

void ImportLatin1File(benchmark::State& state)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/latin1-"
        + std::to_string(getpid()) + ".txt";
    const std::string text = Latin1Text();
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        auto flow = std::make_unique<wordhost::Flow>();
        flow->AddParagraph();
        SELECTTEXT part { buffer.data(), static_cast<int>(buffer.size()), 0, 0 };
        ImportReport report;
        state.ResumeTiming();
        if (!ImportTextReporting(*flow, path.c_str(), &part, UNDO_NONE, nullptr, report))
            state.SkipWithError("the file was not imported");
        state.PauseTiming();
        flow.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(TellUtf8InLatin1)->Unit(benchmark::kMicrosecond);
BENCHMARK(TellUtf8InLateLatin1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportLatin1File)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
