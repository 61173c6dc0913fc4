// Many whole-file replacements in one open folder, by names relative to it.
#include <pravane/kernel/FolderReplace.h>

#include "FileErrors.h"
#include "ReplaceProblem.h"
#include "ReplaceSteps.h"
#include "Temporaries.h"

#include <pravane/kernel/Faults.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kernel {

namespace {

// Syncs waiting at once: enough for the file system to commit many together.
constexpr size_t kSyncThreads = 8;

// From this many new files on one file system, one sync of the file system costs far less
// than a sync of each (2,000 new files: 0.2-0.4 s wall and 0.1-0.2 s CPU against 1.1-1.3 s and
// 0.6-0.7 s), and it puts every file's contents on disk before its rename just the same. Below
// it, waiting for what other programs wrote there too is not worth it.
constexpr size_t kFilesForFileSystemSync = 64;

// Syncs the descriptors from several threads at once; answers each one's error, or 0.
std::vector<int> SyncEach(const std::vector<int>& descriptors)
{
    std::vector<int> errors(descriptors.size());
    std::atomic<size_t> next { 0 };
    std::vector<std::jthread> workers;
    for (size_t i = 0; i < std::min(kSyncThreads, descriptors.size()); ++i) {
        workers.emplace_back([&] {
            for (size_t at = next++; at < descriptors.size(); at = next++)
                errors[at] = fsync(descriptors[at]) == 0 ? 0 : errno;
        });
    }
    workers.clear(); // joins them
    return errors;
}

} // namespace

ReplaceFolder::ReplaceFolder(std::string folder, std::string_view owner)
    : m_path(std::move(folder))
    , m_owner(owner)
    , m_fd(open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    , m_errno(m_fd < 0 ? errno : 0)
{
    struct stat status;
    if (m_fd >= 0 && fstat(m_fd, &status) == 0)
        m_device = status.st_dev;
    // An unnamed temporary is named through /proc; without it a named one serves.
    if (m_fd >= 0 && access(DescriptorLink(m_fd).c_str(), F_OK) != 0)
        m_unnamedTemporaries = false;
}

ReplaceFolder::~ReplaceFolder()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool ReplaceFolder::Sync()
{
    if (m_fd < 0)
        return false;
    if (const int error = SyncContents(m_fd)) {
        m_errno = error;
        return false;
    }
    return true;
}

FolderFileReplace::FolderFileReplace(ReplaceFolder& folder, std::string name)
    : m_folder(folder)
    , m_name(std::move(name))
{
    if (!folder.IsOpen()) {
        Fail(ReplaceStep::Create, folder.Errno());
        return;
    }
    struct stat existing;
    const bool exists = fstatat(folder.m_fd, m_name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        m_throughLink = std::make_unique<FileReplace>(Target(), ReplaceOptions { .owner = folder.m_owner });
        return;
    }
    Refusal refusal = exists ? RefusedTarget(folder.m_fd, m_name.c_str(), existing) : Refusal {};
    if (refusal.step == ReplaceStep::None)
        refusal = RefusedFolder(folder.m_fd, "");
    if (refusal.step != ReplaceStep::None) {
        Fail(refusal.step, refusal.error);
        return;
    }
    if (const int error = InjectedError(Fault::FileOpen)) {
        Fail(ReplaceStep::Create, error);
        return;
    }
    if (folder.m_unnamedTemporaries) {
        m_fd = openat(folder.m_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (m_fd < 0 && UnnamedUnsupported(errno))
            folder.m_unnamedTemporaries = false;
    }
    if (!folder.m_unnamedTemporaries)
        m_fd = CreateTemporary(folder.m_path, folder.m_owner, m_temporary);
    if (m_fd < 0) {
        Fail(ReplaceStep::Create, errno);
        return;
    }
    m_nameWasFree = !exists;
    // A replaced file keeps its mode; a new one takes the mode the umask gives.
    if (exists && S_ISREG(existing.st_mode) && fchmod(m_fd, existing.st_mode & 07777) != 0)
        Fail(ReplaceStep::Create, errno);
}

FolderFileReplace::~FolderFileReplace()
{
    Discard();
}

void FolderFileReplace::Discard()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty() && !m_committed)
        unlinkat(m_folder.m_fd, m_temporary.c_str(), 0);
    m_temporary.clear();
}

bool FolderFileReplace::Fail(ReplaceStep step, int error)
{
    m_step = step;
    m_errno = error;
    Discard();
    return false;
}

bool FolderFileReplace::IsReady() const
{
    return m_throughLink ? m_throughLink->IsReady() : m_fd >= 0 && m_step == ReplaceStep::None;
}

std::string FolderFileReplace::Target() const
{
    return m_throughLink ? m_throughLink->Target() : m_folder.m_path + "/" + m_name;
}

bool FolderFileReplace::Write(std::span<const uint8_t> bytes)
{
    if (m_throughLink)
        return m_throughLink->Write(bytes);
    if (!IsReady())
        return false;
    if (const int error = WriteWhole(m_fd, bytes))
        return Fail(ReplaceStep::Write, error);
    return true;
}

bool FolderFileReplace::Write(std::string_view text)
{
    return Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FolderFileReplace::NameTemporary()
{
    if (!m_temporary.empty())
        return true;
    RemoveStaleTemporaries(m_folder.m_path, m_folder.m_owner);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(".", m_folder.m_owner);
        if (linkat(AT_FDCWD, DescriptorLink(m_fd).c_str(), m_folder.m_fd, name.c_str(), AT_SYMLINK_FOLLOW)
            == 0) {
            m_temporary = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return Fail(ReplaceStep::Create, errno);
}

bool FolderFileReplace::Commit()
{
    if (m_throughLink)
        return m_throughLink->Commit();
    if (!IsReady())
        return false;
    if (!m_synced) {
        if (const int error = SyncContents(m_fd))
            return Fail(ReplaceStep::Sync, error);
    }
    bool linked = false;
    if (m_temporary.empty() && m_nameWasFree) {
        // A name that was free takes the unnamed file in one link, as a new build's files
        // mostly do. Should a file have been made there since, the link fails and the new
        // contents replace it as they would any file.
        if (const int error = InjectedError(Fault::FileRename))
            return Fail(ReplaceStep::Rename, error);
        linked
            = linkat(AT_FDCWD, DescriptorLink(m_fd).c_str(), m_folder.m_fd, m_name.c_str(), AT_SYMLINK_FOLLOW)
            == 0;
        if (!linked && errno != EEXIST)
            return Fail(ReplaceStep::Rename, errno);
    }
    if (!linked) {
        if (!NameTemporary())
            return false;
        if (const int error = InjectedError(Fault::FileRename))
            return Fail(ReplaceStep::Rename, error);
        // Asked again: a pipe or a device may have taken the name since.
        struct stat now;
        if (fstatat(m_folder.m_fd, m_name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0)
            if (const Refusal refusal = RefusedTarget(m_folder.m_fd, m_name.c_str(), now);
                refusal.step != ReplaceStep::None)
                return Fail(refusal.step, refusal.error);
        // A temporary made by CreateTemporary has the folder's path; renameat takes it as it is.
        if (renameat(m_folder.m_fd, m_temporary.c_str(), m_folder.m_fd, m_name.c_str()) != 0)
            return Fail(ReplaceStep::Rename, errno);
    }
    m_committed = true;
    close(m_fd);
    m_fd = -1;
    m_temporary.clear();
    return true;
}

void FolderFileReplace::SyncTogether(std::span<FolderFileReplace* const> replacements)
{
    // Faults are asked here, in order, as the commits would ask them; only the syncs run in
    // parallel.
    std::vector<FolderFileReplace*> toSync;
    for (FolderFileReplace* replace : replacements) {
        if (replace->m_throughLink || !replace->IsReady() || replace->m_synced)
            continue;
        if (const int error = InjectedError(Fault::FileSync))
            replace->Fail(ReplaceStep::Sync, error);
        else
            toSync.push_back(replace);
    }
    std::map<dev_t, std::vector<FolderFileReplace*>> byFileSystem;
    for (FolderFileReplace* replace : toSync)
        byFileSystem[replace->m_folder.m_device].push_back(replace);
    std::vector<FolderFileReplace*> oneByOne;
    std::vector<int> descriptors;
    for (const auto& [device, group] : byFileSystem) {
        if (group.size() < kFilesForFileSystemSync) {
            for (FolderFileReplace* replace : group) {
                oneByOne.push_back(replace);
                descriptors.push_back(replace->m_fd);
            }
            continue;
        }
        // Reports the write errors of the file system since the folder was opened, which
        // includes those of every new file in it.
        const int error = syncfs(group.front()->m_folder.m_fd) == 0 ? 0 : errno;
        for (FolderFileReplace* replace : group)
            replace->SyncedWith(error);
    }
    const std::vector<int> errors = SyncEach(descriptors);
    for (size_t at = 0; at < oneByOne.size(); ++at)
        oneByOne[at]->SyncedWith(errors[at]);
}

void FolderFileReplace::SyncedWith(int error)
{
    if (error != 0)
        Fail(ReplaceStep::Sync, error);
    else
        m_synced = true;
}

ReplaceStep FolderFileReplace::FailedStep() const
{
    return m_throughLink ? m_throughLink->FailedStep() : m_step;
}

int FolderFileReplace::Errno() const
{
    return m_throughLink ? m_throughLink->Errno() : m_errno;
}

DWORD FolderFileReplace::Win32Error() const
{
    if (m_throughLink)
        return m_throughLink->Win32Error();
    return m_step == ReplaceStep::None ? ERROR_SUCCESS : ErrorFromErrno(m_errno, Target());
}

std::string FolderFileReplace::Problem() const
{
    return m_throughLink ? m_throughLink->Problem() : ReplaceProblem(m_step, Target(), m_errno);
}

} // namespace kernel
