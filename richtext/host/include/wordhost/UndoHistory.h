// A host's undo list over the actions a view receives: actions are undone last first and redone
// in order, and an action received while some stand undone drops those for good.
#pragma once

#include <wordhost/View.h>

#include <string>
#include <vector>

namespace wordhost {

class UndoHistory {
public:
    explicit UndoHistory(View& view)
        : m_view(view)
    {
    }

    // The names of the actions the view received since the last call, in order.
    std::vector<std::string> TakeNew();
    // Undoes the last action done and lays its flow out again; null when none is left.
    DUndoFrame* Undo(DWord& flow);
    // Redoes the first action undone and lays its flow out again; null when none is left.
    DUndoFrame* Redo(DWord& flow);

    // A frame's name, or "(unnamed)".
    static std::string NameOf(DUndoFrame& frame);

private:
    View& m_view;
    size_t m_done = 0; // frames done; those after them are undone and may be redone
    size_t m_received = 0;
};

} // namespace wordhost
