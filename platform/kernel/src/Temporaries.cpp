// Naming temporaries and removing those that killed processes left behind.
#include "Temporaries.h"

#include <cerrno>
#include <cctype>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kernel {

namespace {

constexpr size_t kRandomLength = 6;
constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string Prefix(const std::string& owner)
{
    return "." + owner + "-";
}

// The id of the process that made `name` when it is a temporary of ours for `owner`.
pid_t OwnerProcess(std::string_view name, const std::string& owner)
{
    const std::string prefix = Prefix(owner);
    if (name.size() <= prefix.size() + kRandomLength + 1 || name.substr(0, prefix.size()) != prefix)
        return 0;
    name.remove_prefix(prefix.size());
    const std::string_view random = name.substr(name.size() - kRandomLength);
    name.remove_suffix(kRandomLength);
    if (name.back() != '-')
        return 0;
    name.remove_suffix(1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0)
        return 0;
    for (char c : random)
        if (kNameLetters.find(c) == std::string_view::npos)
            return 0;
    return pid;
}

bool IsGone(pid_t pid)
{
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::string FolderOfPosixPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryName(const std::string& folder, const std::string& owner)
{
    thread_local std::mt19937_64 random(std::random_device {}() ^ static_cast<uint64_t>(getpid()));
    std::uniform_int_distribution<size_t> letter(0, kNameLetters.size() - 1);
    std::string name = (folder == "/" ? "" : folder) + "/" + Prefix(owner) + std::to_string(getpid()) + "-";
    for (size_t i = 0; i < kRandomLength; ++i)
        name.push_back(kNameLetters[letter(random)]);
    return name;
}

int CreateTemporary(const std::string& folder, const std::string& owner, std::string& name)
{
    RemoveStaleTemporaries(folder, owner);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = TemporaryName(folder, owner);
        const int fd = open(candidate.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& owner)
{
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> swept;
    {
        std::lock_guard lock(mutex);
        if (!swept.emplace(folder, owner).second)
            return;
    }
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    const int folderFd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const pid_t pid = OwnerProcess(entry->d_name, owner);
        struct stat st;
        if (pid != 0 && IsGone(pid) && fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode))
            unlinkat(folderFd, entry->d_name, 0);
    }
    closedir(listing);
}

} // namespace kernel
