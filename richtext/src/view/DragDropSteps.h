// The undo step of a drop into another flow: undoing it activates the source's window, redoing
// it the target's, so the person sees the flow that changed.
#pragma once

#include <jvword32/DMouse.h>
#include <jvword32/DUndo.h>

class DUndoActivateWindow : public DUndoStep {
public:
    DUndoActivateWindow(HWND source, HWND target)
        : m_source(source)
        , m_target(target)
    {
    }
    int DoUndo() override
    {
        DMouse::ActivateWindow(m_source);
        return 1;
    }
    int DoRedo() override
    {
        DMouse::ActivateWindow(m_target);
        return 1;
    }

private:
    HWND m_source;
    HWND m_target;
};
