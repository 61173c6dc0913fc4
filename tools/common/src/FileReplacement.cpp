// Replacing an output file through the kernel's whole-file replacement, with the checks and
// the words of the tools.
#include <tools/FileReplacement.h>

#include <tools/FileReasons.h>

#include <pravane/kernel/FileReplace.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace tools {

namespace {

// The tools' words for a refused or failed replacement.
std::string RefusalReason(kernel::ReplaceStep step, int error)
{
    switch (step) {
    case kernel::ReplaceStep::None:
        return {};
    case kernel::ReplaceStep::Link:
        return std::string(kAnotherUsersLink);
    case kernel::ReplaceStep::Kind:
        return error == EISDIR ? "is a folder" : "is not a regular file";
    case kernel::ReplaceStep::Target:
        if (error == EPERM) // marked immutable or append-only
            return std::string("the file may not be changed (") + std::strerror(error) + ")";
        break;
    case kernel::ReplaceStep::Folder:
        return std::string("its folder is marked immutable or append-only (") + std::strerror(error) + ")";
    case kernel::ReplaceStep::Create:
        if (error == ENOENT)
            return "no such folder";
        break;
    default:
        break;
    }
    return Reason(error);
}

} // namespace

std::string WhyNotReplaceable(const std::string& destination)
{
    const kernel::ReplaceTarget target = kernel::FindReplaceTarget(destination);
    return RefusalReason(target.refused, target.error);
}

std::string FolderNotSynced(int error)
{
    return "written, but its folder could not be synced: " + Reason(error);
}

std::string LastFolderSyncProblem()
{
    const int error = kernel::LastFolderSyncError();
    return error ? FolderNotSynced(error) : std::string();
}

FileReplacement::FileReplacement(std::string destination, std::string_view toolName)
    : m_destination(std::move(destination))
{
    const std::string_view name = std::string_view(m_destination).substr(m_destination.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..") {
        Fail(Reason(EISDIR));
        return;
    }
    // Named after the tool, so that a later run of it removes what a killed one left. The
    // temporary is named through the real folder, so that every layer that opens it by name
    // finds the same file, whatever links or ".." the given path holds.
    m_replace.emplace(m_destination, kernel::ReplaceOptions { .owner = toolName });
    if (!m_replace->IsReady())
        Fail(RefusalReason(m_replace->FailedStep(), m_replace->Errno()));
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
        return Fail(FolderNotSynced(m_replace->Errno()));
    default:
        return committed || Fail(RefusalReason(m_replace->FailedStep(), m_replace->Errno()));
    }
}

} // namespace tools
