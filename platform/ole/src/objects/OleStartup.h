// Whether OLE is started on the calling thread.
#pragma once

namespace ole {

bool IsOleInitialized();

} // namespace ole
