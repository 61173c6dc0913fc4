// Files dropped from a file manager: a window opts in with DragAcceptFiles and receives
// WM_DROPFILES with an HDROP, a movable global block it reads with DragQueryFile and
// DragQueryPoint and frees with DragFinish.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>

DECLARE_HANDLE(HDROP);

// The head of an HDROP block. pFiles is the byte offset of the names from the block's start;
// they follow as zero-terminated strings (UTF-16 when fWide), ended by an empty one. pt is in
// the client coordinates of the receiving window, or in screen coordinates when fNC says the
// drop fell on its non-client area.
struct DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};
typedef DROPFILES* LPDROPFILES;
static_assert(sizeof(DROPFILES) == 20);
static_assert(
    offsetof(DROPFILES, pt) == 4 && offsetof(DROPFILES, fNC) == 12 && offsetof(DROPFILES, fWide) == 16);

// Sets or clears WS_EX_ACCEPTFILES.
PLATFORM_API void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept);

// iFile 0xFFFFFFFF: the number of names. Otherwise the length of name iFile in characters
// without its terminator when lpszFile is null, else the characters copied, cut to cch - 1 and
// terminated. 0 for a name that is not there. Only the block's GlobalSize bytes are read; a
// name the block's end cuts off is not counted.
PLATFORM_API UINT WINAPI DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
PLATFORM_API UINT WINAPI DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);
#define DragQueryFile DragQueryFileA

// The drop point; TRUE when it fell in the client area.
PLATFORM_API BOOL WINAPI DragQueryPoint(HDROP hDrop, LPPOINT ppt);
// Frees the block.
PLATFORM_API void WINAPI DragFinish(HDROP hDrop);
