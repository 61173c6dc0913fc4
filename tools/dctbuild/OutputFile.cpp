// Temporary files beside the output, synced, and renamed over it.
#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dctbuild {

namespace {

std::string Folder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// False with a reason when something other than a regular file stands at path. The mode a new
// output should have is the old file's, else what the umask leaves of rw-rw-rw-.
bool CheckTarget(const std::string& path, mode_t& mode, std::string& error)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = std::strerror(errno);
            return false;
        }
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file; it is left as it is";
        return false;
    }
    mode = st.st_mode & 07777;
    return true;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

bool OutputFile::MayReplace(const std::string& path, std::string& error)
{
    mode_t mode = 0;
    return CheckTarget(path, mode, error);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_temporary(std::exchange(other.m_temporary, {}))
{
}

OutputFile::~OutputFile()
{
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
}

bool OutputFile::Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error)
{
    mode_t mode = 0;
    if (!CheckTarget(path, mode, error))
        return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    m_path = path;
    m_temporary = temporary;
    const bool written = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    const int writeError = errno;
    if (close(fd) != 0 || !written) {
        error = std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}

bool OutputFile::PutInPlace(std::string& error)
{
    mode_t mode = 0;
    // Checked again: the output's place may have been taken since the write.
    if (!CheckTarget(m_path, mode, error))
        return false;
    if (rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    m_temporary.clear();
    // The rename itself reaches the disk with its folder.
    const int folder = open(Folder(m_path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

} // namespace dctbuild
