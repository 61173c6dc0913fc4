// The Windows folder, the temporary folder and unique temporary file names.
#include <win32/Files.h>

#include <pravane/kernel/ExportBoundary.h>

#include "FileErrors.h"

#include <pravane/kernel/Paths.h>
#include <pravane/kernel/UserDataFolder.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "/tmp";
}

// PRAVANE_WINDIR, else the data folder of the XDG base-directory convention.
std::string WindowsFolder()
{
    std::string folder = Environment("PRAVANE_WINDIR");
    if (folder.empty()) {
        std::string data = Environment("XDG_DATA_HOME");
        folder = (data.empty() ? HomeFolder() + "/.local/share" : data) + "/pravane/windows";
    }
    return LexicalPath(folder);
}

} // namespace

std::string UserDataFolder()
{
    return std::string(FolderOf(WindowsFolder()));
}

namespace {

// Creates a folder and any missing parents; errors surface later when the folder is used.
void MakeFolders(const std::string& posixPath)
{
    for (size_t slash = posixPath.find('/', 1);; slash = posixPath.find('/', slash + 1)) {
        mkdir(posixPath.substr(0, slash).c_str(), 0777);
        if (slash == std::string::npos)
            break;
    }
}

UINT WindowsFolderAnswer(LPSTR lpBuffer, UINT uSize)
{
    std::string folder = WindowsFolder();
    MakeFolders(folder);
    return CopyStringAnswer(ToWindowsPath(folder), lpBuffer, uSize);
}

DWORD TempFolderAnswer(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string folder = Environment("TMPDIR");
    std::string windows = ToWindowsPath(LexicalPath(folder.empty() ? "/tmp" : folder));
    if (windows.back() != '\\')
        windows += '\\';
    return CopyStringAnswer(windows, lpBuffer, nBufferLength);
}

std::string TempName(std::string_view folder, std::string_view prefix, UINT unique)
{
    char number[8];
    std::snprintf(number, sizeof number, "%X", unique & 0xFFFFu);
    std::string name(folder);
    if (!name.empty() && name.back() != '\\' && name.back() != '/')
        name += '\\';
    name += prefix.substr(0, 3);
    name += number;
    name += ".TMP";
    return name;
}

UINT MakeTempName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName)
        return Fail(UINT { 0 }, ERROR_INVALID_PARAMETER);
    std::string_view prefix = lpPrefixString ? lpPrefixString : "";
    auto finish = [&](const std::string& name, UINT unique) {
        if (CopyStringAnswer(name, lpTempFileName, MAX_PATH) > MAX_PATH - 1)
            return Fail(UINT { 0 }, ERROR_FILENAME_EXCED_RANGE);
        return unique;
    };
    if (uUnique != 0) // the caller's number: the name is made, the file is not
        return finish(TempName(lpPathName, prefix, uUnique), uUnique & 0xFFFFu);

    static std::atomic<UINT> counter { static_cast<UINT>(getpid()) ^ static_cast<UINT>(std::time(nullptr)) };
    for (int attempt = 0; attempt < 0xFFFF; ++attempt) {
        UINT unique = counter.fetch_add(1) % 0xFFFFu + 1; // 1 … 0xFFFF: zero means "caller's number"
        std::string name = TempName(lpPathName, prefix, unique);
        if (name.size() >= MAX_PATH)
            return Fail(UINT { 0 }, ERROR_FILENAME_EXCED_RANGE);
        std::string path = ResolvePath(name);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return finish(name, unique);
        }
        if (errno != EEXIST)
            return FailFromErrno(UINT { 0 }, path);
    }
    return Fail(UINT { 0 }, ERROR_FILE_EXISTS);
}

} // namespace

} // namespace kernel

using namespace kernel;

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize)
{
    return kernel::ExportBoundary(UINT { 0 }, [&] { return WindowsFolderAnswer(lpBuffer, uSize); });
}

DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    return kernel::ExportBoundary(DWORD { 0 }, [&] { return TempFolderAnswer(nBufferLength, lpBuffer); });
}

UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    return kernel::ExportBoundary(
        UINT { 0 }, [&] { return MakeTempName(lpPathName, lpPrefixString, uUnique, lpTempFileName); });
}
