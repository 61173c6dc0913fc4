// The view's cell stage: while the main flow's caret stands on a word object, the mouse and the
// arrow keys move the current flow between the object's cells, and a press on a cell's edge
// drags it to a new size (with Ctrl, a new span).
#pragma once

#include <win32/WinTypes.h>

class DProcessor;
class DWord;

namespace richtext {

// Runs the stage for one message when it applies. `current` is the flow the engine handles the
// message for next: the stage may change it, to none when it took the message whole. True when
// the stage ran for a press, a move, a release or a key, whose result is then 0.
bool RunCellStage(DProcessor& view, HWND window, UINT msg, WPARAM wParam, LPARAM lParam, DWord*& current);

// The mouse capture went elsewhere: an edge drag under way ends, its feedback erased (while the
// view's main flow still stands on the object) and the cursor it replaced shown again.
void EndCellTracking(DProcessor& view);

} // namespace richtext
