// Whole-file replacement: the new contents go to a temporary beside the target, are synced and
// take the target's name in one rename, and the folder is synced; readers, a failure and a
// crash see the old file or the new one, never a part of either.
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kernel {

// The steps of a replacement in their order; a failure names the step it stopped at.
enum class ReplaceStep {
    None,
    Link, // a link on the way is another user's, in a shared folder: nothing was made (Errno() EACCES)
    Kind, // the target is no regular file: nothing was made (Errno() EISDIR for a folder, EPERM
          // for any other kind, which the rename would turn into a regular file)
    Target, // the target may not be replaced as it is: nothing was made (Errno() says why: EPERM
            // for a file marked immutable or append-only, EACCES for a file the user may not
            // write, ELOOP for a loop of links, or the system's error for the path)
    Folder, // the target's folder is marked immutable or append-only, which lets no temporary be
            // renamed or removed there: nothing was made (Errno() EPERM)
    Create, // making the temporary (Fault::FileOpen)
    Write, // writing the new contents (Fault::FileWrite)
    Sync, // syncing them to disk (Fault::FileSync)
    Rename, // giving them the target's name (Fault::FileRename)
    SyncFolder, // syncing the folder after the rename: the new file is in place already
};

enum class ExistingTarget {
    Replace, // a file at the target is replaced
    Keep, // the target must not exist: the rename fails with EEXIST and nothing is replaced
};

enum class Durability {
    Synced, // on disk before the rename, so a power cut also leaves the old file or the new one
    Unsynced, // all or nothing for a failure or a killed process, not for a power cut
};

// Why an existing file of this mode is not replaced: "is a folder", or "is not a regular file"
// for a pipe, socket, device or link, which the rename would turn into a regular file in its
// place; empty for a regular file. Every replacement of a whole file asks it.
PLATFORM_API std::string_view WhyNotReplaceableKind(mode_t mode);

// Where a replacement puts its file, and whether it may.
struct ReplaceTarget {
    std::string path; // absolute, with every link followed; the refused link when one is refused
    ReplaceStep refused = ReplaceStep::None; // Link, Kind or Target when the replacement may not be made
    int error = 0; // the system's error for the refusal (ReplaceStep's list)
};

// Follows the links of `path` (a POSIX path) and decides whether this user may replace, or make,
// the file they lead to. A link in a sticky folder that anyone may write to (as /tmp) is followed
// only when it is this user's or the folder owner's, as the system's protection of shared
// folders has it, whatever the machine's setting: another user's link there must not turn a
// write into one of this user's files. An existing file is replaced only when it is a regular
// file this user may write, that has a write bit (read-only binds the superuser too, as the
// platform's read-only attribute does) and that is marked neither immutable nor append-only; with
// ExistingTarget::Keep it is not replaced anyway and only its kind is asked. Its folder may be
// marked neither, whichever the target. Every whole-file replacement asks this first.
PLATFORM_API ReplaceTarget FindReplaceTarget(
    std::string_view path, ExistingTarget existing = ExistingTarget::Replace);

// The file `path` (a POSIX path) leads to, its links followed as FindReplaceTarget follows them,
// for a reader: refused at Link (EACCES) for another user's link in a shared folder, which must
// not turn a read of it into one of this user's private files, or at Target for a loop of links
// (ELOOP) or a link that cannot be read. The file itself is not asked.
PLATFORM_API ReplaceTarget FindLinkedFile(std::string_view path);

struct ReplaceOptions {
    ExistingTarget existing = ExistingTarget::Replace;
    Durability durability = Durability::Synced;
    // Names the temporaries that have a name: ".OWNER-PID-XXXXXX" beside the target. Empty
    // takes the target's file name. A later replacement with the same owner in the same folder
    // removes those a killed process left.
    std::string_view owner {};
};

class PLATFORM_API FileReplace {
public:
    // Prepares the replacement of `target`, a POSIX path (components resolve theirs with
    // ResolvePath); links are followed as FindReplaceTarget says. A target that exists and is no
    // regular file (a folder, pipe, socket or device) or that the user may not write is refused,
    // then and again at the rename, and stays as it was. The temporary has no name where
    // the file system allows one without, so that a killed process leaves nothing behind. It
    // gets the mode of the file it replaces, or a new file's. When that fails, IsReady() is
    // false and the failure says why.
    explicit FileReplace(std::string target, ReplaceOptions options = {});
    FileReplace(const FileReplace&) = delete;
    FileReplace& operator=(const FileReplace&) = delete;
    // Removes the temporary unless it was committed.
    ~FileReplace();

    bool IsReady() const { return m_fd >= 0 && m_step == ReplaceStep::None; }
    // The file that is replaced: the target with its links followed.
    const std::string& Target() const { return m_target; }

    // Appends bytes to the new contents; false when that failed.
    bool Write(std::span<const uint8_t> bytes);
    bool Write(std::string_view text);
    // The open temporary, for writers that stream into it; it stays owned here.
    int Descriptor() const { return m_fd; }
    // A name the temporary can be opened by, for writers that open files by name (they may
    // even replace the file at that name with one of their own); names the temporary when it
    // had no name. Empty when naming failed, which is then the failure.
    const std::string& TemporaryPath();

    // Syncs the new contents and renames them over the target, then syncs the folder. True
    // once the new file is at the target; a failed folder sync after that leaves FailedStep()
    // at SyncFolder (the rename may not survive a power cut). False with the target as it was
    // and the temporary removed when any earlier step failed.
    bool Commit();

    ReplaceStep FailedStep() const { return m_step; }
    int Errno() const { return m_errno; } // the system's error for the failed step
    DWORD Win32Error() const; // the same as a last-error value
    // "cannot sync the new contents of /a/b: Input/output error"; empty without a failure.
    std::string Problem() const;

private:
    bool Fail(ReplaceStep step, int error);
    bool RefuseTarget();
    bool LinkUnnamed(const std::string& name);
    bool Rename();
    void SyncFolder();
    void Discard();

    std::string m_target;
    std::string m_folder;
    std::string m_owner;
    std::string m_temporary; // empty while the temporary has no name
    ReplaceOptions m_options;
    int m_fd = -1;
    ReplaceStep m_step = ReplaceStep::None;
    int m_errno = 0;
    bool m_committed = false;
};

// The system's error (errno) of the folder sync of the last replacement committed on this thread:
// 0 when it was synced, needed none or was not reached. Components that answer a replacement
// whose folder sync failed as done (its new file is in place) speak last-error values, whose
// words are the platform's; their callers ask this for the system's own.
PLATFORM_API int LastFolderSyncError();

// Replaces the file at `path` (spelled as components spell paths) by `bytes` in one step.
// False with the last error set, and the file as it was, when a step before the rename failed.
PLATFORM_API bool ReplaceFileContents(
    std::string_view path, std::span<const uint8_t> bytes, ReplaceOptions options = {});

} // namespace kernel
