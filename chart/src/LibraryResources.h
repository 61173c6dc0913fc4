// The chart library's own module: it joins the class library's resource chain when it loads and
// gives its strings.
#pragma once

#include <pravane/classlib/ResourceScope.h>

namespace jvchart {

HINSTANCE LibraryInstance();
CString LoadLibraryString(UINT id);

} // namespace jvchart
