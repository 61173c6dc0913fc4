// Points PRAVANE_WINDIR at the Windows folder the build lays out beside the program
// (bin/../windows), which holds the source manager, the scripted source and the SANE source,
// and SANE_CONFIG_DIR at the build's SANE configuration (bin/../sane.d, the test backend alone),
// for the object's lifetime.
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
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path build = program.parent_path().parent_path();
        Set(0, "PRAVANE_WINDIR", build / "windows");
        Set(1, "SANE_CONFIG_DIR", build / "sane.d");
    }
    BuildWindowsFolder(const BuildWindowsFolder&) = delete;
    BuildWindowsFolder& operator=(const BuildWindowsFolder&) = delete;
    ~BuildWindowsFolder()
    {
        for (const Saved& saved : m_saved) {
            if (saved.value)
                setenv(saved.name, saved.value->c_str(), 1);
            else
                unsetenv(saved.name);
        }
    }

private:
    struct Saved {
        const char* name = nullptr;
        std::optional<std::string> value;
    };

    void Set(size_t slot, const char* name, const std::filesystem::path& value)
    {
        m_saved[slot].name = name;
        if (const char* old = std::getenv(name))
            m_saved[slot].value = old;
        setenv(name, value.string().c_str(), 1);
    }

    Saved m_saved[2];
};

} // namespace host
