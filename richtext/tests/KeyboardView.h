// A flow of unit-font paragraphs in an active view over a window with the focus, the keys and
// text a test plays into it, and what it holds afterwards: the keyboard tests' fixture.
#pragma once

#include "TestHost.h"
#include "WindowPixels.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>

#include <testkit/Input.h>
#include <testkit/Keyboard.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keyboardtest {

using testkit::Modifiers;

// One input of a script: a key with its modifiers, or text typed.
struct Input {
    int vk = 0;
    Modifiers modifiers = Modifiers::None;
    const char* text = nullptr;
};

inline Input Key(int vk, Modifiers modifiers = Modifiers::None)
{
    return Input { vk, modifiers, nullptr };
}

inline Input Type(const char* text)
{
    return Input { 0, Modifiers::None, text };
}

// A flow of unit-font paragraphs ("ab|cd": '|' between paragraphs; none for a new flow, which
// holds only its closing mark) in an active view over a window, laid out and with the focus.
class KeyboardView {
public:
    explicit KeyboardView(
        const std::optional<std::string>& paragraphs, DWORD style = 0, int scrollMode = 0, int width = 300)
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = testhost::WhiteWindowProc;
        wc.lpszClassName = "RichTextKeyboardTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE | style, 10, 10, 300, 200,
            nullptr, nullptr, nullptr, nullptr);
        for (size_t from = 0; paragraphs;) {
            const size_t bar = paragraphs->find('|', from);
            const std::string text = paragraphs->substr(from, bar == std::string::npos ? bar : bar - from);
            flow.AddParagraph();
            if (!text.empty())
                flow.AddText(text.c_str(), testhost::UnitFormat());
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        view = std::make_unique<testhost::View>(window);
        view->AttachWord(&flow, scrollMode, nullptr);
        RECT area { 0, 0, width, 200 };
        view->Resize(&area, 0);
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        flow.GetCaretPosition().GoToHead();
        ++flow.GetCaretPosition();
        SetFocus(nullptr); // activation gives it the focus, and the view its scroll bars
        view->Activate();
        testkit::PumpMessages();
        // The window's own paint covered the flow and the caret: the flow is drawn again over it.
        view->GetCaret().DisActivate();
        flow.DrawWord(nullptr, BORDER_NONE, nullptr, 0);
        view->GetCaret().Activate(&flow);
        testkit::ClearUiLog();
    }
    ~KeyboardView()
    {
        view.reset();
        DestroyWindow(window);
        testkit::PumpMessages();
        testkit::ResetKeyboard();
    }

    void Play(const std::vector<Input>& inputs)
    {
        for (const Input& input : inputs) {
            if (input.text)
                testkit::TypeText(input.text);
            else
                testkit::PressKey(input.vk, input.modifiers);
            testkit::PumpMessages();
        }
    }

    // The caret at `n` characters from the head (each mark counts one); the selection goes.
    void PlaceCaret(int n)
    {
        DPoint p = flow.GetCaretPosition();
        p.GoToHead();
        p += n;
        flow.SetCaretPosition(p);
        flow.GetSelect().DeSelect();
        flow.GetSelect().SetFirstFixed(p);
        view->GetCaret().Update(&flow, nullptr, 0);
    }

    int Offset(const DPoint& p)
    {
        DPoint head = p;
        head.GoToHead();
        return head.GetDistanceC(p);
    }
    int CaretOffset() { return Offset(flow.GetCaretPosition()); }

    // Each mark as '|', each run's text, the closing mark '$'.
    std::string Content()
    {
        std::string out;
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            DPiece* piece = tree->GetAt(n);
            const int type = piece->GetType();
            if (IsPieceKind(type, PIECE_CLOSING))
                out += '$';
            else if (IsPieceKind(type, PIECE_PARAGRAPH))
                out += '|';
            else if (IsPieceKind(type, PIECE_LINE_BREAK))
                out += '/';
            else if (auto* run = dynamic_cast<testhost::Text*>(piece))
                out += run->GetString() ? run->GetString() : "";
        }
        return out;
    }

    std::vector<std::string> Actions()
    {
        std::vector<std::string> names;
        for (const auto& frame : view->frames)
            names.emplace_back(frame->GetName());
        return names;
    }

    HWND window = nullptr;
    testhost::Flow flow;
    std::unique_ptr<testhost::View> view;
};

} // namespace keyboardtest
