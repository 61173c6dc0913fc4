// The private and user profile functions: where a profile file lives, reading it, and writing
// it whole under a temporary name that is renamed into place.
#include <win32/Profiles.h>

#include <pravane/kernel/ExportBoundary.h>

#include "FileErrors.h"
#include "IniFile.h"

#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/FileUpdateLock.h>
#include <pravane/kernel/Paths.h>
#include <win32/Files.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kUserProfile = "win.ini";
// A bare file name lives in the Windows folder; anything with a folder or drive is a path.
std::string ProfilePath(std::string_view fileName)
{
    if (fileName.find_first_of("\\/:") != std::string_view::npos)
        return kernel::ResolvePath(fileName);
    char windowsFolder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
    if (length == 0 || length >= sizeof windowsFolder)
        return {};
    return kernel::ResolvePath(std::string(windowsFolder, length) + "\\" + std::string(fileName));
}

// Reads the whole file; answers 0 or the errno that stopped it (ENOENT for a missing file).
int ReadText(const std::string& path, std::string& text)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    text.clear();
    char chunk[8192];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            int error = got < 0 ? errno : 0;
            close(fd);
            return error;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
}

// Writes the whole text as the new file in one replacement. Sets the last error.
bool ReplaceFile(const std::string& path, std::string_view text)
{
    kernel::FileReplace replace(path);
    if (replace.Write(text) && replace.Commit())
        return true;
    return kernel::Fail(false, replace.Win32Error());
}

// Copies one string as the profile functions do: cut to nSize - 1 characters when it does
// not fit. Returns the characters copied.
DWORD CopyString(std::string_view text, LPSTR buffer, DWORD nSize)
{
    size_t length = std::min<size_t>(text.size(), nSize - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = 0;
    return static_cast<DWORD>(length);
}

// Copies zero-separated strings ended by a second zero. When they do not fit the list is cut
// to nSize - 2 characters and still ends in two zeros.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD nSize)
{
    std::string list;
    for (const std::string& item : items)
        list.append(item).push_back('\0');
    if (nSize < 2) {
        buffer[0] = 0;
        return 0;
    }
    if (list.size() < nSize) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = 0;
        if (list.empty())
            buffer[1] = 0;
        return static_cast<DWORD>(list.size());
    }
    std::memcpy(buffer, list.data(), nSize - 2);
    buffer[nSize - 2] = 0;
    buffer[nSize - 1] = 0;
    return nSize - 2;
}

std::string_view WithoutQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The default as the caller gave it, without trailing blanks.
std::string_view DefaultText(LPCSTR lpDefault)
{
    std::string_view text = lpDefault ? lpDefault : "";
    size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// The profile at path; a missing or unreadable file reads as empty, as lookups give defaults.
kernel::IniFile LoadProfile(const std::string& path)
{
    std::string text;
    return !path.empty() && ReadText(path, text) == 0 ? kernel::IniFile(text) : kernel::IniFile();
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names and values that would read back as other lines, or as another key or section, than
// the ones written.
bool IsWritable(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString)
{
    std::string_view section = lpAppName;
    if (HasLineBreak(section) || section.find(']') != std::string_view::npos)
        return false;
    if (lpKeyName) {
        std::string_view key = lpKeyName;
        size_t first = key.find_first_not_of(" \t");
        if (HasLineBreak(key) || key.find('=') != std::string_view::npos
            || (first != std::string_view::npos && (key[first] == '[' || key[first] == ';')))
            return false;
    }
    return !lpString || !HasLineBreak(lpString);
}

} // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
    LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    return kernel::ExportBoundary<DWORD>(0, [&]() -> DWORD {
        if (!lpReturnedString || nSize == 0)
            return kernel::Fail<DWORD>(0, ERROR_INVALID_PARAMETER);
        if (!lpFileName) {
            lpReturnedString[0] = 0;
            return kernel::Fail<DWORD>(0, ERROR_INVALID_PARAMETER);
        }
        kernel::IniFile profile = LoadProfile(ProfilePath(lpFileName));
        SetLastError(ERROR_SUCCESS);
        if (!lpAppName)
            return CopyList(profile.SectionNames(), lpReturnedString, nSize);
        if (!lpKeyName) {
            if (std::optional<std::vector<std::string>> keys = profile.KeyNames(lpAppName))
                return CopyList(*keys, lpReturnedString, nSize);
        } else if (std::optional<std::string> value = profile.Value(lpAppName, lpKeyName)) {
            return CopyString(WithoutQuotes(*value), lpReturnedString, nSize);
        }
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CopyString(DefaultText(lpDefault), lpReturnedString, nSize);
    });
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName)
{
    return kernel::ExportBoundary<UINT>(static_cast<UINT>(nDefault), [&]() -> UINT {
        if (!lpAppName || !lpKeyName || !lpFileName)
            return kernel::Fail(static_cast<UINT>(nDefault), ERROR_INVALID_PARAMETER);
        std::optional<std::string> value = LoadProfile(ProfilePath(lpFileName)).Value(lpAppName, lpKeyName);
        if (!value)
            return static_cast<UINT>(nDefault);
        std::string_view digits = WithoutQuotes(*value);
        bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // Wraps on overflow as 32-bit arithmetic does; the value is a 32-bit quantity either way.
        UINT result = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                break;
            result = result * 10 + static_cast<UINT>(c - '0');
        }
        return negative ? 0u - result : result;
    });
}

DWORD WINAPI GetPrivateProfileSectionA(
    LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    return kernel::ExportBoundary<DWORD>(0, [&]() -> DWORD {
        if (!lpReturnedString || nSize == 0)
            return kernel::Fail<DWORD>(0, ERROR_INVALID_PARAMETER);
        if (!lpAppName || !lpFileName) {
            CopyList({}, lpReturnedString, nSize);
            return kernel::Fail<DWORD>(0, ERROR_INVALID_PARAMETER);
        }
        std::optional<std::vector<std::string>> lines
            = LoadProfile(ProfilePath(lpFileName)).SectionLines(lpAppName);
        return CopyList(lines ? *lines : std::vector<std::string>(), lpReturnedString, nSize);
    });
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    return kernel::ExportBoundary<BOOL>(FALSE, [&]() -> BOOL {
        // All three null asks to flush a cache; there is none, and the platform answers FALSE.
        if (!lpAppName && !lpKeyName && !lpString)
            return FALSE;
        if (!lpAppName || !lpFileName || !IsWritable(lpAppName, lpKeyName, lpString))
            return kernel::Fail(FALSE, ERROR_INVALID_PARAMETER);
        std::string path = ProfilePath(lpFileName);
        if (path.empty())
            return kernel::Fail(FALSE, ERROR_PATH_NOT_FOUND);
        // Every writer, in any process, reads and replaces the file in turn, so none replaces
        // it from contents another has replaced meanwhile.
        kernel::FileUpdateLock lock(path, kernel::MissingFile::LockFolder);
        if (!lock.IsHeld()) {
            errno = lock.Errno();
            return kernel::FailFromErrno(FALSE, path);
        }
        // A file that exists but cannot be read must not be replaced by one holding only this key.
        std::string text;
        if (int error = ReadText(path, text); error != 0 && error != ENOENT) {
            errno = error;
            return kernel::FailFromErrno(FALSE, path);
        }
        kernel::IniFile profile(text);
        if (!lpKeyName) {
            if (!profile.DeleteSection(lpAppName))
                return TRUE;
        } else if (!lpString) {
            if (!profile.DeleteKey(lpAppName, lpKeyName))
                return TRUE;
        } else {
            profile.SetValue(lpAppName, lpKeyName, lpString);
        }
        return ReplaceFile(path, profile.Text()) ? TRUE : FALSE;
    });
}

UINT WINAPI GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault)
{
    return GetPrivateProfileIntA(lpAppName, lpKeyName, nDefault, kUserProfile);
}

DWORD WINAPI GetProfileStringA(
    LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, DWORD nSize)
{
    return GetPrivateProfileStringA(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, kUserProfile);
}

BOOL WINAPI WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString)
{
    return WritePrivateProfileStringA(lpAppName, lpKeyName, lpString, kUserProfile);
}
