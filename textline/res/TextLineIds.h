// Resource ids of the styled text line library.
#pragma once

#define IDS_TLINE_DEFAULT_FACE 33
#define IDS_TLINE_DEFAULT_COLORS 34
