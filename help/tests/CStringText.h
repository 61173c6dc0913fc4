// A class-library string's characters as a standard string, for comparisons in tests.
#pragma once

#include <classlib/String.h>

#include <string>

namespace helptest {

inline std::string Str(const CString& s)
{
    return std::string(s, s.GetLength());
}

} // namespace helptest
