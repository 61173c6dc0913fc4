// The styled text line library's own module, whose strings give the line's defaults, the presets
// and the library names, and whose templates its dialogs load.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace textline {

extern const classlib::ComponentModule g_module;

} // namespace textline
