// The media library's module, which joins the class library's resource chain when the library
// loads.
#include "LibraryModule.h"

namespace zqlib {

const classlib::ComponentModule g_module(classlib::ResourceChain::Join);

} // namespace zqlib
