// A tiny library that the module tests load at run time and look into by export name.
#include <win32/WinTypes.h>

extern "C" PLATFORM_API int FixtureAnswer()
{
    return 42;
}
