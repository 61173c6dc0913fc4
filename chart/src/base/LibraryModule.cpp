// The chart library's module, which joins the class library's resource chain when the library
// loads.
#include "LibraryModule.h"

#include <pravane/grid/Grid.h>

namespace jvchart {

const classlib::ComponentModule g_module(classlib::ResourceChain::Join);

// The data page's grid control is found by its class id once the library is loaded.
[[maybe_unused]] const bool g_gridRegistered = outside::RegisterGridControl();

} // namespace jvchart
