// A focused popup window to drag in, so that keys reach a modal drag loop.
#pragma once

#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <gtest/gtest.h>

class DragWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "RichTextDragTest";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 400, 200, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_window);
        SetFocus(m_window);
        testkit::PumpMessages();
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        testkit::PumpMessages();
    }
    POINT Screen(int x, int y) { return testkit::ClientPoint(m_window, x, y); }

    HWND m_window = nullptr;
};
