// The virtual clock for tests.
#include <testkit/Clock.h>

#include <platform/Clock.h>

namespace testkit {

VirtualClock::VirtualClock()
{
    user::UseVirtualClock(true);
}

VirtualClock::~VirtualClock()
{
    user::UseVirtualClock(false);
}

void VirtualClock::Advance(DWORD ms)
{
    user::AdvanceVirtualClock(ms);
}

DWORD VirtualClock::Now() const
{
    return user::NowMs();
}

} // namespace testkit
