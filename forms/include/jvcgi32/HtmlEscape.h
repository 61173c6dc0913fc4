// Text made safe inside an HTML page, in elements and quoted attributes alike: what the generated
// scripts print and what hosts write for a form's fields.
#pragma once

#include <jvcgi32/Export.h>

#include <string>
#include <string_view>

namespace jvcgi32 {

// `text` with &, <, >, " and ' written as character references.
JVCGI32_API std::string HtmlEscape(std::string_view text);

} // namespace jvcgi32
