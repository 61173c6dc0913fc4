// The wait cursor: a count of shows and the cursor the outermost one replaced.
#include "WaitCursor.h"

#include <win32/Cursors.h>

#include <mutex>

namespace jvimage32 {

namespace {

struct WaitState {
    std::mutex mutex;
    int shows = 0;
    HCURSOR replaced = nullptr;
};

WaitState& State()
{
    static WaitState state;
    return state;
}

} // namespace

WaitCursor::WaitCursor()
{
    WaitState& state = State();
    std::lock_guard lock(state.mutex);
    const HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (state.shows++ == 0)
        state.replaced = previous;
}

WaitCursor::~WaitCursor()
{
    WaitState& state = State();
    std::lock_guard lock(state.mutex);
    if (--state.shows == 0)
        SetCursor(state.replaced);
}

} // namespace jvimage32
