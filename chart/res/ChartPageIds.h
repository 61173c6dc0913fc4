// Resource ids of the chart library's axes and pie pages and of the series and colours dialogs;
// the pages' templates, the pie page's pictures and the Help button's id are in ChartDialogIds.h.
#pragma once

#include "ChartDialogIds.h"

// Templates of the dialogs.
#define IDD_CHART_COLORS 10144
#define IDD_CHART_SERIES 10145

// Axes page: one id per axis (X, Y1, Y2) and row.
#define IDC_AXES_LABEL_X 1046
#define IDC_AXES_LABEL_Y1 1047
#define IDC_AXES_LABEL_Y2 1048
#define IDC_AXES_GRID_X 1050
#define IDC_AXES_GRID_Y1 1051
#define IDC_AXES_GRID_Y2 1052
#define IDC_AXES_MINOR_X 1056
#define IDC_AXES_MINOR_Y1 1058
#define IDC_AXES_MINOR_Y2 1060
#define IDC_AXES_MINOR_SPIN_Y2 1063
#define IDC_AXES_MINOR_SPIN_X 1064
#define IDC_AXES_MINOR_SPIN_Y1 1065
#define IDC_AXES_TICKS_X 1066
#define IDC_AXES_TICKS_Y1 1067
#define IDC_AXES_TICKS_Y2 1068
#define IDC_AXES_STEP_X 1069
#define IDC_AXES_STEP_Y1 1070
#define IDC_AXES_STEP_Y2 1071
#define IDC_AXES_MAX_X 1107
#define IDC_AXES_MAX_Y1 1108
#define IDC_AXES_MAX_Y2 1109
#define IDC_AXES_MIN_X 1110
#define IDC_AXES_MIN_Y1 1111
#define IDC_AXES_MIN_Y2 1112
#define IDC_AXES_SERIES 1117

// Series dialog.
#define IDC_SERIES_LIST 1114
#define IDC_SERIES_FAT 1115
#define IDC_SERIES_TALL 1116
#define IDC_SERIES_LINE 1118
#define IDC_SERIES_CURVE 1119
#define IDC_SERIES_SIGN_FIRST 1120 // None .. Arrow: 1120 .. 1127
#define IDC_SERIES_SIGN_LAST 1127
#define IDC_SERIES_FIT_Y1 1128
#define IDC_SERIES_FIT_Y2 1129
#define IDC_SERIES_WIDTH_FIRST 1130 // None .. Thick: 1130 .. 1133
#define IDC_SERIES_WIDTH_LAST 1133

// Colours dialog.
#define IDC_COLORS_LIST 1101
#define IDC_COLORS_CHANGE 1102
#define IDC_COLORS_TRANSPARENT 1137

// Pie page.
#define IDC_PIE_APPLY 1136
#define IDC_PIE_PREVIEW_FRAME 1145
#define IDC_PIE_ROTATE_LEFT 1146
#define IDC_PIE_ROTATE_RIGHT 1147
#define IDC_PIE_SMALLER 1148
#define IDC_PIE_LARGER 1149
#define IDC_PIE_TREE 1150
#define IDC_PIE_VALUE 1151
#define IDC_PIE_PERCENT 1152
#define IDC_PIE_PLANE 1153
#define IDC_PIE_STEP 1154
#define IDC_PIE_BLOCK_UP 1155
#define IDC_PIE_BLOCK_DOWN 1156
#define IDC_PIE_CUT_MORE 1157
#define IDC_PIE_CUT_LESS 1158
#define IDC_PIE_TILT_H 1160
#define IDC_PIE_TILT_V 1163
#define IDC_PIE_FLAT 1164
#define IDC_PIE_THICKNESS 1165
#define IDC_PIE_PREVIEW 1166
#define IDC_PIE_COLOR 1174
