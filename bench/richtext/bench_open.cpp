// Opens a stored 10,000-paragraph (1 MB) flow in a view, laid out whole, beside reading the same
// document without a view. The ratio of the medians is what showing a document costs over
// loading it; the counter `layout_bytes_per_paragraph` is the heap the view's layout holds on top
// of the loaded flow, per paragraph. Reading documents of 10,000, 20,000 and 40,000 paragraphs
// should cost about their size: each piece's blocks are read in one pass over its list.
#include "BenchText.h"

#include <wordhost/LayoutPaint.h>
#include <wordhost/WordHost.h>

#include <jvword32/DUpdateWord.h>

#include <pravane/gdi/Guards.h>

#include <benchmark/benchmark.h>

#include <windows.h>

#include <filesystem>
#include <map>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace {

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// A benchmark's document of `paragraphs` paragraphs, written once and removed when the program
// ends.
class StoredDocument {
public:
    explicit StoredDocument(int paragraphs)
        : path((std::filesystem::temp_directory_path()
            / ("bench_richtext_open-" + std::to_string(getpid()) + "-" + std::to_string(paragraphs) + ".wdc"))
                   .string())
    {
        wordhost::Flow flow;
        for (int i = 0; i < paragraphs; ++i)
            flow.AddParagraph(ParagraphText(i).c_str());
        wordhost::WriteDocument(path, flow);
    }
    ~StoredDocument() { std::filesystem::remove(path); }
    StoredDocument(const StoredDocument&) = delete;
    StoredDocument& operator=(const StoredDocument&) = delete;

    static const std::string& Path(int paragraphs = kParagraphs)
    {
        static std::map<int, StoredDocument> documents;
        return documents.try_emplace(paragraphs, paragraphs).first->second.path;
    }

    const std::string path;
};

void ReadWithoutView(benchmark::State& state)
{
    const std::string& path = StoredDocument::Path();
    for (auto _ : state) {
        wordhost::Flow flow;
        if (!wordhost::ReadDocument(path, flow))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(flow.GetContext());
    }
}

void ReadSizes(benchmark::State& state)
{
    const std::string& path = StoredDocument::Path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        wordhost::Flow flow;
        if (!wordhost::ReadDocument(path, flow))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(flow.GetContext());
    }
}

void OpenInView(benchmark::State& state)
{
    const std::string& path = StoredDocument::Path();
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BenchOpenInView";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(
        0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    gdi::GdiObject<HDC> memory { CreateCompatibleDC(nullptr) };
    size_t layoutBytes = 0;
    for (auto _ : state) {
        wordhost::Flow flow;
        if (!wordhost::ReadDocument(path, flow))
            state.SkipWithError("read failed");
        const size_t loaded = HeapInUse();
        wordhost::View view(window);
        // The bare window's DC selects no font the text measures with: lay out on a memory DC.
        view.SetWindowDC(memory.Get());
        view.AttachWord(&flow, 1, nullptr);
        RECT area { 0, 0, 600, 400 };
        view.Resize(&area, 0);
        DPaint paint = wordhost::LayoutPaint(flow, view.GetDC());
        flow.GetUpdate()->Wrap(ACTION_FULL_LAYOUT, &paint, nullptr, 1, 0);
        layoutBytes = HeapInUse() - loaded;
        benchmark::DoNotOptimize(flow.GetContext());
    }
    DestroyWindow(window);
    state.counters["layout_bytes_per_paragraph"] = static_cast<double>(layoutBytes) / kParagraphs;
}

} // namespace

BENCHMARK(ReadWithoutView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ReadSizes)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
