// What a published window reads from a connection: the bytes arrive through a socket pair, are
// read as the window's listener reads them, and a message that decodes is delivered to a
// window and dispatched.
#include <platform/WindowMessageWire.h>
#include <windows.h>

#include <cstdint>

#include <sys/socket.h>
#include <unistd.h>

namespace {

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CLOSE)
        return 0; // stays up for the next input
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND Target()
{
    static const HWND hwnd = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = TargetProc;
        wc.lpszClassName = "FuzzPublishedTarget";
        RegisterClassA(&wc);
        return CreateWindowExA(
            0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }();
    return hwnd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int ends[2];
    if (size > 4096 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    [[maybe_unused]] const ssize_t sent = send(ends[0], data, size, MSG_NOSIGNAL);
    shutdown(ends[0], SHUT_WR);
    if (user::PeerIsSameUser(ends[1])) {
        if (auto message = user::ReadWireMessage(ends[1], 100)) {
            PostMessageA(Target(), message->message, message->wParam, message->lParam);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
    }
    close(ends[0]);
    close(ends[1]);
    return 0;
}
