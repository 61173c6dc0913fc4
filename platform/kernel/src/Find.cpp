// Folder listing through FindFirstFileA / FindNextFileA / FindClose: a sorted snapshot of the
// names in one folder that match a pattern with `*` and `?`.
#include <win32/Files.h>

#include <pravane/kernel/ExportBoundary.h>

#include "FileErrors.h"
#include "FileObjects.h"
#include "Utf8.h"

#include <platform/HandleTable.h>
#include <pravane/kernel/Paths.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace kernel {

namespace {

struct FindObject {
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

HandleTable<FindObject>& FindTable()
{
    static HandleTable<FindObject> table(HandleKind::FindFile);
    return table;
}

FindObject* FindSearch(HANDLE hFindFile)
{
    DWORD value = HandleValue(hFindFile);
    FindObject* search = value ? FindTable().Find(value) : nullptr;
    if (!search)
        SetLastError(ERROR_INVALID_HANDLE);
    return search;
}

FILETIME ToFileTime(const struct timespec& ts)
{
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    uint64_t ticks = static_cast<uint64_t>(ts.tv_sec + kSecondsFrom1601To1970) * 10000000u
        + static_cast<uint64_t>(ts.tv_nsec) / 100u;
    return FILETIME { static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32) };
}

WIN32_FIND_DATAA Describe(const struct stat& st, std::string_view name)
{
    WIN32_FIND_DATAA data {};
    if (S_ISDIR(st.st_mode)) {
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    } else if (st.st_mode != 0 && !S_ISREG(st.st_mode)) {
        // A named pipe, socket or device: opening one may wait for a peer, and reading one may
        // not end, so it is marked apart from the files.
        data.dwFileAttributes = FILE_ATTRIBUTE_DEVICE;
    } else {
        data.dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
        if (!(st.st_mode & S_IWUSR))
            data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
        auto size = static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    const std::string ansi = AnsiFileName(name);
    size_t length = std::min(ansi.size(), sizeof data.cFileName - 1);
    std::memcpy(data.cFileName, ansi.data(), length);
    return data;
}

// The entry `name` of the open folder `folder`: looked up from the folder itself, so that a large
// folder does not cost a walk of its whole path per entry.
WIN32_FIND_DATAA DescribeEntry(int folder, const std::string& name)
{
    struct stat st;
    if (fstatat(folder, name.c_str(), &st, 0) != 0
        && fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        st = {}; // vanished since the folder was read: listed as an empty file
    return Describe(st, name);
}

// A name without wildcards that exists as spelled is the one entry it can find: looked up alone,
// so that asking for one file of a large folder does not read the whole folder.
std::optional<WIN32_FIND_DATAA> DescribeSpelledEntry(const std::string& folder, std::string_view name)
{
    if (name.find_first_of("*?") != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    std::string path = folder == "/" ? folder : folder + "/";
    path.append(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return Describe(st, name);
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// "." and ".." first, then by name with ASCII letters folded to upper case (so `_` sorts after
// the letters, as the platform's file systems order names), then byte order for a stable answer.
bool ListsBefore(const std::string& a, const std::string& b)
{
    auto rank = [](const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(UpperAscii(a[i]));
        auto y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// Answers the first entry of `search` and hands out the search's handle.
HANDLE Started(std::unique_ptr<FindObject> search, LPWIN32_FIND_DATAA lpFindFileData)
{
    search->next = 1;
    *lpFindFileData = search->entries.front();
    DWORD value = FindTable().Add(std::move(search));
    if (!value)
        return Fail(INVALID_HANDLE_VALUE, ERROR_TOO_MANY_OPEN_FILES);
    return MakeHandle<HANDLE>(value);
}

HANDLE StartSearch(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (!lpFileName || !*lpFileName || !lpFindFileData)
        return Fail(INVALID_HANDLE_VALUE, lpFindFileData ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    std::string_view spelled = lpFileName;
    if (spelled.size() >= 2 && spelled[1] == ':'
        && (spelled.size() == 2 || (spelled[2] != '\\' && spelled[2] != '/')))
        spelled.remove_prefix(2); // "C:*.*" lists the current folder
    const std::string_view pattern = FileNameOf(spelled);
    // A name spelled in the ANSI page finds the entry stored under its UTF-8 form.
    const std::string storedPattern = FileSystemName(pattern);
    if (pattern.empty())
        return Fail(INVALID_HANDLE_VALUE, ERROR_FILE_NOT_FOUND);
    std::string_view folderSpelled = spelled.substr(0, spelled.size() - pattern.size());
    std::string folder = ResolvePath(folderSpelled.empty() ? std::string_view(".") : folderSpelled);

    std::optional<WIN32_FIND_DATAA> entry = DescribeSpelledEntry(folder, pattern);
    if (!entry && storedPattern != pattern)
        entry = DescribeSpelledEntry(folder, storedPattern);
    if (entry) {
        auto search = std::make_unique<FindObject>();
        search->entries.push_back(*entry);
        return Started(std::move(search), lpFindFileData);
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return Fail(INVALID_HANDLE_VALUE,
            errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, folder));
    std::vector<std::string> names;
    bool isRoot = folder == "/";
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (isRoot && (name == "." || name == ".."))
            continue; // the root has no parent entries on the platform
        if (MatchesWildcard(pattern, name) || MatchesWildcard(storedPattern, name))
            names.push_back(std::move(name));
    }
    if (names.empty()) {
        closedir(dir);
        return Fail(INVALID_HANDLE_VALUE, ERROR_FILE_NOT_FOUND);
    }

    std::sort(names.begin(), names.end(), ListsBefore);
    auto search = std::make_unique<FindObject>();
    search->entries.reserve(names.size());
    for (const std::string& name : names)
        search->entries.push_back(DescribeEntry(dirfd(dir), name));
    closedir(dir);
    return Started(std::move(search), lpFindFileData);
}

} // namespace

} // namespace kernel

using namespace kernel;

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    return kernel::ExportBoundary(
        INVALID_HANDLE_VALUE, [&] { return StartSearch(lpFileName, lpFindFileData); });
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    FindObject* search = FindSearch(hFindFile);
    if (!search)
        return FALSE;
    if (!lpFindFileData)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    if (search->next >= search->entries.size())
        return Fail(FALSE, ERROR_NO_MORE_FILES);
    *lpFindFileData = search->entries[search->next++];
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile)
{
    if (!FindSearch(hFindFile))
        return FALSE;
    FindTable().Remove(HandleValue(hFindFile));
    return TRUE;
}
