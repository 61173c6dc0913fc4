// A test gets its own temporary folder, made current, with its own registry hives and Windows
// folder inside it, and a window class for the windows it creates; everything is put back after.
#pragma once

#include <testkit/TempFolderTest.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

#include <vector>

class Jv32Test : public testkit::TempFolderTest {
protected:
    void TearDown() override
    {
        for (HWND window : m_windows)
            if (IsWindow(window))
                DestroyWindow(window);
        TempFolderTest::TearDown();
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
        HWND window = CreateWindowExA(0, "Jv32TestWindow", title, style, rc.left, rc.top, gdi::Width(rc),
            gdi::Height(rc), parent, nullptr, nullptr, nullptr);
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
    std::vector<HWND> m_windows;
};
