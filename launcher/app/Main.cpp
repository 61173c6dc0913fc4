// zqsplash, the program the user starts: offers the sibling's set-up, shows the splash, starts
// zq beside itself with its own arguments and waits until zq is up.
#include <zqsplash/Launcher.h>

#include <pravane/kernel/Paths.h>
#include <pravane/kernel/ProgramFolder.h>
#include <tools/CommandLine.h>
#include <win32/Modules.h>

#include <string>
#include <vector>

namespace {

constexpr char kUsage[] = "usage: zqsplash [ARGUMENT...]\n"
                          "Shows the suite's splash screen and starts zq from zqsplash's own folder\n"
                          "with the arguments given and \"-02\"; the splash closes when zq says it is\n"
                          "up. When the sibling product XQV is not installed and msgxqv.xqv lies beside\n"
                          "zqsplash, its text first offers XQV's set-up. Exits 0 when zq came up or the\n"
                          "set-up started, 1 when the splash or zq could not be started or zq ended\n"
                          "before it was up.\n";

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("zqsplash", kUsage);
    if (argc == 2 && tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    std::string folder = kernel::ResolvePath(kernel::ProgramFolder());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return cli.Fail("cannot tell which folder zqsplash lies in");
    return zqsplash::RunLauncher(
        GetModuleHandleA(nullptr), folder, std::vector<std::string>(argv + 1, argv + argc));
}
