// A test fixture with a fresh temporary folder, made the current folder for the test and removed
// afterwards. The registry hives and the Windows folder live inside it too, so tests never touch
// the user's own settings or folders, and injected faults are cleared after each test.
#pragma once

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Paths.h>
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testkit {

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pravane-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = std::filesystem::canonical(pattern).string();
        m_savedFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_root);
        std::filesystem::create_directories(Posix("windows"));
        SaveAndSet("PRAVANE_REGISTRY_DIR", Posix("registry"));
        SaveAndSet("PRAVANE_WINDIR", Posix("windows"));
    }

    void TearDown() override
    {
        for (auto it = m_savedEnv.rbegin(); it != m_savedEnv.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        m_savedEnv.clear();
        std::filesystem::current_path(m_savedFolder);
        // A test may have made its folder read-only; removal needs it writable again.
        std::error_code ignored;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    // The POSIX path of `relative` (with `/`) inside the test folder.
    std::string Posix(std::string_view relative = {}) const
    {
        return relative.empty() ? m_root : m_root + "/" + std::string(relative);
    }

    // The drive-letter form of the same path, with backslashes.
    std::string Windows(std::string_view relative = {}) const
    {
        return kernel::ToWindowsPath(Posix(relative));
    }

    void WriteText(std::string_view relative, std::string_view text) const
    {
        std::filesystem::create_directories(std::filesystem::path(Posix(relative)).parent_path());
        std::ofstream(Posix(relative), std::ios::binary) << text;
    }

    std::string ReadText(std::string_view relative) const { return ReadWhole(Posix(relative)); }

    bool Exists(std::string_view relative) const { return std::filesystem::exists(Posix(relative)); }

private:
    void SaveAndSet(const char* name, const std::string& value)
    {
        const char* saved = std::getenv(name);
        m_savedEnv.emplace_back(name, saved ? std::optional<std::string>(saved) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

    std::string m_root;
    std::filesystem::path m_savedFolder;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnv;
    kernel::ScopedFaults m_faults;
};

} // namespace testkit
