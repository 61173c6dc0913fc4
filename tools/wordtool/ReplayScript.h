// The script that `wordtool replay` plays into a view: typed text, keys with Shift and Ctrl,
// clicks, double-clicks, drags, undo and redo, the clipboard, replacing and character formats,
// one step a line (docs/wordtool-replay.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wordtool {

struct ReplayStep {
    enum class Kind {
        Type,
        Key,
        Click,
        DoubleClick,
        Drag,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        Replace,
        Bold,
        Italic,
        Underline,
        Font,
        Size,
    };

    Kind kind = Kind::Type;
    int line = 0; // in the script, from 1
    std::string text; // Type: the characters; Replace: what to find; Font: the face name
    std::string with; // Replace: what replaces it, maybe nothing
    int height = 0; // Size: the characters' height in the view's units
    int key = 0; // Key: the virtual key
    bool shift = false; // Key, Click, DoubleClick, Drag: held around the step
    bool ctrl = false;
    int x = 0, y = 0; // Click, DoubleClick, Drag: the point in the view's client area
    int toX = 0, toY = 0; // Drag: where the button is let go
    int count = 1; // Key, Undo, Redo: how many times
};

struct ReplayScript {
    std::vector<ReplayStep> steps;
    std::string error; // empty when the whole script was read, else the line and the fault
};

// Reads a script; on the first line it cannot read it stops and says why.
ReplayScript ParseReplayScript(std::string_view text);

} // namespace wordtool
