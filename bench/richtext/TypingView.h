// A flow shown in an active view with the focus, over a window that paints through it, the caret
// at the end of one run: what the typing benchmarks send their keys to.
#pragma once

#include <wordhost/WordHost.h>

#include <jvword32/DPoint.h>

#include <testkit/Pump.h>

#include <windows.h>

#include <optional>

class TypingView {
public:
    TypingView(wordhost::Flow& flow, wordhost::Text& caretRun)
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = WindowProc;
        wc.lpszClassName = "BenchTypingView";
        RegisterClassA(&wc); // fails harmlessly once registered
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
            nullptr, nullptr, nullptr);
        m_view.emplace(m_window);
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&*m_view));
        m_view->AttachWord(&flow, 1, nullptr);
        RECT area { 0, 0, 600, 400 };
        m_view->Resize(&area, 0);
        DPoint caret(flow.GetContext(), &flow);
        caretRun.GetContextLocation(caret);
        caret.SetOffset(caretRun.GetStrLength());
        flow.SetCaretPosition(caret);
        m_view->Activate();
        testkit::PumpMessages();
    }
    ~TypingView()
    {
        m_view.reset();
        DestroyWindow(m_window);
        testkit::PumpMessages();
    }
    TypingView(const TypingView&) = delete;
    TypingView& operator=(const TypingView&) = delete;

    wordhost::View& View() { return *m_view; }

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
    std::optional<wordhost::View> m_view;
};
