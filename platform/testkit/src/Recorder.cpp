// The recording window class for sequence tests.
#include <testkit/Recorder.h>

#include <testkit/Pump.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace usertest {

namespace {

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Log().push_back({ hwnd, msg, wParam, lParam });
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

std::vector<Received>& Log()
{
    static std::vector<Received> log;
    return log;
}

std::vector<UINT> LoggedIds(HWND only)
{
    std::vector<UINT> ids;
    for (const Received& r : Log())
        if (!only || r.hwnd == only)
            ids.push_back(r.msg);
    return ids;
}

std::vector<UINT> LoggedOf(std::initializer_list<UINT> wanted, HWND only)
{
    std::vector<UINT> ids;
    for (UINT id : LoggedIds(only))
        if (std::find(wanted.begin(), wanted.end(), id) != wanted.end())
            ids.push_back(id);
    return ids;
}

const char* RecorderClass()
{
    static const char* name = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = RecorderProc;
        wc.cbWndExtra = 8;
        wc.lpszClassName = "UserTestRecorder";
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

HWND CreateRecorder(DWORD style, RECT rc, HWND parent, int id, DWORD exStyle)
{
    return CreateWindowExA(exStyle, RecorderClass(), "", style, rc.left, rc.top, gdi::Width(rc),
        gdi::Height(rc), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void ResetWindows()
{
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    SetFocus(nullptr);
    ReleaseCapture();
    testkit::PumpMessages();
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    Log().clear();
}

} // namespace usertest
