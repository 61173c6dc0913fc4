// The common dialogs: the colour dialog, with its record, flags, hook and the ids of the
// controls its template must keep so that a custom template is driven like the standard one.
#pragma once

#include <win32/Dialogs.h>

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

// Error codes of CommDlgExtendedError.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_DIALOGFAILURE 0xFFFF

// Runs the modal colour dialog; TRUE with rgbResult and the custom colours set when the user
// pressed OK, FALSE on Cancel or failure (CommDlgExtendedError says which, 0 for Cancel).
PLATFORM_API BOOL WINAPI ChooseColorA(LPCHOOSECOLORA lpcc);
PLATFORM_API DWORD WINAPI CommDlgExtendedError();
#define ChooseColor ChooseColorA
