// Resources compiled into a module: the resource compiler emits a table of entries that
// registers itself when the module loads, and FindResource looks there.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>

namespace user {

struct ResourceEntry {
    const char* typeName; // null for a numbered type
    WORD typeId;
    const char* name; // null for a numbered resource; names are upper-case
    WORD nameId;
    const unsigned char* data;
    DWORD size;
};

// Registers the entries of the module whose image holds them (found from their address when
// first looked up). Returns true so that it can initialise a static.
PLATFORM_API bool RegisterModuleResources(const ResourceEntry* entries, size_t count);

} // namespace user
