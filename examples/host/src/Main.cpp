// zq, the sample host: opens its main window on the virtual desktop and writes a screenshot.
#include "HostWindow.h"

#include <testkit/Pictures.h>
#include <testkit/Pump.h>
#include <tools/CommandLine.h>
#include <tools/FileReplacement.h>

#include <cstring>
#include <string>

namespace {

constexpr char kUsage[] = "usage: zq --screenshot FILE.png\n"
                          "Opens the sample host's main window on the virtual desktop and writes a\n"
                          "picture of it to FILE.png, replacing only a regular file.\n";

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("zq", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc != 3 || std::strcmp(argv[1], "--screenshot") != 0)
        return cli.WrongUsage();
    const std::string path = argv[2];
    tools::FileReplacement output(path, "zq");
    if (!output.IsReady())
        return cli.Fail(path + ": " + output.Problem());

    HWND hwnd = host::CreateHostWindow(GetModuleHandleA(nullptr));
    if (!hwnd)
        return cli.Fail("cannot create the main window");
    // The desktop is virtual: let every pending paint run, then take the picture.
    testkit::PumpMessages();
    const bool saved = testkit::SaveScreenshot(hwnd, output.TemporaryPath());
    DestroyWindow(hwnd);
    testkit::PumpMessages();
    if (!saved)
        return cli.Fail("cannot write the picture to " + path);
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    cli.Print("zq: wrote %s\n", path.c_str());
    return cli.Finish(0);
}
