// Replacing an output file through the kernel's whole-file replacement, with the checks and
// the words of the tools.
#include <tools/FileReplacement.h>

#include <tools/FileReasons.h>

#include <pravane/kernel/FileReplace.h>

#include <cerrno>
#include <cstdlib>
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

} // namespace

std::string WhyNotReplaceable(const std::string& destination)
{
    // A link is followed, as the kernel's replacement follows it: the file it names is replaced
    // and the link stays, as editors do. A link to nothing yet makes that file.
    struct stat st;
    if (stat(destination.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : Reason(errno);
    if (const std::string_view why = kernel::WhyNotReplaceableKind(st.st_mode); !why.empty())
        return std::string(why);
    // The rename needs only the folder's permission; a file the user may not write stays.
    if (access(destination.c_str(), W_OK) != 0)
        return Reason(errno);
    return {};
}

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
    const std::string realFolder = real;
    std::free(real);
    if (std::string why = WhyNotReplaceable(m_destination); !why.empty()) {
        Fail(why);
        return;
    }
    // Named after the tool, so that a later run of it removes what a killed one left.
    m_replace.emplace(
        (realFolder == "/" ? "" : realFolder) + "/" + name, kernel::ReplaceOptions { .owner = toolName });
    if (!m_replace->IsReady())
        Fail(Reason(m_replace->Errno()));
}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::IsReady() const
{
    return m_replace && m_replace->IsReady();
}

const std::string& FileReplacement::TemporaryPath()
{
    static const std::string none;
    if (!IsReady())
        return none;
    const std::string& path = m_replace->TemporaryPath();
    if (path.empty())
        Fail(Reason(m_replace->Errno()));
    return path;
}

bool FileReplacement::Fail(std::string problem)
{
    m_problem = std::move(problem);
    return false;
}

bool FileReplacement::Write(std::span<const uint8_t> bytes)
{
    if (!IsReady())
        return false;
    // The bytes are the whole contents, whatever a writer put in the temporary before.
    const int fd = m_replace->Descriptor();
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0)
        return Fail(Reason(errno));
    if (!m_replace->Write(bytes))
        return Fail(Reason(m_replace->Errno()));
    return true;
}

bool FileReplacement::Commit()
{
    if (!IsReady())
        return false;
    // Checked again: the destination may have changed while the contents were written.
    if (std::string why = WhyNotReplaceable(m_destination); !why.empty())
        return Fail(why);
    const bool committed = m_replace->Commit();
    const std::string reason = Reason(m_replace->Errno());
    switch (m_replace->FailedStep()) {
    case kernel::ReplaceStep::None:
        return true;
    case kernel::ReplaceStep::Sync:
        return Fail("cannot sync the new contents: " + reason);
    case kernel::ReplaceStep::SyncFolder:
        return Fail("written, but its folder could not be synced: " + reason);
    default:
        return committed || Fail(reason);
    }
}

} // namespace tools
