// A Windows folder with the source manager and the scripted source in a temporary folder, a
// window for the acquisition, and a CTwain that records what it is told.
#pragma once

#include <jvimage32/Twain.h>

#include <testkit/TempFolderTest.h>
#include <twain/SourceModule.h>

#include <classlib/Wnd.h>

#include <win32/Memory.h>
#include <win32/Messages.h>
#include <win32/Window.h>

#include <filesystem>
#include <string>
#include <vector>

namespace twaintest {

class RecordingTwain : public CTwain {
public:
    std::vector<int> states;
    std::vector<int> errors;
    std::vector<SIZE> images; // width and height of each DIB received
    int xferReadyCalls = 0;
    int closeRequests = 0;

    void StateChange(int state) override { states.push_back(state); }
    int TwainError(TW_ERR kind) override
    {
        errors.push_back(kind);
        return CTwain::TwainError(kind);
    }
    void XferReady(MSG* msg) override
    {
        ++xferReadyCalls;
        CTwain::XferReady(msg);
    }
    void CloseDsRequest() override
    {
        ++closeRequests;
        CTwain::CloseDsRequest();
    }
    void DibReceived(void* dib, TW_IMAGEINFO* info) override
    {
        images.push_back({ info ? info->ImageWidth : -1, info ? info->ImageLength : -1 });
        GlobalFree(dib);
    }
};

class TwainTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::create_directories(Posix("windows/twain_32"));
        std::filesystem::create_symlink(PRAVANE_TWAIN_MANAGER, Posix("windows/libTWAIN_32.so"));
        std::filesystem::create_symlink(PRAVANE_TWAIN_SCRIPTED, Posix("windows/twain_32/scripted.ds"));
        setenv("PRAVANE_TWAIN_TRACE", Posix("trace.txt").c_str(), 1);
        CTwain::SelectedSource() = {};
        CTwain::SetBusyMarker(1);
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "TwainTestOwner";
        RegisterClassA(&wc);
        HWND hwnd = CreateWindowExA(0, "TwainTestOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
            nullptr, nullptr, nullptr, nullptr);
        m_window.Attach(hwnd);
    }

    void TearDown() override
    {
        // Events the source posted for a run that has ended go with the window.
        const UINT event = RegisterWindowMessageA(kTwainSourceEventMessage);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, event, event, PM_REMOVE)) { }
        DestroyWindow(m_window.Detach());
        unsetenv("PRAVANE_TWAIN_TRACE");
        TempFolderTest::TearDown();
    }

    void WriteScript(std::string_view text) const { WriteText("windows/twain_32/scripted.txt", text); }

    // The triplets the manager refused as out of sequence.
    int SequenceErrors() const
    {
        const std::string trace = ReadText("trace.txt");
        int count = 0;
        for (size_t at = 0; (at = trace.find(" 1 11\n", at)) != std::string::npos; ++at)
            ++count;
        return count;
    }

    CWnd m_window;
};

} // namespace twaintest
