// The rich-text pane of the sample page: a short document shown in the engine's view over a
// child window. A click activates the view: it takes the focus and shows its caret, and the
// document is edited there with the engine's keys and mouse. The host adds its own commands:
// Ctrl+B makes the selection bold (or plain again), Ctrl+Z undoes the last action and Ctrl+Y
// redoes it.
#pragma once

#include <windows.h>

namespace host {

// The pane's child-window id in the main window.
constexpr int kRichTextPaneId = 101;

// Creates the pane as a child of `parent` over `area` (client coordinates of the parent).
HWND CreateRichTextPane(HWND parent, const RECT& area);

} // namespace host
