// The wait cursor shown while jvimage32 works. Shows nest: the cursor the first show replaced
// comes back when the last one ends.
#pragma once

namespace jvimage32 {

class WaitCursor {
public:
    WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor();
};

} // namespace jvimage32
