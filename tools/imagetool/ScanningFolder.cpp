// Finding the source manager: the user's Windows folder, else the build's beside the program.
#include "ScanningFolder.h"

#include <pravane/kernel/Modules.h>
#include <pravane/kernel/Paths.h>

#include <win32/Files.h>

#include <cstdlib>
#include <filesystem>

namespace imagetool {

namespace {

std::string WindowsFolder()
{
    char folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    return length > 0 && length < sizeof folder ? kernel::ResolvePath(folder) : std::string();
}

// Whether the folder holds the file the loader would load for the source manager's name.
bool HoldsSourceManager(const std::string& folder)
{
    return !folder.empty()
        && !kernel::LibraryFileFor(kernel::ToWindowsPath(folder) + "\\TWAIN_32.DLL").empty();
}

std::string BuildWindowsFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (program.parent_path().parent_path() / "windows").string();
}

} // namespace

std::string FindSourceManagerFolder()
{
    const std::string own = WindowsFolder();
    const char* chosen = std::getenv("PRAVANE_WINDIR");
    if ((chosen && *chosen) || HoldsSourceManager(own))
        return own;
    const std::string build = BuildWindowsFolder();
    if (!HoldsSourceManager(build))
        return own;
    setenv("PRAVANE_WINDIR", build.c_str(), 1);
    return build;
}

} // namespace imagetool
