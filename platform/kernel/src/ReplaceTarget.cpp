// Where a whole-file replacement writes: the path walked a name at a time, each link followed
// only where the system's protection of shared folders would follow it, and the file it leads to
// held to what this user may replace.
#include <pravane/kernel/FileReplace.h>

#include "ReplaceSteps.h"
#include "Temporaries.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

constexpr int kMostLinks = 40; // as the system follows

// A link in a sticky folder anyone may write to is followed only by its owner or the folder's:
// there anyone may make a link, but only these may have meant one.
bool MayFollow(const struct stat& link, const struct stat& folder)
{
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

ReplaceTarget Refused(std::string path, ReplaceStep step, int error)
{
    return { std::move(path), step, error };
}

// The text a link holds, or empty with errno set.
std::string LinkText(const std::string& link)
{
    std::string text(PATH_MAX, '\0');
    const ssize_t length = readlink(link.c_str(), text.data(), text.size());
    if (length < 0 || static_cast<size_t>(length) >= text.size()) {
        errno = length < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    text.resize(static_cast<size_t>(length));
    return text;
}

// The path walked a name at a time, each link followed only where MayFollow lets it: the file it
// leads to, or the refusal.
ReplaceTarget WalkLinks(std::string_view path)
{
    std::string walked; // absolute and free of links: "" stands for the root
    if (!path.starts_with('/')) {
        char* current = getcwd(nullptr, 0);
        if (!current)
            return Refused(std::string(path), ReplaceStep::Target, errno);
        walked = current;
        std::free(current);
        if (walked == "/")
            walked.clear();
    }
    std::string rest(path);
    int links = 0;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        rest.erase(0, slash == std::string::npos ? rest.size() : slash + 1);
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            walked.erase(walked.rfind('/') == std::string::npos ? 0 : walked.rfind('/'));
            continue;
        }
        std::string next = walked + "/" + name;
        struct stat st;
        if (lstat(next.c_str(), &st) != 0) {
            // A name not there yet is made; a missing folder fails as the temporary is made.
            const int error = errno;
            if (!rest.empty())
                next += "/" + rest;
            return error == ENOENT ? ReplaceTarget { std::move(next) }
                                   : Refused(std::move(next), ReplaceStep::Target, error);
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!rest.empty() && !S_ISDIR(st.st_mode)) // as the system, which takes no ".." past a file
                return Refused(std::move(next) + "/" + rest, ReplaceStep::Target, ENOTDIR);
            walked = std::move(next);
            continue;
        }
        if (++links > kMostLinks)
            return Refused(std::move(next), ReplaceStep::Target, ELOOP);
        struct stat folder;
        if (stat(walked.empty() ? "/" : walked.c_str(), &folder) != 0 || !MayFollow(st, folder))
            return Refused(std::move(next), ReplaceStep::Link, EACCES);
        const std::string named = LinkText(next);
        if (named.empty())
            return Refused(std::move(next), ReplaceStep::Target, errno);
        rest = rest.empty() ? named : named + "/" + rest;
        if (named.starts_with('/'))
            walked.clear();
    }
    if (walked.empty())
        walked = "/";
    return { std::move(walked) };
}

// FindReplaceTarget without asking the folder.
ReplaceTarget FindTarget(std::string_view path, ExistingTarget existing)
{
    ReplaceTarget target = WalkLinks(path);
    if (target.refused != ReplaceStep::None)
        return target;
    std::string walked = std::move(target.path);
    struct stat st;
    if (stat(walked.c_str(), &st) != 0)
        return { std::move(walked) };
    const Refusal refusal = existing == ExistingTarget::Keep ? RefusedKind(st.st_mode)
                                                             : RefusedTarget(AT_FDCWD, walked.c_str(), st);
    return Refused(std::move(walked), refusal.step, refusal.error);
}

} // namespace

ReplaceTarget FindLinkedFile(std::string_view path)
{
    return WalkLinks(path);
}

ReplaceTarget FindReplaceTarget(std::string_view path, ExistingTarget existing)
{
    ReplaceTarget target = FindTarget(path, existing);
    if (target.refused == ReplaceStep::None) {
        const Refusal folder = RefusedFolder(AT_FDCWD, FolderOfPosixPath(target.path).c_str());
        target.refused = folder.step;
        target.error = folder.error;
    }
    return target;
}

} // namespace kernel
