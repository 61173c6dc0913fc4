// The launcher's run: offer, splash, host, and the wait for the host.
#include <zqsplash/Launcher.h>

#include <zqsplash/SiblingOffer.h>
#include <zqsplash/Splash.h>

#include <pravane/kernel/ChildProcess.h>
#include <pravane/user/PublishedWindows.h>

#include <cstdio>
#include <optional>
#include <string>

namespace zqsplash {

namespace {

constexpr UINT_PTR kHostWatch = 1;
constexpr UINT kHostWatchMs = 100;

// The host the splash waits for, and how it ended when it ended first. One launcher runs per
// process, and the watch is a timer procedure, which carries no data of its own.
kernel::ChildProcess* g_host = nullptr;
std::optional<kernel::ChildEnd> g_hostEndedFirst;

// Says why the launcher stops: on standard error, and in a message box as the user sees it.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "zqsplash: %s\n", message.c_str());
    MessageBoxA(nullptr, message.c_str(), "zqsplash", MB_ICONSTOP | MB_OK);
    return 1;
}

void CALLBACK WatchHost(HWND hwnd, UINT, UINT_PTR, DWORD)
{
    if (!g_host || g_hostEndedFirst)
        return;
    std::optional<kernel::ChildEnd> end = g_host->Poll();
    if (!end)
        return;
    // A host that closed the splash and ended at once may end before the close is read: the
    // close is queued before the host hears it was taken, so it is there to be seen.
    MSG close {};
    if (PeekMessageA(&close, hwnd, WM_SPLASH_CLOSE, WM_SPLASH_CLOSE, PM_NOREMOVE))
        return;
    g_hostEndedFirst = end;
    DestroyWindow(hwnd);
}

std::string DescribeEnd(const kernel::ChildEnd& end)
{
    if (end.signal)
        return "was killed by signal " + std::to_string(end.signal);
    return "ended with exit code " + std::to_string(end.exitCode);
}

} // namespace

int RunLauncher(HINSTANCE instance, const std::string& folder, const std::vector<std::string>& arguments)
{
    std::string problem;
    switch (RunSiblingOffer(folder, problem)) {
    case OfferOutcome::SetupStarted:
        return 0;
    case OfferOutcome::SetupFailed:
        std::fprintf(stderr, "zqsplash: the set-up did not start: %s\n", problem.c_str());
        break;
    case OfferOutcome::NotOffered:
    case OfferOutcome::Declined:
        break;
    }

    HWND splash = CreateSplashWindow(instance);
    if (!splash)
        return Fail("cannot show the splash screen; its picture is missing or the window cannot be made");
    ShowWindow(splash, SW_SHOW);
    UpdateWindow(splash);
    if (!user::PublishWindow(splash, problem))
        std::fprintf(stderr, "zqsplash: %s; the splash closes when zq ends\n", problem.c_str());

    std::vector<std::string> hostArguments = arguments;
    hostArguments.push_back(kHostSwitch);
    kernel::ChildProcess host = kernel::ChildProcess::Start(folder + "/" + kHostName, hostArguments);
    if (!host.Started()) {
        DestroyWindow(splash);
        return Fail("cannot start zq: " + host.ProblemText());
    }
    g_host = &host;
    g_hostEndedFirst.reset();
    SetTimer(splash, kHostWatch, kHostWatchMs, WatchHost);

    MSG msg {};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    g_host = nullptr;
    if (g_hostEndedFirst)
        return Fail("zq " + DescribeEnd(*g_hostEndedFirst) + " before it was up");
    return static_cast<int>(msg.wParam);
}

} // namespace zqsplash
