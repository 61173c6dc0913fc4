// The help library's own module, whose strings, toolbar, bitmap, icon and templates the viewer and
// its dialogs load.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace help {

extern const classlib::ComponentModule g_module;

} // namespace help
