// jvimage32's module. It stays out of the class library's resource chain: it names its module
// where it loads a resource, so a host's lookups never land in its tables.
#include "LibraryModule.h"

namespace jvimage32 {

const classlib::ComponentModule g_module(classlib::ResourceChain::StayOut);

} // namespace jvimage32
