// Typing into a laid-out flow of 10,000 paragraphs (about 1 MB of text) shown in a view over a
// window: one character typed in the middle paragraph and taken back again, each edit laid out
// and redrawn by the flow's driver, and the same keys sent through the view's window procedure. Beside them
// the floor, laying out that one paragraph alone twice, and a full layout of the flow. A keystroke should
// cost what its paragraph costs, not what the document does.
#include "BenchText.h"
#include <wordhost/WordHost.h>

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <pravane/gdi/Guards.h>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <optional>
#include <string>

namespace {

constexpr int kTypedAt = 40; // bytes into the middle paragraph's run

// The flow, laid out in a view over a window of the desktop.
class Document {
public:
    Document()
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchKeystroke";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
            nullptr, nullptr, nullptr);
        for (int i = 0; i < kParagraphs; ++i) {
            wordhost::Mark* mark = flow.AddParagraph();
            wordhost::Text* run = flow.AddText(ParagraphText(i).c_str());
            if (i == kParagraphs / 2) {
                middleMark = mark;
                middleRun = run;
            }
        }
        view.emplace(m_window);
        // The view lays out and draws on a memory DC: the bare window's DC selects no font the
        // text measures with, so every line came out 0 wide and 0 high.
        view->SetWindowDC(m_memory.Get());
        view->AttachWord(&flow, 1, nullptr);
        RECT area { 0, 0, 600, 400 };
        view->Resize(&area, 0);
        FullLayout();
    }
    ~Document()
    {
        view.reset();
        DestroyWindow(m_window);
    }

    void FullLayout()
    {
        DPaint paint = Paint();
        flow.GetUpdate()->Wrap(ACTION_FULL_LAYOUT, &paint, nullptr, 1, 0);
    }
    void LayOutMiddleParagraph()
    {
        DPaint paint = Paint();
        DPoint at = At(0);
        flow.GetUpdate()->Wrap(ACTION_CHARACTER, &paint, &at, 1, 0);
    }
    // One typed character through the driver: the edit, its re-layout and its redraw.
    void Type(char c)
    {
        middleRun->Insert(nullptr, 1, 1, kTypedAt, &c, 1, UNDO_NONE, nullptr);
        DPoint at = At(kTypedAt + 1);
        DSymbol symbol;
        symbol.m_nChar = static_cast<unsigned char>(c);
        flow.Update(ACTION_CHARACTER | ACTION_INSERT, REDRAW_ALL, nullptr, &at, &symbol, 1);
    }
    void TakeBack()
    {
        middleRun->Delete(nullptr, 1, kTypedAt, 1, UNDO_NONE, nullptr);
        DPoint at = At(kTypedAt);
        flow.Update(ACTION_CHARACTER | ACTION_DELETE, REDRAW_ALL, nullptr, &at, nullptr, 1);
    }

    // The view takes the window's keys, with the caret in the middle paragraph; it keeps
    // drawing on the memory DC.
    void Activate()
    {
        view->SetTargetDC(m_memory.Get());
        flow.SetCaretPosition(At(kTypedAt));
        SetFocus(nullptr);
        view->Activate();
    }
    void Send(UINT msg, WPARAM key)
    {
        SendMessageA(m_window, msg, key, 0);
        // A host keeps a bounded history.
        if (view->frames.size() > 1000)
            view->frames.clear();
    }

    wordhost::Flow flow;
    std::optional<wordhost::View> view;
    wordhost::Mark* middleMark = nullptr;
    wordhost::Text* middleRun = nullptr;

private:
    DPaint Paint()
    {
        DPaint paint;
        paint.dc = view->GetDC();
        paint.metricsMode = WP_METRICS_LAZY;
        paint.deviceTextOutput = flow.IsTextOutMode();
        flow.GetWrapRect(&paint.wrapRect);
        paint.flow = &flow;
        return paint;
    }
    DPoint At(int offset)
    {
        DPoint at(flow.GetContext(), &flow);
        middleRun->GetContextLocation(at);
        at.SetOffset(offset);
        return at;
    }

    HWND m_window = nullptr;
    gdi::GdiObject<HDC> m_memory { CreateCompatibleDC(nullptr) };
};

void TypeInTheMiddle(benchmark::State& state)
{
    Document doc;
    for (auto _ : state) {
        doc.Type('x');
        doc.TakeBack();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

void TypeThroughTheWindowProcedure(benchmark::State& state)
{
    Document doc;
    doc.Activate();
    for (auto _ : state) {
        doc.Send(WM_CHAR, 'x');
        doc.Send(WM_KEYDOWN, VK_BACK);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

void LayOutOneParagraphTwice(benchmark::State& state)
{
    Document doc;
    for (auto _ : state) {
        doc.LayOutMiddleParagraph();
        doc.LayOutMiddleParagraph();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

void LayOutTheWholeFlow(benchmark::State& state)
{
    Document doc;
    for (auto _ : state)
        doc.FullLayout();
}

} // namespace

BENCHMARK(TypeInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeThroughTheWindowProcedure)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayOutOneParagraphTwice)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayOutTheWholeFlow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
