// The media library's own module, whose strings, templates, menus and icons its windows load.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace zqlib {

extern const classlib::ComponentModule g_module;

} // namespace zqlib
