// Ids of the help library's resources, commands, controls and private messages, shared by the
// resource scripts and the code.
#pragma once

// Window messages private to the help viewer.
#define WM_CLOSEHELP 0x0AE2 // posted by the viewer frame to its owner when the user closes it
#define WM_NEWURL 0x0AE3 // sent by the container to the frame after each completed navigation

// Resources
#define IDR_HELPVIEWER 132 // the viewer's toolbar and its image strip
#define IDI_HELPVIEWER 308
#define IDD_HELPBOOKMARKS 310
#define IDD_SEARCH 131
#define IDD_SEARCH_INDEX 601
#define IDD_SEARCH_WORDS 602

// Strings
#define IDS_HELP_BOOKMARK_EXISTS 32997
#define IDS_HELP_DELETE_BOOKMARKS 32998
#define IDS_HELP_NO_BROWSER 33000
#define IDS_HELP_BOOKMARKS_NOT_SAVED 33001
#define IDS_HELP_BOOKMARKS_DAMAGED 33002
#define IDS_HELP_TOPIC_NOT_FOUND_TITLE 33003
#define IDS_HELP_TOPIC_NOT_FOUND 33004
#define IDS_HELP_SEEALSO 61569
#define IDS_HELP_BUTTON 61570
#define IDS_HELP_TAB_INDEX 61571
#define IDS_HELP_TAB_SEARCH 61572

// Viewer commands: toolbar buttons and the See Also menu
#define ID_HVIEW_BACK 39401
#define ID_HVIEW_FORWARD 39402
#define ID_HVIEW_CONTENT 39403
#define ID_HIEW_ADDBMMK 39404
#define ID_HIEW_SEARCH 39405
#define ID_HVIEW_SEEALSO 39406
#define ID_SEEALSO_FIRST 43500
#define ID_SEEALSO_LAST 43600

// Controls
#define IDC_HELP_BUTTON 9 // every dialog's Help button
#define IDC_HELP_BROWSER 101 // the browser control in the container, and the container in the frame
#define IDC_HELP_CAPTION 0xFFFF
#define IDC_BOOKMARK_NAME 1194
#define IDC_BOOKMARK_LIST 1193
#define IDC_BOOKMARK_ADD 1042
#define IDC_BOOKMARK_DELETE 1043
#define IDC_SEARCH_TAB 1007
#define IDC_SEARCH_TEXT 1001 // the keyword box of the Index page and the words box of the Search page
#define IDC_INDEX_LIST 1002
#define IDC_SEARCH_DISPLAY 1003
#define IDC_SEARCH_RESULTS 1005
#define IDC_SEARCH_FIND 1006

// The viewer's help timer on a Help button
#define IDT_HELP_UPDATE 101
