// Resources compiled into each module: ids, types, and the calls that find and load them.
#pragma once

#include <win32/WinTypes.h>

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

PLATFORM_API HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// The data handle of a found resource; it needs no freeing and is not global memory.
PLATFORM_API HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
PLATFORM_API LPVOID WINAPI LockResource(HGLOBAL hResData);
PLATFORM_API DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
PLATFORM_API BOOL WINAPI FreeResource(HGLOBAL hResData);
// Copies string uID of the module's string table in the ANSI code page, cut to cchBufferMax - 1
// characters and terminated; answers the characters copied, 0 when there is no such string.
PLATFORM_API int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

// A menu built from the module's RT_MENU template (standard or extended form); null when it is
// missing or damaged. LoadMenuIndirectA reads a template the caller holds.
PLATFORM_API HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
PLATFORM_API HMENU WINAPI LoadMenuIndirectA(const void* lpMenuTemplate);
// A device-dependent bitmap of the screen's format made from the module's RT_BITMAP (a packed
// DIB); null when it is missing or damaged.
PLATFORM_API HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;

// Icons and cursors from the module's RT_GROUP_ICON / RT_GROUP_CURSOR: the picture nearest
// the size asked (32 × 32 when cx and cy are 0). LoadIconA answers one shared icon per
// resource, which DestroyIcon leaves alone; LR_SHARED does the same for LoadImageA.
PLATFORM_API HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
// IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR from the module; loading from files is not offered.
PLATFORM_API HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
// Draws the mask with SRCAND, then the colour picture with SRCINVERT, stretched to cx × cy
// (the icon's own size when 0). The step and the flicker-free brush are not used.
PLATFORM_API BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
    UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);
PLATFORM_API BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
PLATFORM_API BOOL WINAPI DestroyIcon(HICON hIcon);
// The icon keeps copies of the bitmaps; GetIconInfo hands out copies the caller deletes.
PLATFORM_API HICON WINAPI CreateIconIndirect(PICONINFO piconinfo);
PLATFORM_API BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo);

#define FindResource FindResourceA
#define LoadIcon LoadIconA
#define LoadImage LoadImageA
#define LoadMenu LoadMenuA
#define LoadMenuIndirect LoadMenuIndirectA
#define LoadBitmap LoadBitmapA
#define LoadString LoadStringA
