// Whole-file replacement through a synced temporary and one rename.
#include <pravane/kernel/FileReplace.h>

#include "FileErrors.h"
#include "ReplaceProblem.h"
#include "ReplaceSteps.h"
#include "Temporaries.h"

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Paths.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

// Replaces a file's whole contents by writing a temporary in the target's folder and then giving
// it the target's name, so readers do not see a half-written file. The constructor settles the
// target and opens the temporary, Write appends to it, and Commit syncs it, puts it in place and
// syncs the folder. A failure before the file is in place goes through Fail, which records the
// step and errno and drops the temporary. A failed folder sync comes too late for that: Commit
// still answers true, and this per-thread value and the object's step keep the error.
thread_local int t_lastFolderSyncError = 0;

// The start of a problem sentence. The first four steps share one text because ReplaceProblem adds
// the particular reason after the name.
const char* StepText(ReplaceStep step)
{
    switch (step) {
    case ReplaceStep::Link:
    case ReplaceStep::Kind:
    case ReplaceStep::Target:
    case ReplaceStep::Folder:
        return "cannot replace ";
    case ReplaceStep::Create:
        return "cannot make a temporary file beside ";
    case ReplaceStep::Write:
        return "cannot write the new contents of ";
    case ReplaceStep::Sync:
        return "cannot sync the new contents of ";
    case ReplaceStep::Rename:
        return "cannot put the new contents in place at ";
    case ReplaceStep::SyncFolder:
        return "the new contents are in place, but the folder could not be synced: ";
    case ReplaceStep::None:
        break;
    }
    return "";
}

} // namespace

std::string_view WhyNotReplaceableKind(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    return S_ISDIR(mode) ? "is a folder" : "is not a regular file";
}

// A failure here is kept in the object, to be read through Problem or Win32Error.
FileReplace::FileReplace(std::string target, ReplaceOptions options)
    : m_target(std::move(target))
    , m_options(options)
{
    m_options.owner = {}; // a view the caller may not keep alive; m_owner holds the text
    ReplaceTarget found = FindReplaceTarget(m_target, options.existing);
    m_target = std::move(found.path);
    // Taken from the path that was found, not the one passed in: the temporary must lie in the
    // folder of the file it replaces, because rename() works only within one file system.
    m_folder = FolderOfPosixPath(m_target);
    // The owner text goes into the names of temporaries and is what stale ones are looked for by;
    // without one, the target's file name serves.
    m_owner = options.owner.empty() ? std::string(FileNameOf(m_target)) : std::string(options.owner);
    if (found.refused != ReplaceStep::None) {
        Fail(found.refused, found.error);
        return;
    }
    if (const int error = InjectedError(Fault::FileOpen)) {
        Fail(ReplaceStep::Create, error);
        return;
    }
    // An unnamed file vanishes with its last descriptor, so a process that dies before the commit
    // leaves nothing in the folder.
    m_fd = open(m_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd < 0 && UnnamedUnsupported(errno))
        m_fd = CreateTemporary(m_folder, m_owner, m_temporary);
    else if (m_fd >= 0 && access(DescriptorLink(m_fd).c_str(), F_OK) != 0) {
        // Without /proc the unnamed file could never be named: fall back to a named one.
        close(m_fd);
        m_fd = CreateTemporary(m_folder, m_owner, m_temporary);
    }
    if (m_fd < 0) {
        Fail(ReplaceStep::Create, errno);
        return;
    }
    // A replaced file keeps its mode; a new one takes the mode the umask gives.
    struct stat existing;
    if (stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
        && fchmod(m_fd, existing.st_mode & 07777) != 0)
        Fail(ReplaceStep::Create, errno);
}

FileReplace::~FileReplace()
{
    Discard();
}

// Harmless to call again, as Fail and then the destructor do: the descriptor is -1 and the name
// empty by then. Once committed, the name is no longer this object's to remove.
void FileReplace::Discard()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty() && !m_committed)
        unlink(m_temporary.c_str());
    m_temporary.clear();
}

// Stores the error before Discard, whose close() and unlink() may change errno. It answers false
// so that callers can return it directly.
bool FileReplace::Fail(ReplaceStep step, int error)
{
    m_step = step;
    m_errno = error;
    Discard();
    return false;
}

// False, failed, when the target exists and may not be replaced: a rename over a pipe or a
// device node would put a regular file where the user's special file was, and one over a file
// the user may not write would change what they were refused.
bool FileReplace::RefuseTarget()
{
    // Looked at again just before the rename, because the target may have changed while the
    // contents were being written.
    struct stat existing;
    if (stat(m_target.c_str(), &existing) != 0)
        return true;
    // With Keep only the kind is examined, as the rename itself then refuses a name that is taken.
    const Refusal refusal = m_options.existing == ExistingTarget::Keep
        ? RefusedKind(existing.st_mode)
        : RefusedTarget(AT_FDCWD, m_target.c_str(), existing);
    return refusal.step == ReplaceStep::None || Fail(refusal.step, refusal.error);
}

bool FileReplace::Write(std::span<const uint8_t> bytes)
{
    if (!IsReady())
        return false;
    // A failed write ends the whole replacement, so contents cut short cannot be committed later.
    if (const int error = WriteWhole(m_fd, bytes))
        return Fail(ReplaceStep::Write, error);
    return true;
}

bool FileReplace::Write(std::string_view text)
{
    return Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileReplace::LinkUnnamed(const std::string& name)
{
    // The descriptor's path is itself a link, which AT_SYMLINK_FOLLOW makes linkat() follow to the
    // open file. linkat() does not replace: a taken name fails with EEXIST.
    return linkat(AT_FDCWD, DescriptorLink(m_fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives an unnamed temporary its name on first use and answers the same name after that. The
// answer is empty once the replacement has failed.
const std::string& FileReplace::TemporaryPath()
{
    if (!IsReady() || !m_temporary.empty())
        return m_temporary;
    RemoveStaleTemporaries(m_folder, m_owner);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(m_folder, m_owner);
        if (LinkUnnamed(name)) {
            m_temporary = std::move(name);
            return m_temporary;
        }
        // Only a taken name is worth another try; any other error would come back for the next
        // name too.
        if (errno != EEXIST)
            break;
    }
    Fail(ReplaceStep::Create, errno);
    return m_temporary;
}

bool FileReplace::Commit()
{
    // Cleared before anything can fail, so an error from an earlier commit on this thread is not
    // taken for this one's.
    t_lastFolderSyncError = 0;
    if (!IsReady())
        return false;
    // The contents reach the disk before the name does; otherwise a crash after the rename could
    // leave the name on a file whose data was never written.
    if (m_options.durability == Durability::Synced) {
        // By name when it has one: a writer may have put a file of its own there.
        const int fd = m_temporary.empty() ? m_fd : open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
        const int error = fd >= 0 ? SyncContents(fd) : errno;
        if (fd >= 0 && fd != m_fd)
            close(fd);
        if (error != 0)
            return Fail(ReplaceStep::Sync, error);
    }
    if (m_temporary.empty() && m_options.existing == ExistingTarget::Keep) {
        // An unnamed file linked to the target takes it only when it is free, in one step.
        if (const int error = InjectedError(Fault::FileRename))
            return Fail(ReplaceStep::Rename, error);
        if (!LinkUnnamed(m_target))
            return Fail(ReplaceStep::Rename, errno);
        m_committed = true;
    } else {
        // rename() works on names, so an unnamed file gets one first. Both calls have recorded
        // their own failure when they answer false.
        if (TemporaryPath().empty())
            return false;
        if (!Rename())
            return false;
    }
    // The file now lives under the target's name; with the descriptor and the name cleared, the
    // destructor has nothing to discard.
    close(m_fd);
    m_fd = -1;
    m_temporary.clear();
    // The new name is an entry in the folder, and it is sure to survive a crash only once the
    // folder itself is synced.
    if (m_options.durability == Durability::Synced)
        SyncFolder();
    return true;
}

bool FileReplace::Rename()
{
    if (const int error = InjectedError(Fault::FileRename))
        return Fail(ReplaceStep::Rename, error);
    if (!RefuseTarget())
        return false;
    if (m_options.existing == ExistingTarget::Replace) {
        if (rename(m_temporary.c_str(), m_target.c_str()) != 0)
            return Fail(ReplaceStep::Rename, errno);
    } else if (renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) != 0) {
        // A file system without the no-replace rename: a link is refused on a taken name too.
        if (errno != EINVAL || link(m_temporary.c_str(), m_target.c_str()) != 0)
            return Fail(ReplaceStep::Rename, errno);
        // The link gave the file a second name, so the temporary one is removed here; Discard
        // skips it after the commit.
        unlink(m_temporary.c_str());
    }
    m_committed = true;
    return true;
}

// Records a failure without calling Fail, since the new contents are already in place and there is
// nothing to take back.
void FileReplace::SyncFolder()
{
    if (const int error = InjectedError(Fault::FileSync)) {
        m_step = ReplaceStep::SyncFolder;
        m_errno = t_lastFolderSyncError = error;
        return;
    }
    const int folder = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0 && fsync(folder) == 0) {
        close(folder);
        return;
    }
    m_step = ReplaceStep::SyncFolder;
    // Read before the close() below can change errno.
    m_errno = t_lastFolderSyncError = errno;
    if (folder >= 0)
        close(folder);
}

// The folder sync error of this thread's last Commit, or 0. It outlives the FileReplace, so a
// caller of ReplaceFileContents can still ask after a true answer.
int LastFolderSyncError()
{
    return t_lastFolderSyncError;
}

DWORD FileReplace::Win32Error() const
{
    return m_step == ReplaceStep::None ? ERROR_SUCCESS : ErrorFromErrno(m_errno, m_target);
}

// Joins the step's text, the target and the reason: a Write step on /a/b with ENOSPC reads "cannot
// write the new contents of /a/b: No space left on device".
std::string ReplaceProblem(ReplaceStep step, const std::string& target, int error)
{
    if (step == ReplaceStep::None)
        return {};
    std::string text = StepText(step);
    // The folder text already ends in a colon and leaves the target out.
    if (step != ReplaceStep::SyncFolder)
        text += target + ": ";
    if (step == ReplaceStep::Link)
        return text + "the link is another user's, in a shared folder";
    if (step == ReplaceStep::Kind)
        return text + (error == EISDIR ? "it is a folder" : "it is not a regular file");
    if (step == ReplaceStep::Target && error == EPERM)
        return text + "the file may not be changed (" + std::strerror(error) + ")";
    if (step == ReplaceStep::Folder)
        return text + "its folder is marked immutable or append-only (" + std::strerror(error) + ")";
    return text + std::strerror(error);
}

std::string FileReplace::Problem() const
{
    return ReplaceProblem(m_step, m_target, m_errno);
}

// Sets the last error only on failure; a failed folder sync counts as success here.
bool ReplaceFileContents(std::string_view path, std::span<const uint8_t> bytes, ReplaceOptions options)
{
    FileReplace replace(ResolvePath(path), options);
    if (replace.Write(bytes) && replace.Commit())
        return true;
    SetLastError(replace.Win32Error());
    return false;
}

} // namespace kernel
