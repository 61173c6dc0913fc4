// jvimage32's own module, whose strings (the error texts) and dialogs (source selection) it loads.
#pragma once

#include <pravane/classlib/ComponentModule.h>

namespace jvimage32 {

extern const classlib::ComponentModule g_module;

} // namespace jvimage32
