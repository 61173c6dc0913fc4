// The one check for names that the components turn into file names in a folder of theirs
// (library items, database descriptors), so that no name reaches outside that folder.
#pragma once

#include <jv32/Export.h>

#include <string_view>

// True when `name` can be a file's name inside a folder: not empty, not "." or "..", and
// without control characters or any of \ / : * ? " < > |.
JV32_API bool IsSafeFileName(std::string_view name);
