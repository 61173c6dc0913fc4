// The common dialogs: the colour dialog, the Open and Save dialogs and the Find and Replace
// dialogs, with their records, flags, hooks and the ids of the controls their templates keep, so
// that a custom template or a hook drives them like the standard ones.
#pragma once

#include <win32/Dialogs.h>
#include <win32/Dlgs.h>

typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance; // the module of a custom template, given as a window handle by convention
    COLORREF rgbResult;
    COLORREF* lpCustColors; // 16 colours, read and written back
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLORA* LPCHOOSECOLORA;
typedef CHOOSECOLORA CHOOSECOLOR;
typedef LPCHOOSECOLORA LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

// Controls of the colour dialog's template.
#define COLOR_LUMSCROLL 702 // the lightness bar
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_RAINBOW 710 // hue across, saturation up
#define COLOR_ADD 712
#define COLOR_SOLID 713
#define COLOR_MIX 719 // "Define Custom Colors >>"
#define COLOR_BOX1 720 // the basic colours
#define COLOR_CUSTOM1 721 // the custom colours
#define COLOR_HUELABEL 723
#define COLOR_SATLABEL 724
#define COLOR_LUMLABEL 725
#define COLOR_REDLABEL 726
#define COLOR_GREENLABEL 727
#define COLOR_BLUELABEL 728

// The Open and Save dialogs.
typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance; // the module of a child template
    LPCSTR lpstrFilter; // pairs of "name\0pattern;pattern\0", ended by an empty name
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based, in and out
    LPSTR lpstrFile; // the first name in, the chosen names out
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // the chosen file's name without its folder, out
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset; // where the name starts in lpstrFile
    WORD nFileExtension; // where the extension starts after its dot, or 0
    LPCSTR lpstrDefExt; // added, without a dot, to a name typed without one
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000

// What an Explorer-style hook is told in WM_NOTIFY; hdr.hwndFrom is the dialog.
struct OFNOTIFYA {
    NMHDR hdr;
    LPOPENFILENAMEA lpOFN;
    LPSTR pszFile;
};
typedef OFNOTIFYA* LPOFNOTIFYA;
typedef OFNOTIFYA OFNOTIFY;
typedef LPOFNOTIFYA LPOFNOTIFY;

#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)
#define CDN_FOLDERCHANGE (CDN_FIRST - 0x0002)
#define CDN_SHAREVIOLATION (CDN_FIRST - 0x0003)
#define CDN_HELP (CDN_FIRST - 0x0004)
#define CDN_FILEOK (CDN_FIRST - 0x0005) // a non-zero DWLP_MSGRESULT keeps the dialog open
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006)

// Requests a hook sends to the dialog (its parent); text requests take the buffer's size in
// wParam and answer the length with its terminator, which may exceed the buffer.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0x0000)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)
#define CDM_GETFOLDERPATH (CDM_FIRST + 0x0002)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004)
#define CDM_HIDECONTROL (CDM_FIRST + 0x0005)
#define CDM_SETDEFEXT (CDM_FIRST + 0x0006)

// Runs the modal Open or Save dialog; TRUE with lpstrFile (and the other outputs) set when the
// user chose, FALSE on Cancel or failure (CommDlgExtendedError says which, 0 for Cancel). A
// buffer too small for the choice fails with FNERR_BUFFERTOOSMALL and the size needed in its
// first two bytes.
PLATFORM_API BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn);
PLATFORM_API BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn);
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA

// The Find and Replace dialogs: modeless; each request reaches the owner as the registered
// FINDMSGSTRING message with the record in lParam and its Flags saying what was asked.
typedef UINT_PTR(CALLBACK* LPFRHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct FINDREPLACEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    DWORD Flags;
    LPSTR lpstrFindWhat;
    LPSTR lpstrReplaceWith;
    WORD wFindWhatLen; // buffer sizes
    WORD wReplaceWithLen;
    LPARAM lCustData;
    LPFRHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef FINDREPLACEA* LPFINDREPLACEA;
typedef FINDREPLACEA FINDREPLACE;
typedef LPFINDREPLACEA LPFINDREPLACE;

#define FINDMSGSTRINGA "commdlg_FindReplace"
#define FINDMSGSTRING FINDMSGSTRINGA

#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004
#define FR_FINDNEXT 0x00000008
#define FR_REPLACE 0x00000010
#define FR_REPLACEALL 0x00000020
#define FR_DIALOGTERM 0x00000040
#define FR_SHOWHELP 0x00000080
#define FR_ENABLEHOOK 0x00000100
#define FR_ENABLETEMPLATE 0x00000200
#define FR_NOUPDOWN 0x00000400
#define FR_NOMATCHCASE 0x00000800
#define FR_NOWHOLEWORD 0x00001000
#define FR_ENABLETEMPLATEHANDLE 0x00002000
#define FR_HIDEUPDOWN 0x00004000
#define FR_HIDEMATCHCASE 0x00008000
#define FR_HIDEWHOLEWORD 0x00010000

// Create the modeless dialog and answer its window, or null (CommDlgExtendedError says why).
PLATFORM_API HWND WINAPI FindTextA(LPFINDREPLACEA lpfr);
PLATFORM_API HWND WINAPI ReplaceTextA(LPFINDREPLACEA lpfr);
#define FindText FindTextA
#define ReplaceText ReplaceTextA

// Error codes of CommDlgExtendedError.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_NOHOOK 0x000B
#define CDERR_DIALOGFAILURE 0xFFFF
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
#define FRERR_BUFFERLENGTHZERO 0x4001

// Runs the modal colour dialog; TRUE with rgbResult and the custom colours set when the user
// pressed OK, FALSE on Cancel or failure (CommDlgExtendedError says which, 0 for Cancel).
PLATFORM_API BOOL WINAPI ChooseColorA(LPCHOOSECOLORA lpcc);
PLATFORM_API DWORD WINAPI CommDlgExtendedError();
#define ChooseColor ChooseColorA
