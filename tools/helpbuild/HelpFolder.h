// The pages of a help folder: finding them and reading one.
#pragma once

#include "Messages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace helpbuild {

// The paths relative to `folder` ('/' between folders) of every .htm and .html file in it and
// below it, sorted, so that the same pages always give the same files. Links to folders are
// not followed. A subfolder that cannot be read is skipped with a warning; false, with an
// error, when `folder` itself cannot be read.
bool FindPages(const std::filesystem::path& folder, std::vector<std::string>& pages, Messages& messages);

// The whole file; false with the reason ("Permission denied") when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& reason);

} // namespace helpbuild
