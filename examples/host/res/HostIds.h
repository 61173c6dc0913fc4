// Ids of the sample host's resources and commands, shared by its resource script and its code.
#pragma once

#define IDM_ABOUT 101 // the About command, sent to the main window
#define IDD_ABOUT 200
#define IDC_ABOUT_HELP 9 // the Help button every dialog of the suite carries
