// Writing the new contents, then putting them in place.
#include "PendingFiles.h"

#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace helpbuild {

namespace {

// A file that compares what an archive stores with the file of a name in a folder, a block at
// a time, so that a large file is compared without a copy of it or of what would replace it.
// The block is the caller's, kept from file to file.
class ComparingFile : public CFile {
public:
    ComparingFile(const kernel::ReplaceFolder& folder, const std::string& name, std::vector<char>& block)
        : m_fd(openat(folder.Descriptor(), name.c_str(), O_RDONLY | O_CLOEXEC))
        , m_same(m_fd >= 0)
        , m_block(block)
    {
        if (m_fd >= 0)
            m_block.resize(kBlockSize);
    }
    ~ComparingFile() override
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    bool IsOpen() const { return m_fd >= 0; }

    void Write(const void* lpBuf, UINT nCount) override
    {
        const auto* in = static_cast<const char*>(lpBuf);
        while (m_same && nCount > 0) {
            if (m_at == m_filled && !ReadBlock()) {
                m_same = false; // the file is shorter
                break;
            }
            const UINT count = static_cast<UINT>(std::min<size_t>(nCount, m_filled - m_at));
            m_same = std::memcmp(in, m_block.data() + m_at, count) == 0;
            m_at += count;
            in += count;
            nCount -= count;
        }
    }

    // True when the file held exactly the bytes written, and no more.
    bool HeldTheSame() { return m_same && m_at == m_filled && !ReadBlock(); }

private:
    // False at the end of the file, and when it cannot be read.
    bool ReadBlock()
    {
        ssize_t got;
        do {
            got = read(m_fd, m_block.data(), kBlockSize);
        } while (got < 0 && errno == EINTR);
        m_at = 0;
        m_filled = got > 0 ? static_cast<size_t>(got) : 0;
        return got > 0;
    }

    const int m_fd;
    bool m_same;
    static constexpr size_t kBlockSize = 64 * 1024;
    std::vector<char>& m_block;
    size_t m_at = 0; // in m_block
    size_t m_filled = 0;
};

enum class Comparison { Same, Different, Failed };

// Whether the file of that name holds what the body writes; Failed, with the reason, when the
// body cannot write.
Comparison CompareWithFile(const kernel::ReplaceFolder& folder, const std::string& name,
    const help::ArchiveBody& writeBody, std::vector<char>& block, std::string& reason)
{
    ComparingFile file(folder, name, block);
    if (!file.IsOpen())
        return Comparison::Different;
    try {
        CArchive ar(&file, CArchive::store);
        writeBody(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        reason = "more than the file's format can hold";
        return Comparison::Failed;
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
        return Comparison::Failed;
    }
    return file.HeldTheSame() ? Comparison::Same : Comparison::Different;
}

// The folder of a path and the file's name in it.
std::pair<std::string, std::string> FolderAndName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return { ".", path };
    return { slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1) };
}

// How many files the batches may hold open: the process's limit less a margin for the page
// being read and what the libraries open.
size_t OpenFileBudget()
{
    constexpr rlim_t kMargin = 64;
    constexpr rlim_t kMost = 1 << 16; // the pending files' memory stays small
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < 2 * kMargin)
        return kMargin;
    return static_cast<size_t>(std::min(limit.rlim_cur, kMost) - kMargin);
}

} // namespace

PendingFiles::PendingFiles()
    : m_mostPending(OpenFileBudget() * 3 / 4)
    , m_mostFolders(OpenFileBudget() / 4)
{
}

kernel::ReplaceFolder& PendingFiles::FolderAt(const std::string& path, std::string& reason)
{
    auto& folder = m_folders[path];
    if (!folder)
        folder = std::make_unique<kernel::ReplaceFolder>(path, "helpbuild");
    if (!folder->IsOpen())
        reason = tools::Reason(folder->Errno());
    return *folder;
}

bool PendingFiles::Write(
    const std::string& path, const help::ArchiveBody& writeBody, std::string& reason, Order order)
{
    const auto [folderPath, name] = FolderAndName(path);
    if (m_pending.size() + m_last.size() >= m_mostPending
        || (m_folders.size() >= m_mostFolders && !m_folders.contains(folderPath))) {
        std::string failedPath;
        if (!PutInPlace(failedPath, reason))
            return false;
    }
    kernel::ReplaceFolder& folder = FolderAt(folderPath, reason);
    if (!folder.IsOpen())
        return false;
    // A file that is there is left alone when it would not change: replacing a file costs the
    // file system far more than writing a new one, and a rebuild mostly makes the files it
    // made before.
    switch (CompareWithFile(folder, name, writeBody, m_compareBlock, reason)) {
    case Comparison::Same:
        return true;
    case Comparison::Failed:
        return false;
    case Comparison::Different:
        break;
    }
    auto replace = std::make_unique<kernel::FolderFileReplace>(folder, name);
    if (!help::WriteHelpArchive(*replace, writeBody)) {
        reason = tools::LastFileErrorReason(path);
        return false;
    }
    (order == Order::Last ? m_last : m_pending).push_back(std::move(replace));
    return true;
}

bool PendingFiles::CommitPending(Replacements& pending, std::string& failedPath, std::string& reason)
{
    std::vector<kernel::FolderFileReplace*> replacements;
    for (auto& replace : pending)
        replacements.push_back(replace.get());
    kernel::FolderFileReplace::SyncTogether(replacements);
    for (auto& replace : pending) {
        // A folder sync that failed after the rename is a failure too (a link's file is
        // replaced with its own folder's sync): the file may not survive a power cut.
        if (!replace->Commit() || replace->FailedStep() != kernel::ReplaceStep::None) {
            failedPath = replace->Target();
            reason = replace->FailedStep() == kernel::ReplaceStep::SyncFolder
                ? tools::FolderNotSynced(replace->Errno())
                : replace->Problem();
            pending.clear();
            return false;
        }
        m_placed.try_emplace(FolderAndName(replace->Target()).first, replace->Target());
    }
    pending.clear();
    return true;
}

bool PendingFiles::SyncFolders(bool done, std::string& failedPath, std::string& reason)
{
    for (auto& [path, folder] : m_folders) {
        if (folder->IsOpen() && !folder->Sync() && done) {
            // Named by a file put in place in it, in the words of every writer; a folder that got
            // none (it was opened to compare a file that stayed) by itself.
            const auto placed = m_placed.find(path);
            const bool got = placed != m_placed.end();
            failedPath = got ? placed->second : path;
            reason = got ? tools::FolderNotSynced(folder->Errno())
                         : "could not be synced: " + tools::Reason(folder->Errno());
            done = false;
        }
    }
    return done;
}

bool PendingFiles::PutInPlace(std::string& failedPath, std::string& reason)
{
    // The folders are synced even after a failure, for the files already put in place.
    bool done = SyncFolders(CommitPending(m_pending, failedPath, reason), failedPath, reason);
    if (!m_last.empty()) {
        if (done)
            done = SyncFolders(CommitPending(m_last, failedPath, reason), failedPath, reason);
        m_last.clear();
    }
    m_folders.clear();
    m_placed.clear();
    return done;
}

} // namespace helpbuild
