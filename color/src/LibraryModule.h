// The colour library's own module, whose strings, menu and templates its windows and dialogs load.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace zqcolor {

extern const classlib::ComponentModule g_module;

} // namespace zqcolor
