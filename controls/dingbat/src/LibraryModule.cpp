// The dingbat library's module, which joins the class library's resource chain when the library
// loads, so that its icons are found along the chain.
#include "LibraryModule.h"

namespace dingbat {

const classlib::ComponentModule g_module(classlib::ResourceChain::Join);

} // namespace dingbat
