// Ids of the test resources, shared by the script and the tests.
#pragma once

#define IDS_PROGRAM_TITLE 7
#define IDS_QUOTED 8
#define IDS_ACCENTED 17
#define IDS_LONG 40
#define IDS_SECOND_BLOCK 33
#define IDS_WIDE 34 // 300 characters: 30 times "0123456789"

#define IDD_SAMPLE 200
#define IDD_SAMPLE_EX 201
#define IDD_PICTURES 202
#define IDC_NAME 1001
#define IDC_SPIN 1002
#define IDC_BOLD 1003
#define IDC_ICON 1004
#define IDC_PICTURE 1005
#define IDM_MAIN 300
#define IDM_MAIN_EX 301
#define IDM_OPEN 310
#define IDM_EXIT 311
#define IDM_HELP 312
#define IDI_TOOL 400
#define IDC_HAND_CURSOR 401
#define IDR_TOOLS 500
