// Comparison and printing of rectangles for test expectations. Global, so that lookup finds
// them for the global RECT type.
#pragma once

#include <win32/WinTypes.h>

#include <ostream>

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& rc)
{
    return out << '(' << rc.left << ',' << rc.top << ',' << rc.right << ',' << rc.bottom << ')';
}
