// Resource ids of the database dialogs: the Database Wizard, its small property dialogs, the
// data-source dialog and the small query dialogs.
#pragma once

// Templates.
#define IDD_DB_WIZARD 109
#define IDD_FIELD_PROPERTIES 110
#define IDD_DATA_SOURCE 111
#define IDD_DB_PROPERTIES 115
#define IDD_EDIT_QUERY 116
#define IDD_RENAME_QUERY 117
#define IDD_SORT_ORDER 118
#define IDD_EDIT_DESCRIPTION 2011
#define IDD_ADD_DB_TO_LIBRARY 2014

// The wizard's tree images (database, table, field; 16 pixels each) and its context menu.
#define IDB_DB_TREE 2042
#define IDR_DB_TREE_MENU 701

// Database Wizard.
#define IDC_DBW_ADD 1100
#define IDC_DBW_PROPERTIES 1101
#define IDC_DBW_DELETE 1102
#define IDC_DBW_RENAME 1103
#define IDC_DBW_INSERT 1109
#define IDC_DBW_LIBRARY 1203
#define IDC_DBW_TREE 32772
#define ID_DBW_ADD 32774
#define ID_DBW_DELETE 32775
#define ID_DBW_PROPERTIES 32778
#define ID_DBW_RENAME 32793
#define ID_DBW_INSERT 32794

// Field properties.
#define IDC_FIELD_TYPE 1104
#define IDC_FIELD_CAPTION 1275
#define IDC_FIELD_DATE_FORMAT 1318
#define IDC_FIELD_DATE_LABEL 1321

// Database properties.
#define IDC_DB_LOCATION 1121
#define IDC_DB_USER 1122
#define IDC_DB_PASSWORD 1123
#define IDC_DB_DSN_TYPE 1287

// Edit description, add database to library.
#define IDC_DESCRIPTION_TEXT 1207
#define IDC_ADD_DB_LIST 1210

// Data source dialog.
#define IDC_SOURCE_DATABASES 1118
#define IDC_SOURCE_COMMAND 1119
#define IDC_SOURCE_WIZARD 3000

// Edit query, sort order, rename query.
#define IDC_EDITQ_QUERIES 1108
#define IDC_EDITQ_DATABASES 1155
#define IDC_SORT_ORDER 1157
#define IDC_RENAME_QUERY_NAME 1119

#define IDC_DB_HELP 9

// Strings.
#define IDS_DB_NO_DATABASE_SELECTED 61246
#define IDS_DB_DELETE_USED 61248
#define IDS_DB_NAME_EXISTS 61249
#define IDS_DB_ENTER_NAME 61250
#define IDS_DB_ALREADY_USED 61251
#define IDS_DB_TRANSFER_USED 61255
#define IDS_DB_RENAME_CAPTION 61262
#define IDS_DB_DRAG_CAPTION 61265
#define IDS_DB_NO_TABLES 61266
#define IDS_DB_NO_FIELDS 61267
#define IDS_DB_NO_DATABASE 61268
#define IDS_DB_DELETE_CAPTION 61280
