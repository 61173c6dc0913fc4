// Keyboard focus, activation, mouse capture, and the flags of keyboard and mouse messages.
#pragma once

#include <win32/Keyboard.h>
#include <win32/Messages.h>

// wParam of mouse messages
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_NCHITTEST results
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20
#define HTHELP 21

// Key-message lParam bits above the repeat count (bits 0–15) and scan code (bits 16–23)
#define KF_EXTENDED 0x0100
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

PLATFORM_API HWND WINAPI SetFocus(HWND hWnd);
PLATFORM_API HWND WINAPI GetFocus();
PLATFORM_API HWND WINAPI SetActiveWindow(HWND hWnd);
PLATFORM_API HWND WINAPI GetActiveWindow();
PLATFORM_API HWND WINAPI GetForegroundWindow();
PLATFORM_API BOOL WINAPI SetForegroundWindow(HWND hWnd);

PLATFORM_API HWND WINAPI SetCapture(HWND hWnd);
PLATFORM_API BOOL WINAPI ReleaseCapture();
PLATFORM_API HWND WINAPI GetCapture();

// The input-method editor is absent: the calls answer as on a system without one.
DECLARE_HANDLE(HIMC);
PLATFORM_API HIMC WINAPI ImmGetContext(HWND hWnd);
PLATFORM_API BOOL WINAPI ImmReleaseContext(HWND hWnd, HIMC hIMC);
PLATFORM_API BOOL WINAPI ImmGetOpenStatus(HIMC hIMC);
PLATFORM_API BOOL WINAPI ImmSetOpenStatus(HIMC hIMC, BOOL fOpen);
