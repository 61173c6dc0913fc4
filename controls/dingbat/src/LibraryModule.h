// The dingbat library's own module, whose strings give the icons' names.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace dingbat {

extern const classlib::ComponentModule g_module;

} // namespace dingbat
