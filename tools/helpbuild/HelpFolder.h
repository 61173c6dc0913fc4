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

// A folder held open, so that its files are opened by their paths relative to it rather than
// by the whole path each time.
class OpenFolder {
public:
    explicit OpenFolder(const std::filesystem::path& folder);
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();

    // -1 when the folder did not open: no file in it opens then.
    int Descriptor() const { return m_fd; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    const std::filesystem::path m_path;
    const int m_fd;
};

// The whole file at `path` in `folder`; false with the reason ("Permission denied") when it
// cannot be read. Another user's link in a shared folder is not read through, as the tools read
// no input through one.
bool ReadWholeFile(
    const OpenFolder& folder, const std::string& path, std::string& bytes, std::string& reason);

} // namespace helpbuild
