// Case-insensitive lookups in folders: listings kept per folder and kept current by inotify.
#include "FolderListings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

// Enough for the folders a program works in at once; each kept listing holds a watch, which the
// system counts per user.
constexpr size_t kMaxKeptFolders = 64;

// IN_DELETE_SELF drops the listing as soon as its folder is gone, before the folder's inode
// number can name a new folder.
constexpr uint32_t kWatchedChanges
    = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// The names of one folder, grouped by their spelling with ASCII case folded.
class Listing {
public:
    void Add(std::string_view name)
    {
        std::vector<std::string>& names = m_names[Folded(name)];
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.emplace_back(name);
    }

    void Remove(std::string_view name)
    {
        const auto group = m_names.find(Folded(name));
        if (group == m_names.end())
            return;
        std::erase(group->second, name);
        if (group->second.empty())
            m_names.erase(group);
    }

    std::optional<std::string> Find(std::string_view name) const
    {
        const auto group = m_names.find(Folded(name));
        if (group == m_names.end())
            return std::nullopt;
        return *std::min_element(group->second.begin(), group->second.end());
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> m_names;
};

// Reads the names of the open folder `fd` (taken over and closed); false when it cannot be read.
bool ReadListing(int fd, Listing& listing)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            listing.Add(name);
    }
    closedir(dir);
    return true;
}

struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
    size_t operator()(const FolderId& id) const
    {
        return std::hash<uint64_t>()(static_cast<uint64_t>(id.inode) * 0x9E3779B97F4A7C15u ^ id.device);
    }
};

// The kept listings of one process. A folder is known by its device and inode, so a folder that
// is renamed keeps its listing and a path that comes to name another folder does not.
class KeptListings {
public:
    static KeptListings& Instance()
    {
        static KeptListings* const instance = new KeptListings; // lives as long as the process
        return *instance;
    }

    std::optional<std::string> Find(const std::string& folder, std::string_view name)
    {
        const std::lock_guard lock(m_mutex);
        if (!StartNotifications())
            return ListAndFind(folder, name);
        TakeChanges();
        struct stat st;
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::nullopt;
        if (Kept* kept = KeptFor({ st.st_dev, st.st_ino })) {
            kept->lastUse = ++m_uses;
            return kept->listing.Find(name);
        }
        return KeepAndFind(folder, name);
    }

private:
    struct Kept {
        int watch;
        Listing listing;
        uint64_t lastUse;
    };

    KeptListings()
    {
        // A child made by fork shares the parent's notification queue: whatever one of them
        // reads, the other never sees. The child starts afresh instead.
        pthread_atfork([] { Instance().m_mutex.lock(); }, [] { Instance().m_mutex.unlock(); },
            [] {
                KeptListings& self = Instance();
                self.Forget();
                self.m_mutex.unlock();
            });
    }

    static std::optional<std::string> ListAndFind(const std::string& folder, std::string_view name)
    {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        Listing listing;
        if (fd < 0 || !ReadListing(fd, listing))
            return std::nullopt;
        return listing.Find(name);
    }

    bool StartNotifications()
    {
        if (m_notifications < 0 && !m_unavailable) {
            m_notifications = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            m_unavailable = m_notifications < 0;
        }
        return m_notifications >= 0;
    }

    // Drops every listing and the notifications with them; they start again on the next call.
    void Forget()
    {
        if (m_notifications >= 0)
            close(m_notifications);
        m_notifications = -1;
        m_kept.clear();
        m_folderOfWatch.clear();
    }

    Kept* KeptFor(const FolderId& id)
    {
        const auto found = m_kept.find(id);
        return found == m_kept.end() ? nullptr : &found->second;
    }

    // Watches the folder before reading it, so that no change falls between the two: a change
    // made while it is read is applied again from its notification, which leaves the same names.
    std::optional<std::string> KeepAndFind(const std::string& folder, std::string_view name)
    {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) {
            if (fd >= 0)
                close(fd);
            return std::nullopt;
        }
        if (m_kept.size() >= kMaxKeptFolders)
            DropLeastUsed();
        // The watch goes on the folder just opened, even if its path is being replaced.
        const std::string opened = "/proc/self/fd/" + std::to_string(fd);
        const int watch = inotify_add_watch(m_notifications, opened.c_str(), kWatchedChanges);
        Listing listing;
        if (!ReadListing(fd, listing)) {
            if (watch >= 0)
                inotify_rm_watch(m_notifications, watch);
            return std::nullopt;
        }
        std::optional<std::string> found = listing.Find(name);
        if (watch >= 0) { // without a watch (the system's limit reached) the listing is not kept
            const FolderId id { st.st_dev, st.st_ino };
            m_kept[id] = Kept { watch, std::move(listing), ++m_uses };
            m_folderOfWatch[watch] = id;
        }
        return found;
    }

    void DropLeastUsed()
    {
        const auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        inotify_rm_watch(m_notifications, oldest->second.watch);
        m_folderOfWatch.erase(oldest->second.watch);
        m_kept.erase(oldest);
    }

    void TakeChanges()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = read(m_notifications, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return; // EAGAIN: nothing more has happened
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (!Apply(*event))
                    return;
            }
        }
    }

    // False when the notifications were dropped and the rest of the buffer means nothing.
    bool Apply(const inotify_event& event)
    {
        if (event.mask & IN_Q_OVERFLOW) { // changes were lost: no listing can be trusted
            Forget();
            StartNotifications();
            return false;
        }
        const auto folder = m_folderOfWatch.find(event.wd);
        if (folder == m_folderOfWatch.end())
            return true; // a watch dropped earlier
        if (event.mask & (IN_DELETE_SELF | IN_IGNORED)) { // the system ends the watch itself
            m_kept.erase(folder->second);
            m_folderOfWatch.erase(folder);
            return true;
        }
        if (event.len == 0)
            return true;
        Listing& listing = m_kept.at(folder->second).listing;
        const std::string_view name(event.name); // padded with NULs to its length
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
            listing.Add(name);
        else if (event.mask & (IN_DELETE | IN_MOVED_FROM))
            listing.Remove(name);
        return true;
    }

    std::mutex m_mutex;
    int m_notifications = -1;
    bool m_unavailable = false; // the system refused notifications: every call lists
    uint64_t m_uses = 0;
    std::unordered_map<FolderId, Kept, FolderIdHash> m_kept;
    std::unordered_map<int, FolderId> m_folderOfWatch;
};

} // namespace

std::optional<std::string> FindEntryNoCase(const std::string& folder, std::string_view name)
{
    return KeptListings::Instance().Find(folder, name);
}

} // namespace kernel
