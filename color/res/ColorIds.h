// Resource and control ids of the colour library's strings, menu and dialogs.
#pragma once

// Strings.
#define IDS_COLOR_DEFAULT_READONLY 1
#define IDS_COLOR_WARNING 2
#define IDS_COLOR_EXISTS 3
#define IDS_COLOR_ERROR 4
#define IDS_COLOR_BAD_LIBRARY_NAME 5
#define IDS_COLOR_LIBRARY_EXISTS 6
#define IDS_COLOR_DELETE_LIBRARY 7
#define IDS_COLOR_BAD_COUNT 8
#define IDS_COLOR_NO_LIBRARY 9
#define IDS_COLOR_RED 10
#define IDS_COLOR_GREEN 11
#define IDS_COLOR_BLUE 12
#define IDS_COLOR_HUE 13
#define IDS_COLOR_SAT 14
#define IDS_COLOR_LUM 15
#define IDS_COLOR_LIBRARY_FULL 16
#define IDS_COLOR_NOT_SAVED 17

// The palette's context menu and its commands.
#define IDR_COLORLIB_MENU 132
#define ID_COLORLIB_CUT 32771
#define ID_COLORLIB_COPY 32772
#define ID_COLORLIB_PASTE 32773
#define ID_COLORLIB_DELETE 32774

// The palette's children.
#define IDC_PALETTE_COMBO 5001
#define IDC_PALETTE_LIST 5002

// The choose-colour dialog.
#define IDD_CHOOSECOLOR 243
#define IDC_CHOOSE_FRAME 1023
#define IDC_HELP_BUTTON 9
#define IDC_CHOOSE_MORE 1148

// The colour-library editor and its name dialog.
#define IDD_COLORLIB 160
#define IDD_COLORNAME 161
#define IDC_COLORNAME_EDIT 1008
