// The media library's own module, whose strings its windows load.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace zqlib {

extern const classlib::ComponentModule g_module;

} // namespace zqlib
