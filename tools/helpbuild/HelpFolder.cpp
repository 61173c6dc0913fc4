// Walking a help folder for its pages, and reading a page's bytes.
#include "HelpFolder.h"

#include <tools/FileReasons.h>

#include <pravane/kernel/FileReplace.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace helpbuild {

namespace {

namespace fs = std::filesystem;

bool IsPage(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".htm" || extension == ".html";
}

std::string Relative(const fs::path& path, const fs::path& root)
{
    return path.lexically_relative(root).generic_string();
}

// Why an entry named as a page is no file to read: a link to nothing, a folder, a pipe or device.
std::string WhyNotAPage(const fs::directory_entry& entry)
{
    std::error_code error;
    if (entry.is_symlink(error) && !fs::exists(entry.path(), error))
        return "a link to nothing (its target does not exist)";
    const std::string why = tools::WhyUnreadable(entry.path().string());
    return why.empty() ? "is not a regular file" : why;
}

} // namespace

bool FindPages(const fs::path& folder, std::vector<std::string>& pages, Messages& messages)
{
    pages.clear();
    std::vector<fs::path> folders { folder };
    while (!folders.empty()) {
        const fs::path current = std::move(folders.back());
        folders.pop_back();
        std::error_code error;
        fs::directory_iterator entries(current, error);
        if (error) {
            if (current == folder) {
                // A file given for the folder is not a folder, not one on its path.
                messages.Error(folder.string(),
                    error.value() == ENOTDIR && fs::exists(folder) ? "is not a folder"
                                                                   : tools::Reason(error.value()));
                return false;
            }
            messages.Warning(Relative(current, folder),
                "cannot read the folder (" + tools::Reason(error.value()) + "); its pages are left out");
            continue;
        }
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::directory_entry& entry = *entries;
            std::error_code vanished; // an entry gone since the folder was read is no page
            // The entry's type comes with the listing; a link is not followed. What is named as a
            // page but cannot be read as one is named, unless it is gone.
            if (!entry.is_symlink(vanished) && entry.is_directory(vanished)) {
                if (IsPage(entry.path()))
                    messages.Warning(
                        Relative(entry.path(), folder), "is a folder, not a page; the pages in it are read");
                folders.push_back(entry.path());
            } else if (IsPage(entry.path()) && entry.is_regular_file(vanished)) {
                pages.push_back(Relative(entry.path(), folder));
            } else if (IsPage(entry.path())
                && (!vanished || fs::is_symlink(fs::symlink_status(entry.path(), vanished)))) {
                // A link to nothing has no type of its own to read, but it is there.
                messages.Warning(Relative(entry.path(), folder), WhyNotAPage(entry) + "; it is left out");
            }
        }
        if (error)
            messages.Warning(Relative(current, folder),
                "reading the folder failed (" + tools::Reason(error.value()) + "); pages may be left out");
    }
    std::sort(pages.begin(), pages.end());
    return true;
}

OpenFolder::OpenFolder(const fs::path& folder)
    : m_path(folder)
    , m_fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

OpenFolder::~OpenFolder()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool ReadWholeFile(const OpenFolder& folder, const std::string& path, std::string& bytes, std::string& reason)
{
    bytes.clear();
    if (kernel::FindLinkedFile((folder.Path() / path).string()).refused == kernel::ReplaceStep::Link) {
        reason = tools::kAnotherUsersLink;
        return false;
    }
    const int fd = openat(folder.Descriptor(), path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = tools::Reason(errno);
        return false;
    }
    // Read straight into the string, sized from the file up front: going through a buffer
    // and growing the string as it fills copies every byte two or three times. A file that
    // grows while it is read is followed through a small buffer.
    struct stat status { };
    if (fstat(fd, &status) == 0 && status.st_size > 0)
        bytes.resize(static_cast<size_t>(status.st_size));
    size_t filled = 0;
    char more[4096];
    for (;;) {
        const bool full = filled == bytes.size();
        const ssize_t got
            = full ? read(fd, more, sizeof more) : read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = tools::Reason(errno);
            close(fd);
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        if (full)
            bytes.append(more, static_cast<size_t>(got));
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    close(fd);
    return true;
}

} // namespace helpbuild
