// Property sheets: a modal dialog of pages behind a row of tabs, with OK, Cancel and Apply, and
// the notifications its pages answer.
#pragma once

#include <win32/Dialogs.h>
#include <win32/Messages.h>

// Exported so that a page's callback has one type identity in the library that sets it and in
// the one that calls it.
struct PLATFORM_API PROPSHEETPAGEA;
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND hwnd, UINT uMsg, PROPSHEETPAGEA* ppsp);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwndDlg, UINT uMsg, LPARAM lParam);

// Page flags
#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001 // pResource holds the template, not pszTemplate
#define PSP_USETITLE 0x00000008 // the tab shows pszTitle, not the template's caption
#define PSP_HASHELP 0x00000020

struct PLATFORM_API PROPSHEETPAGEA {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    union {
        LPCSTR pszTemplate;
        LPCDLGTEMPLATE pResource;
    };
    union {
        HICON hIcon;
        LPCSTR pszIcon;
    };
    LPCSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam; // the page's own value; its WM_INITDIALOG gets the sheet's copy of this record
    LPFNPSPCALLBACKA pfnCallback;
    UINT* pcRefParent;
};
typedef PROPSHEETPAGEA PROPSHEETPAGE;
typedef PROPSHEETPAGEA* LPPROPSHEETPAGEA;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;
typedef LPCPROPSHEETPAGEA LPCPROPSHEETPAGE;

// Sheet flags
#define PSH_DEFAULT 0x00000000
#define PSH_PROPSHEETPAGE 0x00000008 // ppsp is an array of nPages page records
#define PSH_NOAPPLYNOW 0x00000080 // no Apply button; OK and Cancel move into its place
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200

struct PROPSHEETHEADERA {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    union {
        HICON hIcon;
        LPCSTR pszIcon;
    };
    LPCSTR pszCaption;
    UINT nPages;
    union {
        UINT nStartPage;
        LPCSTR pStartPage;
    };
    union {
        LPCPROPSHEETPAGEA ppsp;
        void* phpage;
    };
    PFNPROPSHEETCALLBACK pfnCallback;
};
typedef PROPSHEETHEADERA PROPSHEETHEADER;
typedef PROPSHEETHEADERA* LPPROPSHEETHEADERA;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;

// Sheet callback messages. PSCB_INITIALIZED comes with the sheet window's first message, before
// its WM_INITDIALOG, so a caller may subclass the sheet and see its initialisation.
#define PSCB_INITIALIZED 1

// Runs a modal sheet (PSH_PROPSHEETPAGE pages). Answers 1 when the sheet ended with OK or Apply
// saved changes before it was cancelled, 0 when it was cancelled with nothing saved, -1 when it
// could not be made.
PLATFORM_API INT_PTR WINAPI PropertySheetA(LPCPROPSHEETHEADERA lppsph);
#define PropertySheet PropertySheetA

// Notifications to the pages: WM_NOTIFY with this record, hdr.hwndFrom the sheet.
struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam; // PSN_APPLY: TRUE when OK closes the sheet, FALSE for Apply
};
typedef PSHNOTIFY* LPPSHNOTIFY;

#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0) // the page is about to show (the answer is not used)
#define PSN_KILLACTIVE (PSN_FIRST - 1) // the page is left; TRUE keeps the page (its data are invalid)
#define PSN_APPLY (PSN_FIRST - 2) // OK or Apply, to every page made so far; answer a PSNRET_ value
#define PSN_RESET (PSN_FIRST - 3) // Cancel, to every page made so far

#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1 // the sheet stays up with the refusing page shown
#define PSNRET_INVALID_NOCHANGEPAGE 2 // the sheet stays up on the page it shows

// Messages to the sheet
#define PSM_SETCURSEL (WM_USER + 101) // wParam the page's index; TRUE when it is shown
#define PSM_CHANGED (WM_USER + 104) // wParam the page: its data changed, Apply is enabled
#define PSM_UNCHANGED (WM_USER + 109) // wParam the page: Apply is disabled when no page is changed
#define PSM_SETTITLEA (WM_USER + 111) // lParam the caption
#define PSM_PRESSBUTTON (WM_USER + 113) // wParam a PSBTN_ value
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_SETTITLE PSM_SETTITLEA

#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// The controls of every sheet
#define ID_PROPSHEET_TAB 0x3020
#define ID_APPLY_NOW 0x3021

#define PropSheet_SetCurSel(hDlg, index) SendMessageA(hDlg, PSM_SETCURSEL, (WPARAM)(index), 0)
#define PropSheet_Changed(hDlg, hwndPage) SendMessageA(hDlg, PSM_CHANGED, (WPARAM)(hwndPage), 0)
#define PropSheet_UnChanged(hDlg, hwndPage) SendMessageA(hDlg, PSM_UNCHANGED, (WPARAM)(hwndPage), 0)
#define PropSheet_GetCurrentPageHwnd(hDlg) ((HWND)SendMessageA(hDlg, PSM_GETCURRENTPAGEHWND, 0, 0))
#define PropSheet_GetTabControl(hDlg) ((HWND)SendMessageA(hDlg, PSM_GETTABCONTROL, 0, 0))
#define PropSheet_PressButton(hDlg, iButton) SendMessageA(hDlg, PSM_PRESSBUTTON, (WPARAM)(iButton), 0)
#define PropSheet_SetTitle(hDlg, dwStyle, lpszText)                                                          \
    SendMessageA(hDlg, PSM_SETTITLEA, (WPARAM)(dwStyle), (LPARAM)(lpszText))
