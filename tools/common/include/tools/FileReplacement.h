// An output file replaced in one step: written under a temporary name in its folder, synced,
// then renamed over the destination and the folder synced, so that a full disk, a failure or a
// crash leaves the old file or the new one, never a part of either.
#pragma once

#include <pravane/kernel/FileReplace.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tools {

// Why `destination` may not be replaced, or an empty text when it may, by the kernel's rule
// (kernel::FindReplaceTarget): it must be missing or a regular file the user may write and that
// has a write bit ("permission denied"), marked neither immutable nor append-only ("the file may
// not be changed (Operation not permitted)"), in a folder marked neither ("its folder is marked
// immutable or append-only (Operation not permitted)"). A link is followed: the file it names is
// replaced (or made) and the link stays, except another user's link in a shared folder such as
// /tmp ("the link is another user's, in a shared folder").
std::string WhyNotReplaceable(const std::string& destination);

// What every writer says when the new file is in place but its folder's sync failed with the
// system's `error`: "written, but its folder could not be synced: REASON".
std::string FolderNotSynced(int error);
// FolderNotSynced for the folder sync of the last replacement committed on this thread, which
// a component may have answered as done (kernel::LastFolderSyncError); empty when it did not
// fail.
std::string LastFolderSyncProblem();

class FileReplacement {
public:
    // Checks that the destination may be replaced (WhyNotReplaceable), then creates the temporary
    // beside it with the permissions the destination has or a new file would get: without a
    // name where the file system allows, else ".TOOLNAME-PID-XXXXXX", which a later run of the
    // tool removes once the process is gone. When that fails, IsReady() is false, Problem() says
    // why, and nothing was touched.
    FileReplacement(std::string destination, std::string_view toolName);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Removes the temporary unless it was committed.
    ~FileReplacement();

    bool IsReady() const;
    // Where the new contents go, by name (the temporary takes one when first asked); writers
    // open and close it themselves, and may even replace it with a file of their own.
    const std::string& TemporaryPath();
    const std::string& Problem() const { return m_problem; }

    // Writes `bytes` as the whole of the new contents, for writers that hold them in memory;
    // false when that failed (Problem() says why).
    bool Write(std::span<const uint8_t> bytes);

    // Syncs the temporary and renames it over the destination, then syncs the folder. False
    // when one of them failed (Problem() says which and why); the destination is then as it
    // was, unless only the folder's sync failed.
    bool Commit();

private:
    bool Fail(std::string problem);

    std::string m_destination;
    std::optional<kernel::FileReplace> m_replace;
    std::string m_problem;
};

} // namespace tools
