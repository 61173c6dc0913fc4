// The observer of headless user-interface events.
#include "windows/UiEventReport.h"

#include <cstdio>

namespace user {

namespace {

UiEventObserver g_observer;

} // namespace

void SetUiEventObserver(UiEventObserver observer)
{
    g_observer = std::move(observer);
}

void NotifyUiEvent(const UiEvent& event)
{
    if (g_observer) {
        g_observer(event);
        return;
    }
    // A headless run still leaves a trace of what a user would have been shown.
    if (event.kind == UiEventKind::MessageBox)
        std::fprintf(stderr, "[message box] %s: %s -> %ld\n", event.caption.c_str(), event.text.c_str(),
            static_cast<long>(event.result));
    else if (event.kind == UiEventKind::WinHelp)
        std::fprintf(stderr, "[help] %s command %lu data %ld\n", event.caption.c_str(),
            static_cast<unsigned long>(event.value), static_cast<long>(event.result));
}

} // namespace user
