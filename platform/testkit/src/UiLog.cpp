// The log of headless user-interface events, recording from load time.
#include <testkit/UiLog.h>

namespace testkit {

namespace {

std::vector<UiEvent>& Log()
{
    static std::vector<UiEvent> log;
    return log;
}

// Installs the recorder when the library loads, so that every test linking the testkit logs.
const bool g_installed = [] {
    user::SetUiEventObserver([](const UiEvent& event) { Log().push_back(event); });
    return true;
}();

} // namespace

const std::vector<UiEvent>& UiLog()
{
    return Log();
}

std::vector<UiEvent> UiLogOf(UiEventKind kind)
{
    std::vector<UiEvent> out;
    for (const UiEvent& event : Log())
        if (event.kind == kind)
            out.push_back(event);
    return out;
}

void ClearUiLog()
{
    Log().clear();
}

} // namespace testkit
