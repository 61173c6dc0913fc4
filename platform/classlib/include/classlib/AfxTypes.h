// The class library's character and position types: ANSI text throughout, and the opaque
// iteration position of lists and maps.
#pragma once

#include <win32/WinTypes.h>

typedef char TCHAR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef unsigned char _TUCHAR;
#define _T(x) x
#define _TEXT(x) x

// Where a list or map walk stands; null when the walk is over.
struct AfxPositionTag;
typedef AfxPositionTag* POSITION;

#define BEFORE_START_POSITION ((POSITION)-1L)
