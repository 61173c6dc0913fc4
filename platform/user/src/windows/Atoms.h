// The string atom table shared by registered window messages and clipboard formats: one
// value per name, names compared without regard to case, values from 0xC000 up.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>
#include <string_view>

namespace user {

// 0 when the name is empty or the table is full.
UINT AddStringAtom(std::string_view name);
std::optional<std::string> StringAtomName(UINT atom);
std::string UpperAscii(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);

} // namespace user
