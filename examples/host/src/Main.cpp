// zq, the sample host: opens its main window on the virtual desktop and writes a screenshot.
#include "HostWindow.h"

#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: zq --screenshot FILE.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--screenshot") != 0)
        return Usage();
    const std::string path = argv[2];

    HWND hwnd = host::CreateHostWindow(GetModuleHandleA(nullptr));
    if (!hwnd) {
        std::fprintf(stderr, "zq: cannot create the main window\n");
        return 1;
    }
    // The desktop is virtual: let every pending paint run, then take the picture.
    testkit::PumpMessages();
    const bool saved = testkit::SaveScreenshot(hwnd, path);
    DestroyWindow(hwnd);
    testkit::PumpMessages();
    if (!saved) {
        std::fprintf(stderr, "zq: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("zq: wrote %s\n", path.c_str());
    return 0;
}
