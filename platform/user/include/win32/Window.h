// Window classes and windows: registration, creation and destruction, styles, the window
// tree, geometry, visibility, text, window memory and properties.
#pragma once

#include <win32/Messages.h>

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASSA* LPWNDCLASSA;
typedef WNDCLASSA WNDCLASS;

struct WNDCLASSEXA {
    // The caller sets this to sizeof(WNDCLASSEXA) before registering. WNDCLASSA has neither this
    // field nor hIconSm, so the two layouts are not interchangeable.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
typedef WNDCLASSEXA WNDCLASSEX;

// The fields run in exactly the reverse order of CreateWindowExA's parameters: lpCreateParams
// comes first, dwExStyle last, cy before cx and y before x. Filling it by position in call order
// would swap them.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA CREATESTRUCT;
typedef CREATESTRUCTA* LPCREATESTRUCTA;
typedef CREATESTRUCTA* LPCREATESTRUCT;

// Travels with WM_WINDOWPOSCHANGING, where a handler may edit the fields to change the move, and
// with WM_WINDOWPOSCHANGED once it is done. flags holds SWP_ bits; with SWP_NOMOVE or SWP_NOSIZE
// the matching coordinates mean nothing.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;

struct NCCALCSIZE_PARAMS {
    // On entry to WM_NCCALCSIZE: the new window rectangle, the old window rectangle and the old
    // client rectangle. The handler overwrites the first with the new client rectangle.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// WM_GETMINMAXINFO passes this already filled with defaults, so a handler changes just the limits
// it cares about.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// Window styles
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME (0x00800000 + 0x00400000). A test for a title bar has to
// compare (style & WS_CAPTION) == WS_CAPTION, since a nonzero result also comes from a plain
// border.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same as WS_TABSTOP. The meaning depends on the
// window: group and tab stop for controls in a dialog, caption buttons for a window with a title
// bar.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Adds up to 0x00CF0000; WS_OVERLAPPED is 0 and so cannot be tested for with a mask.
#define WS_OVERLAPPEDWINDOW                                                                                  \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

// Extended window styles
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_LEFT 0x00000000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)

// Errors the window calls report through GetLastError.
#ifndef ERROR_TLW_WITH_WSCHILD
#define ERROR_TLW_WITH_WSCHILD 1406L
#endif
#ifndef ERROR_CANNOT_FIND_WND_CLASS
// The guards keep a definition that another header made earlier, so the include order does not
// matter.
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif

// The lowest int, -2147483648, which no real coordinate or size would use.
#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// The cast through LONG_PTR widens -1 to pointer size before it becomes a handle. HWND_TOP is the
// null handle, so passing null as hWndInsertAfter means the top, not "unchanged"; that takes
// SWP_NOZORDER.
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// GetAncestor
#define GA_PARENT 1
// GA_ROOT climbs the parent chain; GA_ROOTOWNER goes on through owners as well, so an owned popup
// leads to its owner's root.
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// Window memory
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)
// The GWLP_ indexes equal their GWL_ twins. The width comes from the function called, not from the
// index: only the LongPtr calls carry a full pointer. Indexes from 0 up address the cbWndExtra
// bytes instead.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
#define GCL_MENUNAME (-8)
#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCL_STYLE (-26)

// Answers 0 on failure, otherwise an atom that can stand in for the class name.
PLATFORM_API ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
PLATFORM_API ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass);
PLATFORM_API BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
PLATFORM_API BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
PLATFORM_API int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
PLATFORM_API DWORD WINAPI GetClassLongA(HWND hWnd, int nIndex);
PLATFORM_API ULONG_PTR WINAPI GetClassLongPtrA(HWND hWnd, int nIndex);

// The window procedure already receives WM_NCCREATE and WM_CREATE before this returns, so the
// caller's copy of the handle is not yet set then. For a child window hMenu carries the control id
// rather than a menu.
PLATFORM_API HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
    DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
    LPVOID lpParam);
#define CreateWindowA(cls, name, style, x, y, cx, cy, parent, menu, inst, param)                             \
    CreateWindowExA(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param)
PLATFORM_API BOOL WINAPI DestroyWindow(HWND hWnd);

PLATFORM_API BOOL WINAPI IsWindow(HWND hWnd);
PLATFORM_API BOOL WINAPI IsWindowVisible(HWND hWnd);
PLATFORM_API BOOL WINAPI IsWindowEnabled(HWND hWnd);
PLATFORM_API BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd);
PLATFORM_API BOOL WINAPI IsIconic(HWND hWnd);
PLATFORM_API BOOL WINAPI IsZoomed(HWND hWnd);
PLATFORM_API BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
// The result tells whether the window was visible before, not whether the call succeeded.
PLATFORM_API BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
PLATFORM_API BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
PLATFORM_API BOOL WINAPI SetWindowPos(
    HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
PLATFORM_API BOOL WINAPI BringWindowToTop(HWND hWnd);
PLATFORM_API BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
PLATFORM_API BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
// Grows a wanted client rectangle to the window rectangle around it, so left and top usually turn
// negative for a client area starting at 0, 0. Scroll bars are not counted.
PLATFORM_API BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
PLATFORM_API BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
PLATFORM_API BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint);
PLATFORM_API BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// A RECT can be mapped as two points, with cPoints 2. A null window stands for the screen.
PLATFORM_API int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);

// Answers the owner for a popup window; GetAncestor with GA_PARENT answers the true parent.
PLATFORM_API HWND WINAPI GetParent(HWND hWnd);
PLATFORM_API HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent);
PLATFORM_API HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags);
PLATFORM_API HWND WINAPI GetWindow(HWND hWnd, UINT uCmd);
PLATFORM_API HWND WINAPI GetTopWindow(HWND hWnd);
PLATFORM_API HWND WINAPI GetDesktopWindow();
PLATFORM_API HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
PLATFORM_API int WINAPI GetDlgCtrlID(HWND hWnd);
PLATFORM_API HWND WINAPI WindowFromPoint(POINT Point);
PLATFORM_API HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point);
PLATFORM_API HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);
PLATFORM_API DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

// Returning FALSE stops the enumeration.
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
PLATFORM_API BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);

// nMaxCount counts the terminator, so a buffer sized from GetWindowTextLengthA needs one more
// character.
PLATFORM_API int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
PLATFORM_API int WINAPI GetWindowTextLengthA(HWND hWnd);
PLATFORM_API BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString);

// 32-bit window memory. A window procedure does not fit in 32 bits here: GWL_WNDPROC reads
// and writes a 32-bit token that stands for the procedure and that CallWindowProc accepts.
PLATFORM_API LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex);
PLATFORM_API LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
// Pointer-sized window memory: procedures and user data as full pointers.
PLATFORM_API LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex);
// Returns the previous value, which may itself be 0. To tell that from a failure, clear the last
// error before the call and read it afterwards.
PLATFORM_API LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
PLATFORM_API WORD WINAPI GetWindowWord(HWND hWnd, int nIndex);
PLATFORM_API WORD WINAPI SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord);

// The property list stores the handle without owning it; whoever set it removes it before the
// window is gone and frees what it refers to.
PLATFORM_API BOOL WINAPI SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);
PLATFORM_API HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR lpString);
PLATFORM_API HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR lpString);

// Plain macros, so they rename any identifier that matches: a class method called GetClassName
// becomes GetClassNameA wherever this header is included.
#define RegisterClass RegisterClassA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
#define GetClassName GetClassNameA
#define GetClassLong GetClassLongA
#define GetClassLongPtr GetClassLongPtrA
#define CreateWindowEx CreateWindowExA
// Expands in two steps, through the CreateWindowA macro to CreateWindowExA with an extended style
// of 0; there is no function whose address could be taken.
#define CreateWindow CreateWindowA
#define FindWindow FindWindowA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define SetWindowText SetWindowTextA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define SetProp SetPropA
#define GetProp GetPropA
#define RemoveProp RemovePropA
