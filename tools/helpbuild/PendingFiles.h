// The data files a build writes, put in place together at its end.
#pragma once

#include "HelpArchive.h"

#include <pravane/kernel/FolderReplace.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace helpbuild {

// Each file is written as the new contents of a whole-file replacement in its folder, opened
// once per build (kernel::ReplaceFolder), unless the file in its place already holds the same
// bytes. PutInPlace then syncs each and puts it in place, and syncs each folder once, so a crash
// leaves every file as it was or as written, never cut short, and a failed build leaves the
// files as they were. Files written as Last (the files that list the others) go in place after
// every other file is in place and its folder synced. What is not put in place is discarded.
class PendingFiles {
public:
    enum class Order { WithOthers, Last };

    PendingFiles();
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // False with the reason when the file cannot be written.
    bool Write(const std::string& path, const help::ArchiveBody& writeBody, std::string& reason,
        Order order = Order::WithOthers);
    // Puts every file written in place; false with the path that failed and the reason.
    bool PutInPlace(std::string& failedPath, std::string& reason);

private:
    using Replacements = std::vector<std::unique_ptr<kernel::FolderFileReplace>>;

    // The open folder of that path, opened on first use.
    kernel::ReplaceFolder& FolderAt(const std::string& path, std::string& reason);
    bool CommitPending(Replacements& pending, std::string& failedPath, std::string& reason);
    // Syncs every open folder; a failure is told when `done` is still true.
    bool SyncFolders(bool done, std::string& failedPath, std::string& reason);

    // Each replacement holds its new contents open, and each folder itself: past this many of
    // either (a share of the files the process may open), those written are put in place
    // before more are written, so a large folder never runs out of file descriptors. Each
    // batch costs a sync of the file system, which waits for every program's pending writes,
    // so the batches are as large as the limit allows.
    size_t m_mostPending;
    size_t m_mostFolders;

    std::map<std::string, std::unique_ptr<kernel::ReplaceFolder>> m_folders;
    // A file put in place in each folder, which a failure of the folder's sync names.
    std::map<std::string, std::string> m_placed;
    Replacements m_pending;
    Replacements m_last;
    std::vector<char> m_compareBlock; // a file that is there is read into it, to compare
};

} // namespace helpbuild
