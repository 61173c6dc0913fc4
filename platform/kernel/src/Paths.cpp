// Windows-style paths mapped onto the POSIX file system: lexical folding, case-insensitive
// lookup of each component, the drive-letter form of POSIX paths and the splitting helpers.
#include <pravane/kernel/Paths.h>

#include "FolderListings.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HasDrivePrefix(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string CurrentFolder()
{
    std::string buffer(256, '\0');
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

bool Exists(const std::string& posixPath)
{
    struct stat st;
    return lstat(posixPath.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, std::string_view name)
{
    std::string joined = folder;
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    joined += name;
    return joined;
}

// An absolute POSIX path with each component that is not UTF-8 read in the ANSI page and
// spelled in UTF-8.
std::string StoredSpelling(const std::string& posixPath)
{
    std::string stored;
    for (std::string_view part : SplitPath(posixPath)) {
        stored += '/';
        stored += FileSystemName(part);
    }
    return stored.empty() ? "/" : stored;
}

} // namespace

std::string LexicalPath(std::string_view path)
{
    std::string base;
    std::string_view rest = path;
    if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
        rest.remove_prefix(2); // \\server\share\x names /server/share/x
    } else {
        if (HasDrivePrefix(rest))
            rest.remove_prefix(2); // every drive is the root; `C:a` is relative to the current folder
        if (rest.empty() || !IsSeparator(rest[0]))
            base = CurrentFolder();
    }

    std::vector<std::string_view> parts;
    for (std::string_view part : SplitPath(base))
        parts.push_back(part);
    for (std::string_view part : SplitPath(rest)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }

    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result += part;
    }
    return result.empty() ? "/" : result;
}

std::string ResolvePath(std::string_view path)
{
    if (path.empty())
        return {};
    std::string lexical = LexicalPath(path);
    if (Exists(lexical))
        return lexical;
    // Names are stored in UTF-8: a component spelled in the ANSI page names the file stored
    // under its UTF-8 form, and a file made by that spelling is stored so.
    lexical = StoredSpelling(lexical);
    if (Exists(lexical))
        return lexical;
    // Most misses name a file to be made in a folder spelled as it is: only the last part needs
    // looking up. (A path that exists has every prefix existing, so the walk below would keep
    // the folder's spelling too.)
    const size_t slash = lexical.rfind('/');
    const std::string folder = slash == 0 ? "/" : lexical.substr(0, slash);
    if (slash != std::string::npos && Exists(folder)) {
        const std::string_view name = std::string_view(lexical).substr(slash + 1);
        const std::optional<std::string> match = FindEntryNoCase(folder, name);
        return match ? Join(folder, *match) : lexical;
    }

    std::string resolved = "/";
    bool searching = true; // once a component matches nothing, the rest keep their spelling
    for (std::string_view part : SplitPath(lexical)) {
        std::string spelled = Join(resolved, part);
        if (searching && !Exists(spelled)) {
            if (std::optional<std::string> match = FindEntryNoCase(resolved, part)) {
                resolved = Join(resolved, *match);
                continue;
            }
            searching = false;
        }
        resolved = std::move(spelled);
    }
    return resolved;
}

std::string ToWindowsPath(std::string_view posixPath)
{
    std::string result;
    if (!posixPath.empty() && posixPath[0] == '/')
        result = "C:";
    for (char c : posixPath)
        result += c == '/' ? '\\' : c;
    return result;
}

std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start)
                parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string_view FileNameOf(std::string_view path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string_view {} : path.substr(0, slash);
}

std::string_view ExtensionOf(std::string_view path)
{
    std::string_view name = FileNameOf(path);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

std::string ReplaceExtension(std::string_view path, std::string_view extension)
{
    std::string_view current = ExtensionOf(path);
    std::string result(path.substr(0, path.size() - current.size()));
    result += extension;
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return FoldCase(x) == FoldCase(y);
    });
}

bool MatchesWildcard(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*")
        return true;
    // Greedy match with one backtrack point: the last `*` seen absorbs one more character
    // whenever the rest fails, which is linear in practice and never recursive.
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace kernel
