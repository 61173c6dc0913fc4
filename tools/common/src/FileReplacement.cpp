// Replacing an output file through a synced temporary and one rename.
#include <tools/FileReplacement.h>

#include <tools/FileReasons.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tools {

namespace {

// The folder part of a path as given ("." for a bare name) and the name after it.
std::pair<std::string, std::string> SplitFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return { ".", path };
    return { slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1) };
}

// Why the destination may not be replaced, or an empty text when it may. A link is refused
// too: the rename would put a file in its place rather than write where it points.
std::string WhyNotReplaceable(const std::string& destination)
{
    struct stat st;
    if (lstat(destination.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : Reason(errno);
    if (S_ISDIR(st.st_mode))
        return Reason(EISDIR);
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    // The rename needs only the folder's permission; a file the user may not write stays.
    if (access(destination.c_str(), W_OK) != 0)
        return Reason(errno);
    return {};
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileReplacement::FileReplacement(std::string destination, std::string_view toolName)
    : m_destination(std::move(destination))
{
    auto [folder, name] = SplitFolder(m_destination);
    if (name.empty() || name == "." || name == "..") {
        Fail(Reason(EISDIR));
        return;
    }
    // The temporary is named through its real folder, so that every layer that opens it by name
    // finds the same file, whatever links or ".." the given path holds.
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) {
        Fail(errno == ENOENT ? "no such folder" : Reason(errno));
        return;
    }
    m_folder = real;
    std::free(real);
    if (std::string why = WhyNotReplaceable(m_destination); !why.empty()) {
        Fail(why);
        return;
    }
    struct stat st;
    const mode_t mode = lstat(m_destination.c_str(), &st) == 0 ? st.st_mode & 07777 : NewFileMode();
    std::string pattern = (m_folder == "/" ? "" : m_folder) + "/." + std::string(toolName) + "-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(Reason(errno));
        return;
    }
    m_temporary = pattern;
    const bool moded = fchmod(fd, mode) == 0;
    const int error = errno;
    close(fd);
    if (!moded) {
        Fail(Reason(error));
        return;
    }
    m_ready = true;
}

FileReplacement::~FileReplacement()
{
    if (!m_temporary.empty() && !m_committed)
        unlink(m_temporary.c_str());
}

bool FileReplacement::Fail(std::string problem)
{
    m_problem = std::move(problem);
    return false;
}

bool FileReplacement::Write(std::span<const uint8_t> bytes)
{
    if (!m_ready)
        return false;
    const int fd = open(m_temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return Fail(Reason(errno));
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            close(fd);
            return Fail(Reason(error));
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    if (close(fd) != 0)
        return Fail(Reason(errno));
    return true;
}

bool FileReplacement::Commit()
{
    if (!m_ready)
        return false;
    const int fd = open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fail("cannot sync the new contents: " + Reason(errno));
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    if (!synced)
        return Fail("cannot sync the new contents: " + Reason(error));
    // Checked again: the destination may have changed while the contents were written.
    if (std::string why = WhyNotReplaceable(m_destination); !why.empty())
        return Fail(why);
    if (rename(m_temporary.c_str(), m_destination.c_str()) != 0)
        return Fail(Reason(errno));
    m_committed = true;
    const int folder = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool folderSynced = folder >= 0 && fsync(folder) == 0;
    const int folderError = errno;
    if (folder >= 0)
        close(folder);
    if (!folderSynced)
        return Fail("written, but its folder could not be synced: " + Reason(folderError));
    return true;
}

} // namespace tools
