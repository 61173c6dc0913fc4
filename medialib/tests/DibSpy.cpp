// DrawDIB as the test program defines it: it takes the place of the DIB library's for every
// library the program loads, records the call for the spy, then calls the library's own.
#include "DibSpy.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace medialibtest {
namespace {

DrawDibSpy* g_spy = nullptr;

} // namespace

DrawDibSpy::DrawDibSpy()
{
    g_spy = this;
}

DrawDibSpy::~DrawDibSpy()
{
    g_spy = nullptr;
}

} // namespace medialibtest

BOOL DrawDIB(HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int mode, DWORD rop)
{
    using Real = BOOL (*)(HDC, HGLOBAL, int, int, int, int, int, DWORD);
    // The library's symbol under its C++ name, found past this program.
    static const Real real = [] {
        void* symbol = dlsym(RTLD_NEXT, "_Z7DrawDIBP5HDC__Pviiiiij");
        if (!symbol)
            std::abort();
        Real function = nullptr;
        std::memcpy(&function, &symbol, sizeof function);
        return function;
    }();
    if (medialibtest::g_spy)
        medialibtest::g_spy->m_calls.push_back({ hDib, x, y, cx, cy, mode, rop });
    return real(hdc, hDib, x, y, cx, cy, mode, rop);
}
