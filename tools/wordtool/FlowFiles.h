// The files the import, text and find commands take and write: stored documents and the files
// the engine imports (RTF, Write and plain text, told apart by how they start).
#pragma once

#include <wordhost/WordHost.h>

#include <memory>
#include <string>

namespace wordtool {

// A new flow holding what the engine imports from the file; null with the reason in `why`.
std::unique_ptr<wordhost::Flow> ImportFlow(const std::string& path, std::string* why);
// The flow a stored document holds, or else the one imported from the file; null with the
// reason in `why`.
std::unique_ptr<wordhost::Flow> OpenFlow(const std::string& path, std::string* why);
// Writes the flow to a stored document that replaces `path` whole once written; empty on
// success, else why it failed (nothing was replaced then).
std::string SaveFlow(const std::string& path, DWord& flow);

} // namespace wordtool
