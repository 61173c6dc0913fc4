// The styled text line library's module, which joins the class library's resource chain when
// the library loads.
#include "LibraryModule.h"

namespace textline {

const classlib::ComponentModule g_module(classlib::ResourceChain::Join);

} // namespace textline
