// zq, the sample host: opens its main window on the virtual desktop and writes a screenshot, or
// takes the tour of every window and dialog it shows and writes a picture of each, or writes the
// sample page's form as HTML.
#include "HostTour.h"
#include "HostWindow.h"
#include "SampleForm.h"
#include "ScratchFolder.h"

#include <pravane/kernel/Modules.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>
#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <zqsplash/Launcher.h>
#include <zqsplash/Splash.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] = "usage: zq --screenshot FILE.png | --tour DIR | --form-html FILE.html [-02]\n"
                          "Opens the sample host's main window on the virtual desktop and writes a\n"
                          "picture of it to FILE.png; or takes the tour of every window, menu and\n"
                          "dialog the host shows and writes a picture of each into DIR, named by what\n"
                          "it shows; or writes the sample page's form as a page of HTML to FILE.html.\n"
                          "Pictures and pages replace only regular files. -02, which the launcher\n"
                          "zqsplash passes last, tells the launcher's splash screen to close.\n";

int TakeScreenshot(tools::CommandLine& cli, const std::string& path)
{
    tools::FileReplacement output(path, "zq");
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail(path + ": " + output.Problem());
    HWND hwnd = host::CreateHostWindow(GetModuleHandleA(nullptr));
    if (!hwnd)
        return cli.Fail("cannot create the main window");
    // The desktop is virtual: let every pending paint run, then take the picture.
    testkit::PumpMessages();
    SetLastError(ERROR_SUCCESS);
    const bool saved = testkit::SaveScreenshot(hwnd, output.TemporaryPath());
    const std::string why = saved ? std::string() : tools::LastFileErrorReason(path);
    DestroyWindow(hwnd);
    testkit::PumpMessages();
    if (!saved)
        return cli.Fail("cannot write the picture to " + path + ": " + why);
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    cli.Print("zq: wrote %s\n", path.c_str());
    return cli.Finish(0);
}

int WriteFormHtml(tools::CommandLine& cli, const std::string& path)
{
    const std::string page = host::TheSampleForm().Html();
    tools::FileReplacement output(path, "zq");
    if (!output.IsReady())
        return cli.Fail(path + ": " + output.Problem());
    if (!output.Write({ reinterpret_cast<const uint8_t*>(page.data()), page.size() }) || !output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    cli.Print("zq: wrote %s\n", path.c_str());
    return cli.Finish(0);
}

// Takes the tour as a program in a scratch folder beside a copy of the real one's help, so
// that the bookmark the tour adds leaves the real folder alone; then moves each picture into
// `dir` as one replacement.
int TakeTour(tools::CommandLine& cli, const std::string& dir)
{
    std::error_code error;
    fs::create_directories(dir, error);
    if (!fs::is_directory(dir))
        return cli.Fail(dir + ": "
            + (error && error.value() != ENOTDIR ? tools::Reason(error.value()) : "is not a folder"));
    const host::ScratchFolder scratch("zq-tour-");
    if (scratch.Path().empty())
        return cli.Fail("cannot make a scratch folder");
    const std::string program = kernel::ModulePath(GetModuleHandleA(nullptr));
    fs::copy(fs::path(program).parent_path() / "Help", scratch.Path() / "Help", fs::copy_options::recursive,
        error);
    if (error)
        return cli.Fail("cannot copy the help folder beside the program: " + tools::Reason(error.value()));
    kernel::SetProgramPathForTests((scratch.Path() / "zq").string());
    const host::TourResult tour = host::TakeTour(scratch.Path() / "pictures");
    kernel::SetProgramPathForTests(program);

    for (const fs::path& picture : tour.pictures) {
        const std::string path = (fs::path(dir) / picture.filename()).string();
        tools::FileReplacement output(path, "zq");
        if (!output.IsReady())
            return cli.Fail(path + ": " + output.Problem());
        fs::copy_file(picture, output.TemporaryPath(), fs::copy_options::overwrite_existing, error);
        if (error)
            return cli.Fail(path + ": " + tools::Reason(error.value()));
        if (!output.Commit())
            return cli.Fail(path + ": " + output.Problem());
        cli.Print("zq: wrote %s\n", path.c_str());
    }
    for (const std::string& problem : tour.problems)
        cli.Fail(problem);
    return cli.Finish(tour.problems.empty() ? 0 : 1);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("zq", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    const bool launched = argc >= 2 && std::strcmp(argv[argc - 1], zqsplash::kHostSwitch) == 0;
    if (launched)
        --argc;
    using Command = int (*)(tools::CommandLine&, const std::string&);
    Command command = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0)
        command = TakeScreenshot;
    else if (argc == 3 && std::strcmp(argv[1], "--tour") == 0)
        command = TakeTour;
    else if (argc == 3 && std::strcmp(argv[1], "--form-html") == 0)
        command = WriteFormHtml;
    // Refused before the splash closes, so that the launcher reports zq's refusal.
    if (!command)
        return cli.WrongUsage();
    // Started by the launcher: zq has taken its arguments and is up, so its splash may go.
    if (launched)
        zqsplash::CloseLauncherSplash();
    return command(cli, argv[2]);
}
