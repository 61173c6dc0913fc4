// The form library's own module, whose strings and templates its fields and dialogs load.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace jvcgi32 {

extern const classlib::ComponentModule g_module;

} // namespace jvcgi32
