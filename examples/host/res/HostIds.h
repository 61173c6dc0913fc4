// Ids of the sample host's resources and commands, shared by its resource script and its code.
#pragma once

#define IDR_MAINMENU 100 // the main window's menu bar
#define IDM_ABOUT 101 // the About command, sent to the main window
#define IDM_EXIT 102
#define IDM_PALETTE 103 // the colour palette window
#define IDM_CHOOSECOLOR 104 // the choose-colour dialog
#define IDM_COLORLIBS 105 // the colour-library editor
#define IDD_ABOUT 200
#define IDC_ABOUT_HELP 9 // the Help button every dialog of the suite carries
#define IDD_SHEET_GENERAL 210 // the pages of the sample property sheet
#define IDD_SHEET_LAYOUT 211
#define IDD_SHEET_COLOURS 212
#define IDC_SHEET_TITLE 220
#define IDC_SHEET_MARGINS 221
