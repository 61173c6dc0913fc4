// A spy on the DIB library's DrawDIB: every call the test program's libraries make is recorded
// while a DrawDibSpy lives, and passed on to the library.
#pragma once

#include <dib/Dib.h>

#include <vector>

namespace medialibtest {

struct DrawDibCall {
    HGLOBAL dib;
    int x, y, cx, cy, mode;
    DWORD rop;
};

class DrawDibSpy {
public:
    DrawDibSpy();
    ~DrawDibSpy();
    DrawDibSpy(const DrawDibSpy&) = delete;
    DrawDibSpy& operator=(const DrawDibSpy&) = delete;

    const std::vector<DrawDibCall>& Calls() const { return m_calls; }

private:
    std::vector<DrawDibCall> m_calls;
    friend BOOL(::DrawDIB)(HDC, HGLOBAL, int, int, int, int, int, DWORD);
};

} // namespace medialibtest
