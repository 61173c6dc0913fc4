// The event half of a data source: protocol messages posted to the application's window as the
// registered message, each stamped with the source's run, and turned back by MSG_PROCESSEVENT.
// A run is one enabling; events of an earlier run may still wait in the queue after the
// application closed the source, and are claimed and dropped.
#pragma once

#include <twain/SourceModule.h>
#include <twain/TwainProtocol.h>

#include <win32/Messages.h>

namespace twain {

inline UINT SourceEventMessage()
{
    static const UINT message = RegisterWindowMessageA(kTwainSourceEventMessage);
    return message;
}

inline void PostSourceEvent(HWND parent, TW_UINT16 message, LPARAM run)
{
    PostMessageA(parent, SourceEventMessage(), message, run);
}

// MSG_PROCESSEVENT: the source's events give their message (MSG_NULL for an earlier run's),
// any other message TWRC_NOTDSEVENT.
inline TW_UINT16 TakeSourceEvent(TW_EVENT& event, LPARAM run)
{
    const auto* msg = static_cast<const MSG*>(event.pEvent);
    if (!msg || msg->message != SourceEventMessage()) {
        event.TWMessage = MSG_NULL;
        return TWRC_NOTDSEVENT;
    }
    event.TWMessage = msg->lParam == run ? static_cast<TW_UINT16>(msg->wParam) : MSG_NULL;
    return TWRC_DSEVENT;
}

} // namespace twain
