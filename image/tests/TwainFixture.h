// A Windows folder with the source manager and the scripted source in a temporary folder, a
// window for the acquisition, and a CTwain that records what it is told.
#pragma once

#include <jvimage32/Twain.h>

#include <testkit/TempFolderTest.h>
#include <twaintesting/TwainTestFolder.h>

#include <classlib/Wnd.h>

#include <win32/Memory.h>
#include <win32/Messages.h>
#include <win32/Window.h>

#include <filesystem>
#include <string>
#include <vector>

namespace twaintest {

// Most overrides note the call and pass it on, so CTwain behaves as usual; StateChange and
// DibReceived handle theirs here without the base.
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
        // Noted before the base runs, and the base's answer is returned, so Retry and Cancel still
        // take effect.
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
        // The receiver owns the DIB. The size is all the tests need, so it is freed at once.
        GlobalFree(dib);
    }
};

class TwainTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        twaintesting::LayOutTwainFolder(Posix("windows"), "", Posix("trace.txt"));
        // The selected source and the busy marker are static and outlive any one CTwain, so each
        // test starts from no selection and from 1, the idle marker.
        CTwain::SelectedSource() = {};
        CTwain::SetBusyMarker(1);
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "TwainTestOwner";
        // From the second test in a process the class is already registered, and the window is
        // made from that first registration.
        RegisterClassA(&wc);
        HWND hwnd = CreateWindowExA(0, "TwainTestOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
            nullptr, nullptr, nullptr, nullptr);
        m_window.Attach(hwnd);
    }

    void TearDown() override
    {
        // Leftover source events go before the window, and the temporary folder goes last.
        twaintesting::DropSourceEvents();
        DestroyWindow(m_window.Detach());
        unsetenv("PRAVANE_TWAIN_TRACE");
        TempFolderTest::TearDown();
    }

    void WriteScript(std::string_view text) const { WriteText("windows/twain_32/scripted.txt", text); }

    int SequenceErrors() const { return twaintesting::SequenceErrors(Posix("trace.txt")); }

    CWnd m_window;
};

} // namespace twaintest
