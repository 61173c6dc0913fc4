// Menus: menu bars and popup menus built in code or loaded, their items and states, and
// TrackPopupMenu and the menu bar as modal loops that users and test scripts answer.
#pragma once

#include <win32/WinTypes.h>

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

PLATFORM_API HMENU WINAPI CreateMenu();
PLATFORM_API HMENU WINAPI CreatePopupMenu();
// Destroys the menu and the popup menus it holds.
PLATFORM_API BOOL WINAPI DestroyMenu(HMENU hMenu);
PLATFORM_API BOOL WINAPI IsMenu(HMENU hMenu);
PLATFORM_API BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
PLATFORM_API BOOL WINAPI InsertMenuA(
    HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
PLATFORM_API BOOL WINAPI ModifyMenuA(
    HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// DeleteMenu destroys a popup item's menu; RemoveMenu leaves it to the caller.
PLATFORM_API BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
PLATFORM_API BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED; MF_CHECKED or MF_UNCHECKED), -1 without the item.
PLATFORM_API BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
PLATFORM_API DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
PLATFORM_API UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
PLATFORM_API int WINAPI GetMenuItemCount(HMENU hMenu);
PLATFORM_API UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos);
PLATFORM_API int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
PLATFORM_API HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos);
PLATFORM_API HMENU WINAPI GetMenu(HWND hWnd);
PLATFORM_API BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu);
PLATFORM_API BOOL WINAPI DrawMenuBar(HWND hWnd);
// Where an item of the window's menu bar, or of a popup menu on the screen, lies in screen
// coordinates; FALSE for an item that does not show.
PLATFORM_API BOOL WINAPI GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);
// The position of the item at a screen point, or -1.
PLATFORM_API int WINAPI MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT ptScreen);
// A modal loop until a command is chosen or the menu closes. With TPM_RETURNCMD the command is
// returned (0: none); otherwise it is posted to hWnd as WM_COMMAND and the result is nonzero
// when one was chosen.
PLATFORM_API BOOL WINAPI TrackPopupMenu(
    HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);

#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuString GetMenuStringA
