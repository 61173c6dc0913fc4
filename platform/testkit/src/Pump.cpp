// Pumping the queue from tests.
#include <testkit/Pump.h>

#include <testkit/Clock.h>

#include <platform/TimerTable.h>

#include <algorithm>

namespace testkit {

int PumpMessages()
{
    // A window that never validates its update region would get WM_PAINT forever; the cap
    // turns that fault into a finished pump the test can see.
    constexpr int kMaxMessages = 100000;
    int count = 0;
    MSG msg;
    while (count < kMaxMessages && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

int AdvanceAndPump(VirtualClock& clock, DWORD ms, DWORD stepMs)
{
    stepMs = std::max<DWORD>(stepMs, 1);
    int count = PumpMessages();
    for (DWORD done = 0; done < ms;) {
        const DWORD step = std::min(stepMs, ms - done);
        clock.Advance(step);
        done += step;
        count += PumpMessages();
    }
    return count;
}

bool HasTimer(HWND hwnd, UINT_PTR id)
{
    return user::HasTimer(hwnd, id);
}

} // namespace testkit
