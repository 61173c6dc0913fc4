// Where the text line's library entries live: the path of an entry, kept inside its folder; and
// the system's words for what went wrong with one.
#pragma once

#include <zqtext32/TextLibraries.h>

#include <optional>
#include <string>
#include <string_view>

namespace textline {

// The file of the entry `name` in the library's folder, or nothing when the name fails
// CheckEntryName or the path would leave the folder.
std::optional<std::string> EntryPath(zqtext32::TextLibrary library, std::string_view name);

// The system's text for a last-error value, without its line end.
std::string SystemText(DWORD error);

} // namespace textline
