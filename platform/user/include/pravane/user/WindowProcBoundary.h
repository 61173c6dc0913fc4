// The edge of a window procedure: what the standard library throws while a message is handled
// becomes the answer that tells the sender the message failed.
#pragma once

#include <pravane/kernel/ExportBoundary.h>
#include <win32/Messages.h>

namespace user {

// The documented failure answer of a message: -1 stops a WM_CREATE, FALSE a WM_NCCREATE, and
// 0 is the neutral answer of the rest.
inline LRESULT FailureResult(UINT msg)
{
    return msg == WM_CREATE ? -1 : 0;
}

//     LRESULT CALLBACK SwatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
//     {
//         return user::WindowProcBoundary(msg, [&]() -> LRESULT { ... });
//     }
template <class Body>
LRESULT WindowProcBoundary(UINT msg, Body&& body)
{
    return kernel::ExportBoundary(FailureResult(msg), body);
}

// The same for a class whose messages have a failure answer of their own (LB_ERRSPACE for a
// list box); WM_NCCREATE and WM_CREATE still fail the creation.
template <class Body>
LRESULT WindowProcBoundary(UINT msg, LRESULT classFailure, Body&& body)
{
    const bool creating = msg == WM_NCCREATE || msg == WM_CREATE;
    return kernel::ExportBoundary(creating ? FailureResult(msg) : classFailure, body);
}

} // namespace user
