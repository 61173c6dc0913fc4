// Folders: create and remove one level, the current folder and the full form of a path.
#include <win32/Files.h>

#include <pravane/kernel/ExportBoundary.h>

#include "FileErrors.h"

#include <pravane/kernel/Paths.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

BOOL MakeFolder(LPCSTR lpPathName)
{
    // The null test comes first because the second test reads the name's first character. Both
    // cases get the same error.
    if (!lpPathName || !*lpPathName)
        return Fail(FALSE, ERROR_PATH_NOT_FOUND);
    std::string path = ResolvePath(lpPathName);
    // The system takes the umask's bits off 0777.
    if (mkdir(path.c_str(), 0777) == 0)
        return TRUE;
    // mkdir gives EEXIST for whatever already has the name, so a plain file in the way gets this
    // answer too.
    if (errno == EEXIST)
        return Fail(FALSE, ERROR_ALREADY_EXISTS);
    if (errno == ENOENT)
        return Fail(FALSE, ERROR_PATH_NOT_FOUND); // only one level is made
    return FailFromErrno(FALSE, path);
}

// rmdir takes away only an empty folder; one with entries in it is left alone and its error goes
// through FailFromErrno.
BOOL RemoveFolder(LPCSTR lpPathName)
{
    if (!lpPathName || !*lpPathName)
        return Fail(FALSE, ERROR_PATH_NOT_FOUND);
    std::string path = ResolvePath(lpPathName);
    if (rmdir(path.c_str()) == 0)
        return TRUE;
    // ENOTDIR has two causes. For "a/b", either b is a file, and stat succeeds, or a is a file,
    // and stat fails as rmdir did.
    if (errno == ENOTDIR) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0) // the name itself is a file, not a folder
            return Fail(FALSE, ERROR_DIRECTORY);
        // The failed stat may have set another errno, and FailFromErrno is handed only the path.
        errno = ENOTDIR;
    }
    return FailFromErrno(FALSE, path);
}

DWORD CurrentFolderAnswer(DWORD nBufferLength, LPSTR lpBuffer)
{
    return CopyStringAnswer(ToWindowsPath(LexicalPath(".")), lpBuffer, nBufferLength);
}

// chdir moves the whole process, so relative names used by other threads change their meaning as
// well.
BOOL ChangeFolder(LPCSTR lpPathName)
{
    if (!lpPathName || !*lpPathName)
        return Fail(FALSE, ERROR_PATH_NOT_FOUND);
    std::string path = ResolvePath(lpPathName);
    if (chdir(path.c_str()) == 0)
        return TRUE;
    // Told apart as in RemoveFolder: a file at the end of the path gives ERROR_DIRECTORY, a file
    // in the middle of it does not.
    if (errno == ENOTDIR) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0)
            return Fail(FALSE, ERROR_DIRECTORY);
        errno = ENOTDIR;
    }
    return FailFromErrno(FALSE, path);
}

DWORD FullPathAnswer(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    if (!lpFileName || !*lpFileName)
        return Fail(DWORD { 0 }, ERROR_INVALID_NAME);
    std::string full = ToWindowsPath(LexicalPath(lpFileName));
    // A trailing separator names a folder: the answer keeps it and has no file part.
    std::string_view spelled = lpFileName;
    // back() needs a character to read; the empty name was refused above.
    bool endsInSeparator = spelled.back() == '\\' || spelled.back() == '/';
    if (endsInSeparator && full.back() != '\\')
        full += '\\';
    DWORD answer = CopyStringAnswer(full, lpBuffer, nBufferLength);
    // The file part points into lpBuffer, so it is set only when the answer is below the buffer's
    // length. Otherwise *lpFilePart keeps its old value.
    if (lpFilePart && answer < nBufferLength) {
        // With `C:\a\b.txt` (10 characters) and the file name `b.txt` (5), the name starts at
        // offset 5. An empty file name gives an offset equal to the full size, hence the null
        // pointer.
        size_t nameStart = full.size() - FileNameOf(full).size();
        *lpFilePart = nameStart < full.size() ? lpBuffer + nameStart : nullptr;
    }
    return answer;
}

} // namespace

} // namespace kernel

using namespace kernel;

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/)
{
    return kernel::ExportBoundary(FALSE, [&] { return MakeFolder(lpPathName); });
}

BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName)
{
    return kernel::ExportBoundary(FALSE, [&] { return RemoveFolder(lpPathName); });
}

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    return kernel::ExportBoundary(DWORD { 0 }, [&] { return CurrentFolderAnswer(nBufferLength, lpBuffer); });
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    return kernel::ExportBoundary(FALSE, [&] { return ChangeFolder(lpPathName); });
}

// Only checks the range and stores nothing, so the current folder stays as it was.
int _chdrive(int drive)
{
    return drive >= 1 && drive <= 26 ? 0 : -1;
}

DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    return kernel::ExportBoundary(
        DWORD { 0 }, [&] { return FullPathAnswer(lpFileName, nBufferLength, lpBuffer, lpFilePart); });
}
