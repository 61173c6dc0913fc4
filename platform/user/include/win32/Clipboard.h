// The clipboard, kept in the process: data handles by format, an owner window told when its
// data goes, and registered formats.
#pragma once

#include <win32/WinTypes.h>

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_OWNERDISPLAY 0x0080
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306

PLATFORM_API BOOL WINAPI OpenClipboard(HWND hWndNewOwner);
PLATFORM_API BOOL WINAPI CloseClipboard();
// Frees the data, tells the previous owner (WM_DESTROYCLIPBOARD) and makes the opener the owner.
PLATFORM_API BOOL WINAPI EmptyClipboard();
// The clipboard takes the global memory handle and frees it when the data is replaced or
// emptied. A null handle promises the data later, through WM_RENDERFORMAT to the owner.
PLATFORM_API HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);
// The handle stays the clipboard's; its size is its GlobalSize.
PLATFORM_API HANDLE WINAPI GetClipboardData(UINT uFormat);
PLATFORM_API BOOL WINAPI IsClipboardFormatAvailable(UINT format);
PLATFORM_API int WINAPI CountClipboardFormats();
PLATFORM_API UINT WINAPI EnumClipboardFormats(UINT format);
PLATFORM_API UINT WINAPI RegisterClipboardFormatA(LPCSTR lpszFormat);
PLATFORM_API int WINAPI GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount);
PLATFORM_API HWND WINAPI GetClipboardOwner();
PLATFORM_API HWND WINAPI GetOpenClipboardWindow();

#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA
