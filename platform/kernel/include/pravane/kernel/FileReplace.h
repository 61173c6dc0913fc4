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
    Target, // the target exists and is no regular file: nothing was made (Errno() EISDIR or EPERM)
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
    // ResolvePath); a link is followed to the file it names. A target that exists and is no
    // regular file (a folder, pipe, socket or device) is refused, then and again at the rename,
    // and stays as it was. The temporary has no name where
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
    bool RefuseIrregularTarget();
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

// Replaces the file at `path` (spelled as components spell paths) by `bytes` in one step.
// False with the last error set, and the file as it was, when a step before the rename failed.
PLATFORM_API bool ReplaceFileContents(
    std::string_view path, std::span<const uint8_t> bytes, ReplaceOptions options = {});

} // namespace kernel
