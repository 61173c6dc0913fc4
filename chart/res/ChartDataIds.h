// Resource ids of the chart data page, its cell editor and its count and new-table dialogs.
#pragma once

#define IDD_CHART_NEW_TABLE 142
#define IDD_CHART_COUNT 143

// Strings: the count dialog's captions and labels, and the high-low headings.
#define IDS_COUNT_ADD_COLUMNS 1
#define IDS_COUNT_NUMBER_OF_COLUMNS 2
#define IDS_COUNT_TO_APPEND 3
#define IDS_COUNT_ADD_ROWS 4
#define IDS_COUNT_NUMBER_OF_ROWS 5
#define IDS_COUNT_INSERT_COLUMNS 6
#define IDS_COUNT_TO_INSERT 7
#define IDS_COUNT_INSERT_ROWS 8
#define IDS_HILO_HEADING_HIGH 36
#define IDS_HILO_HEADING_LOW 37
#define IDS_HILO_HEADING_CLOSE 38
#define IDS_HILO_HEADING_DEPTH 39

// The data page.
#define IDC_DATA_GRID 1080
#define IDC_DATA_NEW 10083
#define IDC_DATA_ADD_ROWS 10084
#define IDC_DATA_ADD_COLUMNS 10085
#define IDC_DATA_DELETE_ROW 10086
#define IDC_DATA_DELETE_COLUMN 10087
#define IDC_DATA_INSERT_ROWS 10088
#define IDC_DATA_INSERT_COLUMNS 10089
#define IDC_DATA_COLORS 1099
#define IDC_DATA_CELL_EDIT 2345

// The count dialog.
#define IDC_COUNT_EDIT 1056
#define IDC_COUNT_SPIN 1096
#define IDC_COUNT_LABEL 1097
#define IDC_COUNT_ACTION 1098

// The new-table dialog.
#define IDC_NEW_TABLE_ROWS_SPIN 1090
#define IDC_NEW_TABLE_ROWS 1093
#define IDC_NEW_TABLE_COLUMNS 1094
#define IDC_NEW_TABLE_COLUMNS_SPIN 1095
