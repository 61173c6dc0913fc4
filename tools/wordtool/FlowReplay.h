// Playing a replay script into a stored flow shown in a view over a window of the virtual
// desktop: the steps go through the testkit as a person's keys and mouse would, or through the
// engine's commands as a host's menu would (the clipboard, replace, character formats); the undo
// actions the view receives are kept as a host keeps them, and undo and redo replay them.
#pragma once

#include "ReplayScript.h"

#include <wordhost/WordHost.h>

#include <testkit/Clock.h>

#include <string>
#include <vector>

namespace wordtool {

// The window, in pixels; the view's scroll bars take its right and bottom edges.
constexpr int kReplayWidth = 600;
constexpr int kReplayHeight = 400;

class FlowReplay {
public:
    // Shows `flow` in an active view over a new window with the focus. The flow must outlive
    // the replay.
    explicit FlowReplay(wordhost::Flow& flow);
    ~FlowReplay();
    FlowReplay(const FlowReplay&) = delete;
    FlowReplay& operator=(const FlowReplay&) = delete;

    // Plays one step and handles every message it caused.
    void Play(const ReplayStep& step);

    // In order, the name of every action the view received and "undo NAME" or "redo NAME" for
    // each one replayed.
    const std::vector<std::string>& Actions() const { return m_actions; }
    // Writes the window's picture as a PNG; empty on success, else why it failed.
    std::string SavePicture(const std::string& path) const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    void Undo();
    void Redo();
    // Replaces every match through the engine's Replace dialog, as its Replace All button does.
    void ReplaceAll(const std::string& what, const std::string& with);
    // Bold, italic, underline, a face or a height for each selected run, as a host's format command gives it.
    void ChangeFormat(const ReplayStep& step);
    // The flow the view's caret is in, a table's cell too: where the menu's commands go.
    DWord& EditedFlow();
    // Takes the actions the view received since the last step; those undone before them are
    // gone for good.
    void TakeNewActions();

    testkit::VirtualClock m_clock; // the caret blinks and clicks pair up by the script's pace
    wordhost::Flow& m_flow;
    HWND m_window = nullptr; // before the view, which is made over it
    wordhost::View m_view;
    wordhost::UndoHistory m_history { m_view };
    std::vector<std::string> m_actions;
};

} // namespace wordtool
