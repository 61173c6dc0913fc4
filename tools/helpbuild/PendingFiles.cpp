// Writing aside, one sync, and the renames.
#include "PendingFiles.h"

#include "HelpFolder.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace helpbuild {

namespace {

// The system's text for the last error, without its line end and full stop.
std::string LastErrorText()
{
    const DWORD error = GetLastError();
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error) : reason;
}

bool SyncFileSystem(const std::string& folder, std::string& reason)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && syncfs(fd) == 0;
    if (!synced)
        reason = std::strerror(errno);
    if (fd >= 0)
        close(fd);
    return synced;
}

// A file that only gathers what an archive stores.
class StringFile : public CFile {
public:
    explicit StringFile(std::string& bytes)
        : m_bytes(bytes)
    {
    }
    void Write(const void* lpBuf, UINT nCount) override
    {
        m_bytes.append(static_cast<const char*>(lpBuf), nCount);
    }

private:
    std::string& m_bytes;
};

// The bytes the body writes.
bool Serialize(const help::ArchiveBody& writeBody, std::string& bytes, std::string& reason)
{
    StringFile file(bytes);
    try {
        CArchive ar(&file, CArchive::store);
        writeBody(ar);
        ar.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        reason = "more than the file's format can hold";
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
    }
    return false;
}

} // namespace

PendingFiles::~PendingFiles()
{
    for (const std::string& path : m_aside)
        help::DiscardHelpFileAside(path.c_str());
}

bool PendingFiles::Write(const std::string& path, const help::ArchiveBody& writeBody, std::string& reason)
{
    // A file that is there is left alone when it would not change: replacing a file costs the
    // file system far more than writing a new one, and a rebuild mostly makes the files it
    // made before.
    std::error_code missing;
    const uintmax_t oldSize = std::filesystem::file_size(path, missing);
    if (!missing) {
        std::string bytes;
        bytes.reserve(oldSize);
        if (!Serialize(writeBody, bytes, reason))
            return false;
        if (bytes.size() == oldSize && FileHolds(path, bytes))
            return true;
        return WriteAside(
            path, [&](CArchive& ar) { ar.Write(bytes.data(), static_cast<UINT>(bytes.size())); }, reason);
    }
    return WriteAside(path, writeBody, reason);
}

bool PendingFiles::WriteAside(
    const std::string& path, const help::ArchiveBody& writeBody, std::string& reason)
{
    if (!help::WriteHelpFileAside(path.c_str(), writeBody)) {
        reason = LastErrorText();
        return false;
    }
    m_aside.push_back(path);
    return true;
}

bool PendingFiles::PutInPlace(const std::string& folder, std::string& failedPath, std::string& reason)
{
    if (!SyncFileSystem(folder, reason)) {
        failedPath = folder;
        return false;
    }
    while (!m_aside.empty()) {
        if (!help::PutHelpFileInPlace(m_aside.back().c_str())) {
            failedPath = m_aside.back();
            reason = LastErrorText();
            return false;
        }
        m_aside.pop_back();
    }
    return true;
}

} // namespace helpbuild
