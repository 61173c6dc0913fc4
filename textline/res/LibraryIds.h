// Resource ids of the text line's presets, colour-set and effects libraries and their name
// dialog.
#pragma once

// The presets are strings 1 to 29, in order.
#define IDS_TLINE_PRESET_FIRST 1
#define IDS_TLINE_NO_SET_NAME 55
#define IDS_TLINE_NO_EFFECT_NAME 56
#define IDS_TLINE_LIBRARY 57
#define IDS_TLINE_COLOR_FOLDER 58
#define IDS_TLINE_CANNOT_WRITE 59
#define IDS_TLINE_DELETE_SET 61
#define IDS_TLINE_OVERWRITE_SET 63
#define IDS_TLINE_EFFECT_FOLDER 64
#define IDS_TLINE_DELETE_EFFECT 65
#define IDS_TLINE_OVERWRITE_EFFECT 66
#define IDS_TLINE_BAD_NAME 67
#define IDS_TLINE_LONG_NAME 68

#define IDD_TLINE_NAME 130
#define IDC_TLINE_NAME 1037
