// Case-insensitive lookup of a name in a folder, answered from a kept listing of the folder
// while the folder does not change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kernel {

// The entry of `folder` (a POSIX path) equal to `name` without regard to ASCII case; the first
// in byte order when several differ only in case, so the answer does not depend on the
// folder's storage order. None when nothing matches or the folder cannot be read.
//
// The listings of recently asked folders are kept and brought up to date from the file
// system's change notifications, which report every change to a folder (by this process or
// any other) before the call that made it returns; so a run of files created in one folder
// costs one listing, not one per file. Where notifications are not available, each call lists
// the folder.
std::optional<std::string> FindEntryNoCase(const std::string& folder, std::string_view name);

} // namespace kernel
