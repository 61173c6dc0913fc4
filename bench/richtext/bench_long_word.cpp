// Typing one unbroken word: each key goes through the window's queue to the engine's window
// procedure of an active view, which edits, lays out and redraws, as a person's typing would. The
// word never wraps, so its one line grows with every key, and the view follows the caret along
// it. 2,000 and 8,000 keys: a key should cost the same however long the word already is, so the
// longer run should cost about four times the shorter, not sixteen.
#include <wordhost/WordHost.h>

#include <jvword32/DPoint.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <optional>
#include <string>

namespace {

// An empty paragraph in an active view with the focus, over a window that paints through it.
class Document {
public:
    Document()
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = WindowProc;
        wc.lpszClassName = "BenchLongWord";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
            nullptr, nullptr, nullptr);
        flow.AddParagraph();
        run = flow.AddText("x");
        view.emplace(m_window);
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&*view));
        view->AttachWord(&flow, 1, nullptr);
        RECT area { 0, 0, 600, 400 };
        view->Resize(&area, 0);
        DPoint caret(flow.GetContext(), &flow);
        run->GetContextLocation(caret);
        caret.SetOffset(run->GetStrLength());
        flow.SetCaretPosition(caret);
        view->Activate();
        testkit::PumpMessages();
    }
    ~Document()
    {
        view.reset();
        DestroyWindow(m_window);
        testkit::PumpMessages();
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void Key()
    {
        testkit::TypeText("x");
        testkit::PumpMessages();
    }

    wordhost::Flow flow;
    std::optional<wordhost::View> view;
    wordhost::Text* run = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* shown = reinterpret_cast<wordhost::View*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (msg != WM_PAINT || !shown)
            return DefWindowProcA(window, msg, wParam, lParam);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        MSG message { window, WM_PAINT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&ps.rcPaint),
            0, {} };
        shown->Draw(&message);
        EndPaint(window, &ps);
        return 0;
    }

    HWND m_window = nullptr;
};

void TypeOneLongWord(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Document> doc;
        doc.emplace();
        state.ResumeTiming();
        for (int n = 0; n < keys; ++n)
            doc->Key();
        state.PauseTiming();
        if (doc->run->GetStrLength() != keys + 1) {
            state.SkipWithError("the keys did not all go into the one word");
            break;
        }
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["time_per_key"]
        = benchmark::Counter(static_cast<double>(keys) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(TypeOneLongWord)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
