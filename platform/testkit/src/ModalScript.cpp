// Scripts acting inside modal loops.
#include <testkit/ModalScript.h>

#include <platform/MenuLoop.h>
#include <platform/MessageBoxLoop.h>
#include <win32/Window.h>

#include <deque>

namespace testkit {

struct ModalScript::State {
    std::deque<ModalStep> steps;
    std::vector<std::string> errors;
};

ModalScript::ModalScript()
    : m_state(std::make_unique<State>())
{
    State* state = m_state.get();
    user::SetModalIdleHook([state](user::ModalLoop& loop) {
        if (state->steps.empty())
            return false;
        ModalStep step = std::move(state->steps.front());
        state->steps.pop_front();
        const size_t errorsBefore = state->errors.size();
        step(loop);
        // A step that did not fit leaves the loop the unscripted way, so that later steps
        // still meet the loops they were written for.
        if (state->errors.size() > errorsBefore && !loop.Ended())
            loop.OnUnscriptedIdle();
        return true;
    });
}

ModalScript::~ModalScript()
{
    user::SetModalIdleHook(nullptr);
}

ModalScript& ModalScript::Then(ModalStep step)
{
    m_state->steps.push_back(std::move(step));
    return *this;
}

ModalScript& ModalScript::AnswerMessageBox(int button)
{
    State* state = m_state.get();
    return Then([state, button](user::ModalLoop& loop) {
        auto* box = dynamic_cast<user::MessageBoxLoop*>(&loop);
        if (!box)
            state->errors.push_back("a message-box answer met another modal loop");
        else if (!box->Press(button))
            state->errors.push_back(
                "the message box \"" + box->Text() + "\" has no button " + std::to_string(button));
    });
}

ModalScript& ModalScript::ChooseMenuItem(UINT id)
{
    State* state = m_state.get();
    return Then([state, id](user::ModalLoop& loop) {
        auto* menu = dynamic_cast<user::MenuLoop*>(&loop);
        if (!menu)
            state->errors.push_back("a menu choice met another modal loop");
        else if (!menu->Choose(id))
            state->errors.push_back("the menu has no enabled command " + std::to_string(id));
    });
}

ModalScript& ModalScript::ChooseMenuItemAt(std::vector<UINT> positions)
{
    State* state = m_state.get();
    return Then([state, positions = std::move(positions)](user::ModalLoop& loop) {
        auto* menu = dynamic_cast<user::MenuLoop*>(&loop);
        if (!menu) {
            state->errors.push_back("a menu choice met another modal loop");
            return;
        }
        if (!menu->ChooseAt(positions)) {
            std::string path;
            for (UINT position : positions)
                path += (path.empty() ? "" : ", ") + std::to_string(position);
            state->errors.push_back("the menu has no enabled command at positions " + path);
        }
    });
}

ModalScript& ModalScript::SetControlText(int controlId, std::string text)
{
    State* state = m_state.get();
    return Then([state, controlId, text = std::move(text)](user::ModalLoop& loop) {
        HWND control = GetDlgItem(loop.Window(), controlId);
        if (!control)
            state->errors.push_back("no control " + std::to_string(controlId) + " to set text on");
        else
            SetWindowTextA(control, text.c_str());
    });
}

ModalScript& ModalScript::Click(int controlId)
{
    State* state = m_state.get();
    return Then([state, controlId](user::ModalLoop& loop) {
        HWND control = GetDlgItem(loop.Window(), controlId);
        if (!control) {
            state->errors.push_back("no control " + std::to_string(controlId) + " to click");
            return;
        }
        constexpr WORD kClicked = 0; // BN_CLICKED
        SendMessageA(
            loop.Window(), WM_COMMAND, MAKEWPARAM(controlId, kClicked), reinterpret_cast<LPARAM>(control));
    });
}

size_t ModalScript::PendingSteps() const
{
    return m_state->steps.size();
}

const std::vector<std::string>& ModalScript::Errors() const
{
    return m_state->errors;
}

} // namespace testkit
