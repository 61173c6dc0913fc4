// Whole-file replacement of many files in one folder: the folder is opened once and every file
// is replaced by its name in it, each as FileReplace replaces one (new contents in an unnamed
// temporary, synced, given the name in one step), and the folder is synced once for them all.
#pragma once

#include <pravane/kernel/FileReplace.h>

#include <memory>
#include <span>

namespace kernel {

// An open folder whose files are replaced. It must outlive the replacements made in it.
class PLATFORM_API ReplaceFolder {
public:
    // Opens `folder`, a POSIX path; `owner` names the temporaries as ReplaceOptions::owner does.
    ReplaceFolder(std::string folder, std::string_view owner);
    ReplaceFolder(const ReplaceFolder&) = delete;
    ReplaceFolder& operator=(const ReplaceFolder&) = delete;
    ~ReplaceFolder();

    bool IsOpen() const { return m_fd >= 0; }
    int Errno() const { return m_errno; } // why the folder did not open, or the sync failed
    const std::string& Path() const { return m_path; }
    int Descriptor() const { return m_fd; }

    // Syncs the folder, so that the replacements committed in it survive a power cut; false
    // with Errno() set when that failed.
    bool Sync();

private:
    friend class FolderFileReplace;

    std::string m_path;
    std::string m_owner;
    int m_fd = -1;
    int m_errno = 0;
    dev_t m_device = 0; // of the file system the folder is on
    bool m_unnamedTemporaries = true; // false once the file system or /proc refused them
};

// The replacement of one file of a ReplaceFolder, by its name there. Commit syncs the new
// contents and renames them over the file (or links them at the name, when it was free), but
// leaves the folder to ReplaceFolder::Sync. A
// name that is a link is replaced as FileReplace replaces it: the file it names is.
class PLATFORM_API FolderFileReplace {
public:
    FolderFileReplace(ReplaceFolder& folder, std::string name);
    FolderFileReplace(const FolderFileReplace&) = delete;
    FolderFileReplace& operator=(const FolderFileReplace&) = delete;
    // Removes the temporary unless it was committed.
    ~FolderFileReplace();

    bool IsReady() const;
    // The folder's path and the name.
    std::string Target() const;

    // Appends bytes to the new contents; false when that failed.
    bool Write(std::span<const uint8_t> bytes);
    bool Write(std::string_view text);
    // True once the new file has the name; false with the file as it was and the temporary
    // removed when a step failed.
    bool Commit();
    // Syncs the new contents of many replacements at once, so that the file system commits
    // them together rather than one at a time: many on one file system by one sync of it, a
    // few each from one of several threads. Each then commits without syncing again. One whose
    // sync failed is failed, as its Commit would have been.
    static void SyncTogether(std::span<FolderFileReplace* const> replacements);

    ReplaceStep FailedStep() const;
    int Errno() const;
    DWORD Win32Error() const;
    std::string Problem() const;

private:
    bool Fail(ReplaceStep step, int error);
    // Records the outcome of a sync of the new contents.
    void SyncedWith(int error);
    bool NameTemporary();
    void Discard();

    ReplaceFolder& m_folder;
    std::string m_name;
    std::string m_temporary; // relative to the folder; empty while the temporary has no name
    std::unique_ptr<FileReplace> m_throughLink; // the replacement of the file a link names
    int m_fd = -1;
    ReplaceStep m_step = ReplaceStep::None;
    int m_errno = 0;
    bool m_committed = false;
    bool m_synced = false;
    bool m_nameWasFree = false; // no file had the name when the replacement began
};

} // namespace kernel
