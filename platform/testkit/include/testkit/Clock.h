// The virtual clock: while one exists, window-manager time stands still until a test moves it.
#pragma once

#include <win32/WinTypes.h>

namespace testkit {

class PLATFORM_API VirtualClock {
public:
    VirtualClock();
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    // Moves time forward; timers that come due fire when the queue is next read.
    void Advance(DWORD ms);
    DWORD Now() const;
};

} // namespace testkit
