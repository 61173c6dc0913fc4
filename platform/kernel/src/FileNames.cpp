// Files by name: delete, move, copy and the attribute word.
#include <win32/Files.h>

#include <pravane/kernel/ExportBoundary.h>

#include "FileErrors.h"
#include "ShareModes.h"

#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Paths.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

// Deletes, moves and copies files by name and reads or sets their attributes, over POSIX calls,
// with failures reported through the last error. The exported functions at the end run the ByName
// functions inside ExportBoundary, and these refuse a null or empty name before they resolve it to
// a POSIX path. Delete, move and copy take the OpenFiles lock before they first look at the file
// and hold it until they return, so the sharing checks and the change happen under one lock. A
// copy, and a move to another file system, both go through CopyContents.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Device and inode together identify a file whatever path led to it, so two spellings of one file
// compare equal.
FileId IdOf(const struct stat& st)
{
    return FileId { st.st_dev, st.st_ino };
}

// The platform refuses to delete or replace a file marked read-only; POSIX only asks the folder.
bool IsReadOnly(const struct stat& st)
{
    // Only the owner's write bit counts: mode 0444 is read-only and 0644 is not. A folder is not
    // read-only whatever its mode.
    return !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// Copies `from` whole over `to` in one replacement, so `to` is either untouched or complete.
// Keeps the permission bits and the last-write time; unsynced, as a copy on the platform is.
bool CopyContents(const std::string& from, const std::string& to)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FailFromErrno(false, from);
    struct stat st;
    if (fstat(in, &st) != 0) {
        // Saved first, because close() may change errno.
        int err = errno;
        close(in);
        return Fail(false, ErrorFromErrno(err));
    }
    FileReplace replace(to, ReplaceOptions { .durability = Durability::Unsynced });
    char buffer[64 * 1024];
    bool ok = replace.IsReady();
    while (ok) {
        ssize_t got = read(in, buffer, sizeof buffer);
        // A signal interrupted the read before any data came: nothing is lost by asking again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Zero is the end of the file and leaves ok true; a negative count is a failed read.
            ok = got == 0;
            break;
        }
        ok = replace.Write(std::span(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(got)));
    }
    // The errno of a failed read, kept before close() can change it.
    int err = errno;
    close(in);
    // A failed open or write of the temporary is reported from the replacement, which kept its own
    // errno; the one saved above is used only for a failed read.
    if (!replace.IsReady())
        return Fail(false, replace.Win32Error());
    if (!ok)
        return Fail(false, ErrorFromErrno(err, from));
    // Set after the last write, since writing moves the last-write time, and before the commit,
    // which closes the descriptor. The file thus appears under its name with the source's mode and
    // times already on it. On a failure the destructor of the replacement drops the temporary.
    const struct timespec times[2] = { st.st_atim, st.st_mtim };
    if (fchmod(replace.Descriptor(), st.st_mode & 07777) != 0 || futimens(replace.Descriptor(), times) != 0)
        return FailFromErrno(false, to);
    if (!replace.Commit())
        return Fail(false, replace.Win32Error());
    return true;
}

BOOL DeleteByName(LPCSTR lpFileName)
{
    if (!lpFileName || !*lpFileName)
        return Fail(FALSE, ERROR_PATH_NOT_FOUND);
    std::string path = ResolvePath(lpFileName);
    auto lock = OpenFiles::Lock();
    struct stat st;
    // lstat looks at a link itself: deleting a link to a folder removes the link and is not
    // refused as deleting a folder.
    if (lstat(path.c_str(), &st) != 0)
        return FailFromErrno(FALSE, path);
    if (S_ISDIR(st.st_mode) || IsReadOnly(st))
        return Fail(FALSE, ERROR_ACCESS_DENIED);
    if (!OpenFiles::PermitsDelete(IdOf(st)))
        return Fail(FALSE, ERROR_SHARING_VIOLATION);
    if (unlink(path.c_str()) != 0)
        return FailFromErrno(FALSE, path);
    return TRUE;
}

// Tries rename() first and falls back to copy and delete only between file systems. The source
// must permit deletion by those who have it open, and so must a target that is to be replaced.
BOOL MoveByName(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    if (!lpExistingFileName || !*lpExistingFileName || !lpNewFileName || !*lpNewFileName)
        return Fail(FALSE, ERROR_PATH_NOT_FOUND);
    std::string from = ResolvePath(lpExistingFileName);
    std::string to = ResolvePath(lpNewFileName);
    auto lock = OpenFiles::Lock();
    struct stat st;
    if (lstat(from.c_str(), &st) != 0)
        return FailFromErrno(FALSE, from);
    if (!OpenFiles::PermitsDelete(IdOf(st)))
        return Fail(FALSE, ERROR_SHARING_VIOLATION);
    struct stat existing;
    if (lstat(to.c_str(), &existing) == 0) {
        // The new name is taken from the caller's text, not from the resolved path. With `to`
        // resolved as /a/report.txt and a new name ending in Report.TXT, the rename goes to
        // /a/Report.TXT. This case comes before the flag check, so a change of case needs no
        // MOVEFILE_REPLACE_EXISTING.
        if (IdOf(existing) == IdOf(st)) {
            // Another spelling of the same file: a change of case, which takes the new spelling.
            to = std::string(FolderOf(to)) + "/" + std::string(FileNameOf(lpNewFileName));
        } else if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
            return Fail(FALSE, ERROR_ALREADY_EXISTS);
        } else if (S_ISDIR(existing.st_mode) || S_ISDIR(st.st_mode)) {
            // A folder neither replaces anything nor is replaced, even with the flag.
            return Fail(FALSE, ERROR_ACCESS_DENIED);
        } else if (!OpenFiles::PermitsDelete(IdOf(existing))) {
            return Fail(FALSE, ERROR_SHARING_VIOLATION);
        }
    }
    // rename() replaces an existing file in one step, so readers see the old or the new file.
    if (rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    // Only a non-folder, with the caller's leave, goes on to the copy; a folder would need its
    // whole tree copied. The error is worked out for `to`: the source was found above, so ENOENT
    // here is about the target's folder.
    if (errno != EXDEV || S_ISDIR(st.st_mode) || !(dwFlags & MOVEFILE_COPY_ALLOWED))
        return FailFromErrno(FALSE, to);
    // Another file system: files move by copy and delete, as the platform does across volumes.
    if (!CopyContents(from, to))
        return FALSE;
    // The source goes only after the copy is in place, so a failed copy leaves it where it was. If
    // this unlink fails, both files exist and the answer is FALSE.
    if (unlink(from.c_str()) != 0)
        return FailFromErrno(FALSE, from);
    return TRUE;
}

BOOL CopyByName(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    if (!lpExistingFileName || !*lpExistingFileName || !lpNewFileName || !*lpNewFileName)
        return Fail(FALSE, ERROR_PATH_NOT_FOUND);
    std::string from = ResolvePath(lpExistingFileName);
    std::string to = ResolvePath(lpNewFileName);
    auto lock = OpenFiles::Lock();
    struct stat st;
    // stat follows a link, unlike the lstat of delete and move: the copy is of the contents the
    // link leads to.
    if (stat(from.c_str(), &st) != 0)
        return FailFromErrno(FALSE, from);
    if (S_ISDIR(st.st_mode))
        return Fail(FALSE, ERROR_ACCESS_DENIED);
    // The source is checked like an open for reading that lets others read, the target below like
    // an open for writing that shares nothing.
    if (!OpenFiles::Permits(IdOf(st), GENERIC_READ, FILE_SHARE_READ))
        return Fail(FALSE, ERROR_SHARING_VIOLATION);
    struct stat existing;
    if (stat(to.c_str(), &existing) == 0) {
        if (bFailIfExists)
            return Fail(FALSE, ERROR_FILE_EXISTS);
        // The same file under two names is refused here, before it could be replaced by a copy of
        // itself.
        if (IdOf(existing) == IdOf(st) || S_ISDIR(existing.st_mode) || IsReadOnly(existing))
            return Fail(FALSE, ERROR_ACCESS_DENIED);
        if (!OpenFiles::Permits(IdOf(existing), GENERIC_WRITE, 0))
            return Fail(FALSE, ERROR_SHARING_VIOLATION);
    }
    return CopyContents(from, to) ? TRUE : FALSE;
}

DWORD AttributesByName(LPCSTR lpFileName)
{
    if (!lpFileName || !*lpFileName)
        return Fail(INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND);
    std::string path = ResolvePath(lpFileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return FailFromErrno(INVALID_FILE_ATTRIBUTES, path);
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    if (!S_ISREG(st.st_mode))
        return FILE_ATTRIBUTE_DEVICE; // a named pipe, socket or device, as folder listings mark it
    // A regular file carries the archive bit in every case: mode 0644 answers ARCHIVE alone, 0444
    // answers ARCHIVE with READONLY.
    return FILE_ATTRIBUTE_ARCHIVE | (IsReadOnly(st) ? FILE_ATTRIBUTE_READONLY : 0);
}

// Only the read-only bit has a POSIX counterpart: the write permissions of a file.
BOOL SetAttributesByName(LPCSTR lpFileName, DWORD attributes)
{
    if (!lpFileName || !*lpFileName)
        return Fail(FALSE, ERROR_PATH_NOT_FOUND);
    std::string path = ResolvePath(lpFileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return FailFromErrno(FALSE, path);
    // On a folder the write bits decide who may add or remove entries, which is not what read-only
    // means for a file, so the call succeeds and changes nothing.
    if (S_ISDIR(st.st_mode))
        return TRUE;
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        // Read-only takes the write bit from everyone, but clearing it gives it back to the owner
        // alone: 0664 becomes 0444, then 0644.
        mode &= ~kWriteBits;
    } else {
        mode |= S_IWUSR; // writable for its owner, who runs the components
    }
    if (chmod(path.c_str(), mode) != 0)
        return FailFromErrno(FALSE, path);
    return TRUE;
}

} // namespace

} // namespace kernel

using namespace kernel;

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    return kernel::ExportBoundary(FALSE, [&] { return DeleteByName(lpFileName); });
}

BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    // Without MOVEFILE_REPLACE_EXISTING a name taken by another file is refused; with the copy
    // flag the move may cross file systems.
    return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    return kernel::ExportBoundary(
        FALSE, [&] { return MoveByName(lpExistingFileName, lpNewFileName, dwFlags); });
}

BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    return kernel::ExportBoundary(
        FALSE, [&] { return CopyByName(lpExistingFileName, lpNewFileName, bFailIfExists); });
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    return kernel::ExportBoundary(INVALID_FILE_ATTRIBUTES, [&] { return AttributesByName(lpFileName); });
}

BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes)
{
    return kernel::ExportBoundary(FALSE, [&] { return SetAttributesByName(lpFileName, dwFileAttributes); });
}
