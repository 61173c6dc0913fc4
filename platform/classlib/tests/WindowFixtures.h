// What the window, dialog and message-map tests share: a popup parent made through CWnd, and a
// log of the handlers that ran with their arguments.
#pragma once

#include <classlib/Afx.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

inline std::string Describe(const char* name, long long a = 0, long long b = 0, long long c = 0)
{
    return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c)
        + ")";
}

// A visible top-level window of the default class, destroyed with the fixture.
class WindowTest : public testing::Test {
protected:
    void CreateTopLevel(CWnd& wnd, const char* title = "Test")
    {
        ASSERT_TRUE(
            wnd.CreateEx(0, nullptr, title, WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
    }
    void TearDown() override { AfxDeleteTempObjects(); }
};
