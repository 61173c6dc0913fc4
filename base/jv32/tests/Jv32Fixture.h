// A test gets its own temporary folder, made current, with its own registry hives and Windows
// folder inside it, and a window class for the windows it creates; everything is put back after.
#pragma once

#include <platform/Faults.h>
#include <platform/Paths.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class Jv32Test : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/jv32-XXXXXX";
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
        for (HWND window : m_windows)
            if (IsWindow(window))
                DestroyWindow(window);
        kernel::ClearFaults();
        for (auto it = m_savedEnv.rbegin(); it != m_savedEnv.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        std::filesystem::current_path(m_savedFolder);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string Posix(std::string_view relative = {}) const
    {
        return relative.empty() ? m_root : m_root + "/" + std::string(relative);
    }
    std::string Windows(std::string_view relative = {}) const
    {
        return kernel::ToWindowsPath(Posix(relative));
    }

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

    // A window of a plain class, destroyed at the end of the test.
    HWND CreateTestWindow(DWORD style, RECT rc, const char* title = "", HWND parent = nullptr)
    {
        static const ATOM registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "Jv32TestWindow";
            return RegisterClassA(&wc);
        }();
        EXPECT_NE(registered, 0);
        HWND window = CreateWindowExA(0, "Jv32TestWindow", title, style, rc.left, rc.top, rc.right - rc.left,
            rc.bottom - rc.top, parent, nullptr, nullptr, nullptr);
        EXPECT_TRUE(window);
        m_windows.push_back(window);
        return window;
    }

    static RECT WindowRect(HWND window)
    {
        RECT rc {};
        GetWindowRect(window, &rc);
        return rc;
    }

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
    std::vector<HWND> m_windows;
};
