// The chart library's own module, whose strings give the model's defaults and the engines'
// messages.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace jvchart {

extern const classlib::ComponentModule g_module;

} // namespace jvchart
