// Resource ids of the chart properties dialog: its templates and pages, their controls, the
// button pictures and the strings they show.
#pragma once

// Templates: the dialog and its pages.
#define IDD_CHART_TYPE_PAGE 130
#define IDD_CHART_BAR_STYLE_PAGE 131
#define IDD_CHART_AXES_PAGE 132
#define IDD_CHART_PIE_PAGE 133
#define IDD_CHART_PROPERTIES 135
#define IDD_CHART_DATA_PAGE 136
#define IDD_CHART_HILO_STYLE_PAGE 154

// Pictures: the Horizontal and Symmetric buttons, the pie page's buttons and its tree's image.
#define IDB_CHART_HORIZONTAL 146
#define IDB_CHART_SYMMETRIC 147
#define IDB_PIE_ROTATE_RIGHT 148
#define IDB_PIE_ROTATE_LEFT 149
#define IDB_PIE_LARGER 150
#define IDB_PIE_SMALLER 151
#define IDB_PIE_CUT_MORE 152
#define IDB_PIE_CUT_LESS 153
#define IDB_PIE_TREE 1378

// Strings.
#define IDS_CHART_DEFAULT_LIBRARY 17
#define IDS_CHART_SAMPLE_SERIES_1 26
#define IDS_CHART_SAMPLE_SERIES_2 27
#define IDS_CHART_SAMPLE_CATEGORY_1 28
#define IDS_CHART_SAMPLE_CATEGORY_2 29
#define IDS_CHART_SAMPLE_CATEGORY_3 30
#define IDS_CHART_SAMPLE_CATEGORY_4 31
#define IDS_CHART_TAB_TYPE 32
#define IDS_CHART_TAB_STYLE 33
#define IDS_CHART_TAB_DATA 34

// The dialog's own controls.
#define IDC_CHART_HELP 9
#define IDC_CHART_TAB 1073
#define IDC_CHART_SHIFT_Y 1077
#define IDC_CHART_SHIFT_X 1078
#define IDC_CHART_BAR_WIDTH 1103
#define IDC_CHART_PREVIEW_AREA 1105
#define IDC_CHART_PREVIEW 1106
#define IDC_CHART_HORIZONTAL_LABEL 1170
#define IDC_CHART_SYMMETRIC_LABEL 1171
#define IDC_CHART_HORIZONTAL 1172
#define IDC_CHART_SYMMETRIC 1173

// The type page's radios run in one group from the first to the last.
#define IDC_CHART_TYPE_FIRST 10001
#define IDC_CHART_TYPE_LAST 10028

// The bar style page: four radios per column, value = id - first.
#define IDC_BAR_LABEL_X_FIRST 1026
#define IDC_BAR_LABEL_Y_FIRST 1030
#define IDC_BAR_GRID_X_FIRST 1034
#define IDC_BAR_GRID_Y_FIRST 1038

// The high-low style page: the same per column, and the two view checks.
#define IDC_HILO_LABEL_X_FIRST 1175
#define IDC_HILO_LABEL_Y_FIRST 1179
#define IDC_HILO_LABEL_Z_FIRST 1042
#define IDC_HILO_GRID_X_FIRST 1183
#define IDC_HILO_GRID_Y_FIRST 1187
#define IDC_HILO_GRID_Z_FIRST 1046
#define IDC_HILO_FULL_ROTATION 1191
#define IDC_HILO_SHOW_DEPTH 1192
