// The data files a build writes, put in place together at its end.
#pragma once

#include "HelpArchive.h"

#include <string>
#include <vector>

namespace helpbuild {

// Each file is written aside (help::WriteHelpFileAside), unless the file in its place already
// holds the same bytes. PutInPlace then syncs them to disk with one call for the whole file system
// and puts each in place, so a crash leaves every file as it was or as written, never cut
// short, at the cost of one sync per build. What is not put in place is discarded.
class PendingFiles {
public:
    PendingFiles() = default;
    ~PendingFiles();
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // False with the reason when the file cannot be written.
    bool Write(const std::string& path, const help::ArchiveBody& writeBody, std::string& reason);
    // Syncs the file system that holds `folder` and puts every file written in place; false
    // with the path that failed and the reason.
    bool PutInPlace(const std::string& folder, std::string& failedPath, std::string& reason);

private:
    bool WriteAside(const std::string& path, const help::ArchiveBody& writeBody, std::string& reason);

    std::vector<std::string> m_aside;
};

} // namespace helpbuild
