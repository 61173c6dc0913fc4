// The embedding library's module: its place in the class library's resource chain, its strings,
// and OLE started on the loading thread while it is loaded.
#pragma once

#include "EmbedIds.h"

#include <pravane/classlib/ComponentModule.h>

namespace jvembed {

extern const classlib::ComponentModule g_module;

// Whether the OLE libraries' version (major in the high word) is one the library works with:
// 23.639 or later.
bool OleVersionAccepted(DWORD version);
// Starts OLE on the calling thread and puts the embeddable classes on the allow-list; false,
// with nothing left started, when the version is refused or OLE does not start. OLE already
// started on the thread (S_FALSE) is a success.
bool Attach();
// Balances a successful Attach.
void Detach();
// Whether the library is attached: documents are made only then.
bool IsAttached();

} // namespace jvembed
