// A flow of given paragraphs, or of a text file, laid out in a view over a window of the
// desktop, drawing on a memory DC, with one paragraph's first run picked for edits: the keystroke
// benchmarks' document.
#pragma once

#include <wordhost/LayoutPaint.h>
#include <wordhost/WordHost.h>
#include <wordhost/UndoHistory.h>

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/SelectText.h>

#include <pravane/gdi/Guards.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

class LaidOutFlow {
public:
    LaidOutFlow(const std::vector<std::string>& paragraphs, size_t edited)
    {
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            flow.AddParagraph();
            wordhost::Text* run = flow.AddText(paragraphs[i].c_str());
            if (i == edited)
                editedRun = run;
        }
        Show();
    }
    // A flow read from a text file as a host imports one (its lines line breaks of one
    // paragraph); no run is picked for edits.
    explicit LaidOutFlow(const char* textFile)
    {
        flow.AddParagraph();
        std::vector<char> buffer(64 * 1024);
        SELECTTEXT part { buffer.data(), static_cast<int>(buffer.size()), 0, 0 };
        flow.ImportText(textFile, &part, UNDO_NONE, nullptr);
        Show();
    }
    ~LaidOutFlow()
    {
        history.reset();
        view.reset();
        DestroyWindow(m_window);
    }
    LaidOutFlow(const LaidOutFlow&) = delete;
    LaidOutFlow& operator=(const LaidOutFlow&) = delete;

    void FullLayout()
    {
        DPaint paint = Paint();
        flow.GetUpdate()->Wrap(ACTION_FULL_LAYOUT, &paint, nullptr, 1, 0);
    }
    void LayOutEditedParagraph()
    {
        DPaint paint = Paint();
        DPoint at = At(0);
        flow.GetUpdate()->Wrap(ACTION_CHARACTER, &paint, &at, 1, 0);
    }
    // One typed character through the driver: the edit, its re-layout and its redraw. Under
    // UNDO_ACTION the view receives the action.
    void Type(char c, int offset, UNDO_MODE mode = UNDO_NONE)
    {
        editedRun->Insert(nullptr, 1, 1, offset, &c, 1, mode, nullptr);
        DPoint at = At(offset + 1);
        DSymbol symbol;
        symbol.m_nChar = static_cast<unsigned char>(c);
        flow.Update(ACTION_CHARACTER | ACTION_INSERT, REDRAW_ALL, nullptr, &at, &symbol, 1);
    }
    void TakeBack(int offset)
    {
        editedRun->Delete(nullptr, 1, offset, 1, UNDO_NONE, nullptr);
        DPoint at = At(offset);
        flow.Update(ACTION_CHARACTER | ACTION_DELETE, REDRAW_ALL, nullptr, &at, nullptr, 1);
    }
    // Undoes the last action the view received, as a host does: the replay and its refresh.
    void Undo()
    {
        history->TakeNew();
        history->Undo(flow);
    }

    // The view takes the window's keys, with the caret at `offset` in the edited run; it keeps
    // drawing on the memory DC.
    void Activate(int offset)
    {
        flow.SetCaretPosition(At(offset));
        Activate();
    }
    // The same with the caret where it is.
    void Activate()
    {
        view->SetTargetDC(m_memory.Get());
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
    std::optional<wordhost::UndoHistory> history;
    wordhost::Text* editedRun = nullptr;

private:
    // The flow in a view over a window of the desktop, laid out whole.
    void Show()
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchLaidOutFlow";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
            nullptr, nullptr, nullptr);
        view.emplace(m_window);
        // The view lays out and draws on a memory DC: the bare window's DC selects no font the
        // text measures with, so every line came out 0 wide and 0 high.
        view->SetWindowDC(m_memory.Get());
        view->AttachWord(&flow, 1, nullptr);
        RECT area { 0, 0, 600, 400 };
        view->Resize(&area, 0);
        FullLayout();
        history.emplace(*view);
    }
    DPaint Paint() { return wordhost::LayoutPaint(flow, view->GetDC()); }
    DPoint At(int offset)
    {
        DPoint at(flow.GetContext(), &flow);
        editedRun->GetContextLocation(at);
        at.SetOffset(offset);
        return at;
    }

    HWND m_window = nullptr;
    gdi::GdiObject<HDC> m_memory { CreateCompatibleDC(nullptr) };
};
