// Resource ids of the source selection and acquisition dialog.
#pragma once

#define IDD_TWAIN_SOURCES 102
#define IDB_TWAIN_PICTURE 103
#define IDB_TWAIN_TREE 105
#define IDC_TWAIN_SOURCE_TREE 1000
#define IDC_TWAIN_MULTIPLE 1001
#define IDC_TWAIN_PICTURE 1002
#define IDC_TWAIN_STATUS 1007
#define IDC_TWAIN_REFRESH 1008
#define IDC_TWAIN_HELP 9
#define IDS_TWAIN_OK 2001
#define IDS_TWAIN_SELECT_SOURCE 2002
