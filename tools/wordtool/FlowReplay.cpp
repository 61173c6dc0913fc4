// Replaying a script into a view over a window: the window paints through the view, the
// testkit puts the script's keys and mouse into the queue, and the queue is pumped after each;
// the clipboard, replace and format steps are the engine's commands as a host's menu gives them,
// to the flow that holds the caret (a table's cell too).
#include "FlowReplay.h"

#include "FlowTables.h"

#include <wordhost/FlowChain.h>

#include <jvword32/DFrProcess.h>
#include <jvword32/DPoint.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>
#include <tools/WindowPicture.h>

#include <win32/Dlgs.h>

#include <pravane/user/Guards.h>
#include <pravane/user/WindowProcBoundary.h>
#include <windows.h>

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
        EditedFlow().Cut();
        break;
    case ReplayStep::Kind::Copy:
        EditedFlow().Copy();
        break;
    case ReplayStep::Kind::Paste:
        EditedFlow().Paste();
        break;
    case ReplayStep::Kind::Replace:
        ReplaceAll(step.text, step.with);
        break;
    case ReplayStep::Kind::Bold:
    case ReplayStep::Kind::Italic:
    case ReplayStep::Kind::Underline:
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
    // The job runs over the document's flow and its tables' cells, as `find` searches them; the
    // engine owns it from here on.
    const HWND dialog = EditedFlow().FindReplace(1, new wordhost::FlowChain<DFrProcess>(FlowsOf(m_flow)));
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
    using Property = wordhost::CharacterChange::Property;
    wordhost::CharacterChange change { Property::Bold };
    switch (step.kind) {
    case ReplayStep::Kind::Bold:
        break;
    case ReplayStep::Kind::Italic:
        change.property = Property::Italic;
        break;
    case ReplayStep::Kind::Underline:
        change.property = Property::Underline;
        break;
    case ReplayStep::Kind::Font:
        change.property = Property::Face;
        change.face = step.text;
        break;
    case ReplayStep::Kind::Size:
        change.property = Property::Height;
        change.height = step.height;
        break;
    default:
        return;
    }
    wordhost::ChangeCharacters(EditedFlow(), change, UNDO_ACTION, nullptr);
}

DWord& FlowReplay::EditedFlow()
{
    DWord* current = m_view.GetCurrentWord();
    return current ? *current : m_flow;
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
