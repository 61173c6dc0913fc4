// Points PRAVANE_WINDIR at the Windows folder the build lays out beside the program
// (bin/../windows), which holds the source manager and the scripted source, for the object's
// lifetime.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace host {

class BuildWindowsFolder {
public:
    BuildWindowsFolder()
    {
        if (const char* saved = std::getenv("PRAVANE_WINDIR"))
            m_saved = saved;
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path windows = program.parent_path().parent_path() / "windows";
        setenv("PRAVANE_WINDIR", windows.string().c_str(), 1);
    }
    BuildWindowsFolder(const BuildWindowsFolder&) = delete;
    BuildWindowsFolder& operator=(const BuildWindowsFolder&) = delete;
    ~BuildWindowsFolder()
    {
        if (m_saved)
            setenv("PRAVANE_WINDIR", m_saved->c_str(), 1);
        else
            unsetenv("PRAVANE_WINDIR");
    }

private:
    std::optional<std::string> m_saved;
};

} // namespace host
