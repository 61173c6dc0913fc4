// What the window manager shows or does that a headless run cannot see: message boxes, beeps,
// cursor changes, help requests and chosen menu commands, reported to one observer (the
// testkit's log). Without an observer, message boxes and help requests go to standard error.
#pragma once

#include <win32/WinTypes.h>

#include <functional>
#include <string>

namespace user {

// MessageBox and WinHelp are also the ANSI aliases' macros once <windows.h> is in, so a file names
// these kinds by either spelling; both are declared, whichever header a file includes first.
#pragma push_macro("MessageBox")
#pragma push_macro("WinHelp")
#undef MessageBox
#undef WinHelp
enum class UiEventKind {
    MessageBox,
    Beep,
    Cursor,
    WinHelp,
    Menu,
    MessageBoxA = MessageBox,
    WinHelpA = WinHelp
};
#pragma pop_macro("WinHelp")
#pragma pop_macro("MessageBox")

// Exported so that an observer's invoker in one library and its call in this one share the type.
struct PLATFORM_API UiEvent {
    UiEventKind kind;
    std::string caption; // message-box caption; help file for WinHelp
    std::string text; // message-box text
    ULONG_PTR value; // box flags, beep type, system cursor id (0: none or a module's), help
                     // command, menu command chosen (0: none)
    INT_PTR result; // the box's answer; help data
    HWND owner = nullptr;
};

using UiEventObserver = std::function<void(const UiEvent&)>;
PLATFORM_API void SetUiEventObserver(UiEventObserver observer);

} // namespace user
