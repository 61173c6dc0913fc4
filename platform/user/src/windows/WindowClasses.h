// The class table: classes found by name or atom, a module's own before global ones.
#pragma once

#include "windows/WindowObject.h"

namespace user {

// lpClassName may be an atom (high bits zero) or a name.
std::shared_ptr<WindowClass> FindClass(LPCSTR lpClassName, HINSTANCE instance);

} // namespace user
