// An output file written through the class library's file and replaced in one step, for tools
// whose writers take a CFile: a failed write, a full disk or a thrown file exception leaves the
// old file, removes the temporary and becomes a message naming the user's file and the reason.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class CFile;

namespace tools {

// Writes `path` through `write`, which fills a CFile opened on the replacement's temporary and
// answers false (or throws the class library's exception) when it could not. Empty when the new
// file is in place; else "cannot write PATH: reason; nothing was replaced", or the replacement's
// own problem ("PATH: is not a regular file").
std::string ReplaceThroughClassFile(
    const std::string& path, std::string_view toolName, const std::function<bool(CFile&)>& write);

} // namespace tools
