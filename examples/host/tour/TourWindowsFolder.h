// A Windows folder of the tour's own, laid out as the tests lay out theirs: the build's source
// manager and SANE source, and the scripted test source with its sample script (a fixture the
// build keeps out of the Windows folder it lays out for users). PRAVANE_WINDIR names it and
// SANE_CONFIG_DIR the build's SANE configuration (bin/../sane.d, the test backend alone) for the
// object's lifetime; the folder goes with the object, and with it what the sources wrote there.
#pragma once

#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace host {

class TourWindowsFolder {
public:
    TourWindowsFolder()
        : m_folder("zq-tour-windows-")
    {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path build = program.parent_path().parent_path();
        const std::filesystem::path& windows = m_folder.Path();
        if (!windows.empty()) {
            const std::filesystem::path sources = windows / "twain_32";
            const std::filesystem::path fixtures = build / "fixtures" / "twain_32";
            std::filesystem::create_directories(sources, error);
            std::filesystem::create_symlink(
                build / "windows" / "libTWAIN_32.so", windows / "libTWAIN_32.so", error);
            std::filesystem::create_symlink(
                build / "windows" / "twain_32" / "sane.ds", sources / "sane.ds", error);
            std::filesystem::create_symlink(fixtures / "scripted.ds", sources / "scripted.ds", error);
            std::filesystem::copy_file(fixtures / "scripted.txt", sources / "scripted.txt", error);
        }
        Set(0, "PRAVANE_WINDIR", windows);
        Set(1, "SANE_CONFIG_DIR", build / "sane.d");
    }
    TourWindowsFolder(const TourWindowsFolder&) = delete;
    TourWindowsFolder& operator=(const TourWindowsFolder&) = delete;
    ~TourWindowsFolder()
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

    ScratchFolder m_folder;
    Saved m_saved[2];
};

} // namespace host
