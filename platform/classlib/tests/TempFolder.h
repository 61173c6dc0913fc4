// A fresh temporary folder per test, made the current folder for the test's duration and
// removed afterwards, with helpers to write and read its files directly.
#pragma once

#include <platform/Faults.h>
#include <platform/Paths.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// Gives each test its own working folder on disk. SetUp creates it under TMPDIR, or /tmp when that
// is unset or empty, and enters it; TearDown goes back and deletes it. Tests name files relative
// to the folder, and the helpers reach them through the standard library, apart from the code
// under test.
class TempFolder : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/classlib-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Resolves symbolic links, so paths built from m_root agree with the current folder the
        // system reports.
        m_root = std::filesystem::canonical(pattern).string();
        m_savedFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_root);
    }

    void TearDown() override
    {
        // Leave the folder before it is deleted.
        std::filesystem::current_path(m_savedFolder);
        // With an error code, a failed removal does not throw.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string Posix(std::string_view relative) const { return m_root + "/" + std::string(relative); }
    // The drive-letter form, with backslashes.
    std::string Windows(std::string_view relative) const { return kernel::ToWindowsPath(Posix(relative)); }

    void WriteText(std::string_view relative, std::string_view text) const
    {
        std::filesystem::create_directories(std::filesystem::path(Posix(relative)).parent_path());
        std::ofstream(Posix(relative), std::ios::binary) << text;
    }

    std::string ReadText(std::string_view relative) const
    {
        std::ifstream in(Posix(relative), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool Exists(std::string_view relative) const { return std::filesystem::exists(Posix(relative)); }

private:
    std::string m_root;
    std::filesystem::path m_savedFolder;
    kernel::ScopedFaults m_faults;
};
