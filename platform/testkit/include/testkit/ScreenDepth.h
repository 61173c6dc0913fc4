// A screen of another colour depth for the scope of a test: GetDeviceCaps(BITSPIXEL) of the
// screen's DCs answers `bits` (8 or 4 for a palette screen) while drawing stays true colour, so
// the code programs keep for palette screens runs. The depth before comes back at the end.
#pragma once

#include <win32/WinTypes.h>

namespace testkit {

class PLATFORM_API ScopedScreenDepth {
public:
    explicit ScopedScreenDepth(int bits);
    ScopedScreenDepth(const ScopedScreenDepth&) = delete;
    ScopedScreenDepth& operator=(const ScopedScreenDepth&) = delete;
    ~ScopedScreenDepth();

private:
    int m_previous;
};

} // namespace testkit
