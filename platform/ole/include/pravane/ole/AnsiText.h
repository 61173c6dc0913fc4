// OLE strings for code that speaks ANSI: the class library and the components pass ANSI text,
// automation passes BSTRs; the two meet here, through the ANSI code page.
#pragma once

#include <win32/OleTypes.h>

#include <string>
#include <string_view>

namespace ole {

// A new BSTR holding the text; null when memory runs out. The caller frees it.
PLATFORM_API BSTR BstrFromAnsi(std::string_view text);
// The BSTR's text (embedded NULs kept); empty for null.
PLATFORM_API std::string AnsiFromBstr(BSTR text);
// A class id from its braced text form given in ANSI.
PLATFORM_API bool ClsidFromAnsi(std::string_view text, CLSID& clsid);

} // namespace ole
