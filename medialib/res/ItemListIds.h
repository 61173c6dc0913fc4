// Resource ids of the item list, its import of picture files and the two name dialogs.
#pragma once

#define IDS_ITEM_EXISTS 6
#define IDS_DELETE_ITEMS 7
#define IDS_CANNOT_DELETE_ITEM 8
#define IDS_CANNOT_RENAME_ITEM 9
#define IDS_NOT_PROPER_FORMAT 10
#define IDS_COPY_OF 14
#define IDS_CANNOT_PASTE_ITEM 40

#define IDD_ITEM_NAME 130
#define IDI_LIBRARY_ITEM 213
#define IDD_LIBRARY_NAME 214
#define IDM_ITEM_LIST 215

#define IDC_ITEM_NAME 1002
#define IDC_LIBRARY_NAME 1057

#define ID_ITEM_DELETE 32865
#define ID_ITEM_RENAME 32866
#define ID_ITEM_CUT 32867
#define ID_ITEM_COPY 32868
#define ID_ITEM_PASTE 32869
