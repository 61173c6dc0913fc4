// Typing 10,000 keystrokes into a 1 MB flow shown in an active view over a window: each key goes
// through the window's queue to the engine's window procedure, which edits, lays out, redraws and
// records the action, as a person's typing would. Sentences with an Enter every 80 keys go into
// the middle of 10,000 paragraphs of 100 bytes. Beside it the floor: laying out one paragraph of
// that size alone. A keystroke should cost about what its paragraph costs, not the document.
#include "BenchText.h"
#include <wordhost/LayoutPaint.h>
#include <wordhost/WordHost.h>

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>

#include <pravane/gdi/Guards.h>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <optional>
#include <string>

namespace {

constexpr int kKeystrokes = 10000;
constexpr int kKeysPerParagraph = 80; // the last one an Enter
constexpr char kSentence[] = "The quick brown fox jumps over the lazy dog. ";

// The flow in an active view with the focus, over a window that paints through it; the caret at
// the end of the middle paragraph.
class Document {
public:
    Document()
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = WindowProc;
        wc.lpszClassName = "BenchTyping";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
            nullptr, nullptr, nullptr);
        for (int i = 0; i < kParagraphs; ++i) {
            flow.AddParagraph();
            wordhost::Text* run = flow.AddText(ParagraphText(i).c_str());
            if (i == kParagraphs / 2)
                middleRun = run;
        }
        view.emplace(m_window);
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&*view));
        view->AttachWord(&flow, 1, nullptr);
        RECT area { 0, 0, 600, 400 };
        view->Resize(&area, 0);
        DPoint caret(flow.GetContext(), &flow);
        middleRun->GetContextLocation(caret);
        caret.SetOffset(middleRun->GetStrLength());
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

    // One keystroke: into the queue, then through the window procedure.
    void Key(int n)
    {
        if (n % kKeysPerParagraph == kKeysPerParagraph - 1) {
            testkit::PressKey(VK_RETURN);
        } else {
            const char c = kSentence[n % (sizeof kSentence - 1)];
            testkit::TypeText(std::string_view(&c, 1));
        }
        testkit::PumpMessages();
    }
    int Paragraphs()
    {
        DPoint p(flow.GetContext(), &flow);
        p.GoToHead();
        int count = 1;
        while (p.NextBreak() && !IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING))
            ++count;
        return count;
    }
    void LayOutMiddleParagraph()
    {
        DPaint paint = wordhost::LayoutPaint(flow, view->GetDC());
        DPoint at(flow.GetContext(), &flow);
        middleRun->GetContextLocation(at);
        flow.GetUpdate()->Wrap(ACTION_CHARACTER, &paint, &at, 1, 0);
        view->ReleaseDC(paint.dc);
    }

    wordhost::Flow flow;
    std::optional<wordhost::View> view;
    wordhost::Text* middleRun = nullptr;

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

void TypeTenThousandKeys(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Document> doc;
        doc.emplace();
        state.ResumeTiming();
        for (int n = 0; n < kKeystrokes; ++n)
            doc->Key(n);
        state.PauseTiming();
        if (doc->Paragraphs() != kParagraphs + kKeystrokes / kKeysPerParagraph) {
            state.SkipWithError("the keys did not split paragraphs as typed");
            break;
        }
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["keys_per_second"]
        = benchmark::Counter(static_cast<double>(kKeystrokes) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
    state.counters["time_per_key"]
        = benchmark::Counter(static_cast<double>(kKeystrokes) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LayOutOneParagraph(benchmark::State& state)
{
    Document doc;
    for (auto _ : state)
        doc.LayOutMiddleParagraph();
}

} // namespace

BENCHMARK(TypeTenThousandKeys)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LayOutOneParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
