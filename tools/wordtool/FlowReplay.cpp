// Replaying a script into a view over a window: the window paints through the view, the
// testkit puts the script's keys and mouse into the queue, and the queue is pumped after each;
// the clipboard, replace and format steps are the engine's commands as a host's menu gives them.
#include "FlowReplay.h"

#include <jvword32/DPoint.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>
#include <tools/WindowPicture.h>

#include <win32/Dlgs.h>

#include <pravane/user/Guards.h>
#include <pravane/user/WindowProcBoundary.h>
#include <windows.h>

#include <cstdio>

namespace wordtool {

namespace {

constexpr char kClassName[] = "WordtoolReplay";
// Longer than the double-click time: the clicks of two steps never pair up.
constexpr DWORD kPauseBetweenSteps = 600;

HWND CreateReplayWindow(WNDPROC procedure)
{
    static const ATOM registered = [procedure] {
        WNDCLASSA wc {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = procedure;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kClassName;
        return RegisterClassA(&wc);
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExA(0, kClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kReplayWidth, kReplayHeight,
        nullptr, nullptr, nullptr, nullptr);
}

testkit::Modifiers ModifiersOf(const ReplayStep& step)
{
    testkit::Modifiers held = testkit::Modifiers::None;
    if (step.shift)
        held = held | testkit::Modifiers::Shift;
    if (step.ctrl)
        held = held | testkit::Modifiers::Control;
    return held;
}

} // namespace

FlowReplay::FlowReplay(wordhost::Flow& flow)
    : m_flow(flow)
    , m_window(CreateReplayWindow(&WindowProc))
    , m_view(m_window)
{
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A flow read from a document keeps no caret: it starts where a person's would, before the
    // first paragraph's text (past the mark that opens it).
    DPoint start = m_flow.GetCaretPosition();
    start.GoToHead();
    ++start;
    m_flow.SetCaretPosition(start);
    m_view.AttachWord(&m_flow, 1, nullptr);
    RECT client;
    GetClientRect(m_window, &client);
    m_view.Resize(&client, 0);
    m_view.Activate();
    testkit::PumpMessages();
}

FlowReplay::~FlowReplay()
{
    m_view.DisActivate();
    m_view.DetachWord(&m_flow);
    DestroyWindow(m_window);
    testkit::PumpMessages();
}

LRESULT CALLBACK FlowReplay::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(msg, [&]() -> LRESULT {
        auto* replay = reinterpret_cast<FlowReplay*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (msg == WM_PAINT && replay) {
            const user::PaintDC paint(window);
            MSG message { window, WM_PAINT, reinterpret_cast<WPARAM>(paint.Get()),
                reinterpret_cast<LPARAM>(&const_cast<RECT&>(paint.Paint().rcPaint)), 0, {} };
            replay->m_view.Draw(&message);
            return 0;
        }
        return DefWindowProcA(window, msg, wParam, lParam);
    });
}

void FlowReplay::Play(const ReplayStep& step)
{
    const testkit::Modifiers held = ModifiersOf(step);
    const POINT at = testkit::ClientPoint(m_window, step.x, step.y);
    switch (step.kind) {
    case ReplayStep::Kind::Type:
        testkit::TypeText(step.text);
        break;
    case ReplayStep::Kind::Key:
        for (int i = 0; i < step.count; ++i) {
            testkit::PressKey(step.key, held);
            testkit::PumpMessages();
        }
        break;
    case ReplayStep::Kind::Click:
        testkit::Click(testkit::MouseButton::Left, at, held);
        break;
    case ReplayStep::Kind::DoubleClick:
        testkit::Click(testkit::MouseButton::Left, at, held);
        testkit::PumpMessages();
        testkit::Click(testkit::MouseButton::Left, at, held);
        break;
    case ReplayStep::Kind::Drag: {
        const POINT to = testkit::ClientPoint(m_window, step.toX, step.toY);
        testkit::MouseDown(testkit::MouseButton::Left, at, held);
        testkit::PumpMessages();
        // Halfway first, so that a handler waiting for the pointer to leave the press sees it go.
        testkit::MouseMove(POINT { (at.x + to.x) / 2, (at.y + to.y) / 2 }, held);
        testkit::PumpMessages();
        testkit::MouseMove(to, held);
        testkit::PumpMessages();
        testkit::MouseUp(testkit::MouseButton::Left, to, held);
        break;
    }
    case ReplayStep::Kind::Undo:
        for (int i = 0; i < step.count; ++i)
            Undo();
        break;
    case ReplayStep::Kind::Redo:
        for (int i = 0; i < step.count; ++i)
            Redo();
        break;
    case ReplayStep::Kind::Cut:
        m_flow.Cut();
        break;
    case ReplayStep::Kind::Copy:
        m_flow.Copy();
        break;
    case ReplayStep::Kind::Paste:
        m_flow.Paste();
        break;
    case ReplayStep::Kind::Replace:
        ReplaceAll(step.text, step.with);
        break;
    case ReplayStep::Kind::Bold:
    case ReplayStep::Kind::Italic:
    case ReplayStep::Kind::Font:
    case ReplayStep::Kind::Size:
        ChangeFormat(step);
        break;
    }
    testkit::PumpMessages();
    TakeNewActions();
    m_clock.Advance(kPauseBetweenSteps);
    testkit::PumpMessages();
}

void FlowReplay::ReplaceAll(const std::string& what, const std::string& with)
{
    testkit::ClearUiLog();
    const HWND dialog = m_flow.FindReplace(1, nullptr);
    if (!dialog) {
        m_actions.push_back("replace: the Replace dialog could not be opened");
        return;
    }
    SetDlgItemTextA(dialog, edt1, what.c_str());
    SetDlgItemTextA(dialog, edt2, with.c_str());
    SendMessageA(
        dialog, WM_COMMAND, MAKEWPARAM(psh2, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, psh2)));
    testkit::PumpMessages();
    if (IsWindow(dialog))
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    testkit::PumpMessages();
    TakeNewActions();
    // What the dialog told, such as that nothing was replaced.
    for (const testkit::UiEvent& shown : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
        m_actions.push_back("message: " + shown.caption + ": " + shown.text);
}

void FlowReplay::ChangeFormat(const ReplayStep& step)
{
    // As a host's format commands do: the format of the first selected run (or the caret's),
    // changed in one property, given to the selection.
    auto* format = static_cast<wordhost::TextFormat*>(m_flow.GetFormat(PIECE_TEXT));
    if (!format)
        return;
    wordhost::TextFormat changed = *format;
    m_flow.FreeAttr(format, 0);
    LOGFONTA& font = changed.font;
    switch (step.kind) {
    case ReplayStep::Kind::Bold:
        font.lfWeight = font.lfWeight >= FW_BOLD ? FW_NORMAL : FW_BOLD;
        break;
    case ReplayStep::Kind::Italic:
        font.lfItalic = !font.lfItalic;
        break;
    case ReplayStep::Kind::Font:
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", step.text.c_str());
        break;
    case ReplayStep::Kind::Size:
        font.lfHeight = -step.height; // the characters' height, as the default format gives it
        break;
    default:
        return;
    }
    m_flow.SetFormat(PIECE_TEXT, &changed, 1, UNDO_ACTION, nullptr);
}

void FlowReplay::TakeNewActions()
{
    for (std::string& name : m_history.TakeNew())
        m_actions.push_back(std::move(name));
}

void FlowReplay::Undo()
{
    TakeNewActions();
    DUndoFrame* frame = m_history.Undo(m_flow);
    m_actions.push_back(frame ? "undo " + wordhost::UndoHistory::NameOf(*frame) : "undo: nothing to undo");
    testkit::PumpMessages();
}

void FlowReplay::Redo()
{
    TakeNewActions();
    DUndoFrame* frame = m_history.Redo(m_flow);
    m_actions.push_back(frame ? "redo " + wordhost::UndoHistory::NameOf(*frame) : "redo: nothing to redo");
    testkit::PumpMessages();
}

std::string FlowReplay::SavePicture(const std::string& path) const
{
    return tools::SaveWindowPicture(m_window, path, "wordtool");
}

} // namespace wordtool
