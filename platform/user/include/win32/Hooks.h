// Message-filter hooks: procedures a thread installs to see the messages its modal loops
// (dialog boxes, message boxes, menus) are about to translate, before they are dispatched.
#pragma once

#include <win32/Messages.h>

DECLARE_HANDLE(HHOOK);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

// The only hook type kept: the calling thread's message filter.
#define WH_MSGFILTER (-1)

// Hook codes: the loop that offers the message. A negative code must be passed on untouched.
#define HC_ACTION 0
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2

#define ERROR_INVALID_HOOK_HANDLE 1404L

// Installs a hook ahead of the thread's others: hooks run newest first, each passing the
// message on with CallNextHookEx. dwThreadId names the calling thread (GetCurrentThreadId);
// other threads and other hook types fail with ERROR_INVALID_PARAMETER.
PLATFORM_API HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
PLATFORM_API BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk);
// Runs the hook after the one now running; 0 when there is none. hhk is not needed for that.
PLATFORM_API LRESULT WINAPI CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
// Offers a message to the thread's message-filter hooks with the loop's code; nonzero when a
// hook took it, and the caller then neither translates nor dispatches it.
PLATFORM_API BOOL WINAPI CallMsgFilterA(LPMSG lpMsg, int nCode);
