// Published windows: each listens on a socket named after its class, on a thread of its own
// that checks the peer, reads one message per connection and hands it to the window's queue.
// Remote handles name the windows other programs published.
#include "windows/RemoteWindows.h"

#include "windows/WindowLifetime.h"
#include "windows/WindowObject.h"

#include <platform/Clock.h>
#include <platform/HandleTable.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/user/PublishedWindows.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace user {

namespace {

constexpr int kReadTimeoutMs = 1000; // for the peer to send its one message
constexpr int kPostAnswerMs = 2000; // for the window's thread to take a post
constexpr int kSendAnswerMs = 5000; // for the window procedure's answer to a send

// The socket's file name: the class name upper-cased, as class names ignore case. Names that
// could step out of the folder or hide in it are refused.
std::string SocketNameOfClass(std::string_view className)
{
    // Refusing a leading dot also refuses "." and "..", and the character test below keeps out the
    // slash.
    if (className.empty() || className.size() > 64 || className.front() == '.')
        return {};
    std::string name;
    for (char c : className) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == '.';
        if (!plain)
            return {};
        // Only ASCII letters are changed, whatever the locale, so that publisher and finder arrive
        // at the same name: "My-App.1" becomes "MY-APP.1".
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The path must be shorter than the array, as the copy below includes the terminating zero.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connection to the socket at `path`, or -1.
int ConnectTo(const std::string& path)
{
    sockaddr_un address {};
    if (!FillAddress(path, address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A stream socket may take only part of the data, so the loop goes on from where the last send
// stopped. MSG_NOSIGNAL turns a peer that has closed into a plain failure; otherwise SIGPIPE could
// end the program, for instance when answering a probe from FindPublishedWindow.
bool SendAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// What one listener thread works with. The thread holds a reference to it, so the object must stay
// at its address until Stop has joined the thread. The shared queue pointer keeps the queue alive
// for a message being served while the window goes away.
struct Publication {
    HWND hwnd = nullptr;
    std::shared_ptr<MessageQueue> queue;
    std::string path;
    ino_t socketInode = 0;
    int listenFd = -1;
    int stopRead = -1;
    int stopWrite = -1;
    std::atomic<bool> stopping { false };
    std::thread listener;
};

// The reply is one status byte, followed by four result bytes only when there is a result.
// DeliverToRemoteWindow reads it in the same two steps. A failed send is ignored, since the peer
// may have stopped waiting.
void Answer(int fd, uint8_t status, std::optional<LRESULT> result = std::nullopt)
{
    uint8_t reply[5] { status };
    size_t size = 1;
    if (result) {
        // Only the low 32 bits travel: -1 goes out as 0xFFFFFFFF and the receiver's cast to
        // int32_t makes it -1 again.
        const auto value = static_cast<uint32_t>(*result);
        std::memcpy(reply + 1, &value, sizeof value); // the answer's bytes in the host's order
        size = sizeof reply;
    }
    SendAll(fd, reply, size);
}

// Handles one connection on the listener thread. The peer is checked before its message is read,
// and the window procedure is not called here: the message goes to the window's queue, and for a
// send this thread waits for the promise that AnswerIncomingSends fulfils.
void Serve(Publication& publication, int fd)
{
    if (!PeerIsSameUser(fd))
        return Answer(fd, kWireRefused);
    const std::optional<WireMessage> wire = ReadWireMessage(fd, kReadTimeoutMs);
    if (!wire)
        return Answer(fd, kWireRefused);
    const MSG msg { publication.hwnd, wire->message, static_cast<WPARAM>(wire->wParam),
        static_cast<LPARAM>(wire->lParam), NowMs(), {} };
    if (wire->kind == WireKind::Post) {
        // For a post, accepted means queued, not handled, so no result follows the status.
        publication.queue->Post(msg);
        return Answer(fd, kWireAccepted);
    }
    // The promise travels with the queued send. If it is destroyed unfulfilled, the future becomes
    // ready and get() throws future_error, which ends the wait early.
    auto reply = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> answer = reply->get_future();
    publication.queue->PostIncomingSend({ msg, std::move(reply) });
    // Waited for in slices so that unpublishing the window is not held up by a busy procedure.
    for (int waited = 0; waited < kSendAnswerMs && !publication.stopping; waited += 50) {
        if (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            continue;
        try {
            return Answer(fd, kWireAccepted, answer.get());
        } catch (const std::future_error&) {
            break; // the procedure ended by an exception: no answer
        }
    }
    // A refusal after the time limit does not withdraw the send: it may still be in the queue and
    // be handled later, with nobody reading its answer.
    Answer(fd, kWireRefused);
}

// Connections are served one after another, so while a send waits for its answer later ones wait
// in the listen backlog. The poll has no time limit; the stop pipe is what ends it when no
// connection comes.
void Listen(Publication& publication)
{
    for (;;) {
        pollfd ready[2] { { publication.listenFd, POLLIN, 0 }, { publication.stopRead, POLLIN, 0 } };
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (ready[1].revents || publication.stopping)
            return;
        const int fd = accept4(publication.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        Serve(publication, fd);
        close(fd);
    }
}

// The flag ends a wait in Serve within about 50 ms, and the byte in the pipe wakes a poll that is
// blocked. The descriptors are closed only after the join, because the listener uses them until
// then and a closed number could be reused for another file.
void Stop(Publication& publication)
{
    publication.stopping = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(publication.stopWrite, &wake, 1);
    if (publication.listener.joinable())
        publication.listener.join();
    // The name is removed only while it still holds this socket, not a successor's.
    struct stat info { };
    if (lstat(publication.path.c_str(), &info) == 0 && info.st_ino == publication.socketInode)
        unlink(publication.path.c_str());
    for (int fd : { publication.listenFd, publication.stopRead, publication.stopWrite })
        if (fd >= 0)
            close(fd);
}

// Every publication of the process, stopped when the window goes or the process ends.
class Publications {
public:
    ~Publications()
    {
        std::lock_guard lock(m_mutex);
        for (auto& [hwnd, publication] : m_byWindow)
            Stop(*publication);
    }

    bool Has(HWND hwnd)
    {
        std::lock_guard lock(m_mutex);
        return m_byWindow.contains(hwnd);
    }

    // The window must not be in the map yet, which PublishWindow checks with Has. The map holds
    // pointers, so later insertions do not move the object that the listener refers to.
    void Add(std::unique_ptr<Publication> publication)
    {
        std::lock_guard lock(m_mutex);
        Publication& added = *publication;
        m_byWindow.emplace(added.hwnd, std::move(publication));
        added.listener = std::thread([&added] { Listen(added); });
    }

    // The observer calls this for windows that were not published too, so finding nothing is
    // normal. The entry is taken out under the lock but stopped outside it, as the join can take a
    // while and would hold up calls for other windows.
    void Remove(HWND hwnd)
    {
        std::unique_ptr<Publication> removed;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_byWindow.find(hwnd);
            if (it == m_byWindow.end())
                return;
            removed = std::move(it->second);
            m_byWindow.erase(it);
        }
        Stop(*removed);
    }

private:
    std::mutex m_mutex;
    std::map<HWND, std::unique_ptr<Publication>> m_byWindow;
};

// The observer is registered once, on first use, so that a destroyed window is unpublished without
// its owner asking.
Publications& ThePublications()
{
    static Publications publications;
    static const bool watching = [] {
        WindowGoneObservers().push_back([](HWND hwnd) { ThePublications().Remove(hwnd); });
        return true;
    }();
    (void)watching;
    return publications;
}

// Binds the socket, replacing one a program that ended left behind; -1 with the reason.
int BindSocket(const std::string& path, std::string& problem)
{
    sockaddr_un address {};
    if (!FillAddress(path, address)) {
        problem = path + ": too long for a socket's path";
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        problem = std::string("cannot make a socket: ") + std::strerror(errno);
        return -1;
    }
    const auto bindIt
        = [&] { return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0; };
    if (bindIt())
        return fd;
    // Saved at once, because lstat and the calls after it may overwrite errno.
    const int error = errno;
    struct stat info { };
    if (error != EADDRINUSE) {
        problem = path + ": " + std::strerror(error);
    } else if (lstat(path.c_str(), &info) == 0 && !S_ISSOCK(info.st_mode)) {
        problem = path + ": not a socket; left as it is";
    } else if (const int live = ConnectTo(path); live >= 0) {
        close(live);
        problem = path + ": a running program has published a window of this class";
    } else if (unlink(path.c_str()) == 0 && bindIt()) {
        return fd; // the socket of a program that ended
    } else {
        problem = path + ": " + std::strerror(errno);
    }
    close(fd);
    return -1;
}

// Holds a name and no connection: DeliverToRemoteWindow connects anew for each message, so a
// handle works again once another program publishes the same class.
struct RemoteWindow {
    std::string socketName;
};

kernel::HandleTable<RemoteWindow>& RemoteTable()
{
    static kernel::HandleTable<RemoteWindow> table(kernel::HandleKind::RemoteWindow);
    return table;
}

} // namespace

// Returns true at once for a window that is already published. Otherwise it binds the socket,
// notes its inode, makes the stop pipe and starts the listener; a failure gives the reason in
// problem.
bool PublishWindow(HWND hwnd, std::string& problem)
{
    return kernel::ExportBoundary(false, [&]() -> bool {
        const Window* w = FindWindowObject(hwnd);
        if (!w || !IsTopLevel(*w)) {
            problem = "only a top-level window of this program can be published";
            return false;
        }
        const std::string name = SocketNameOfClass(w->cls->name);
        if (name.empty()) {
            problem = "the class name \"" + w->cls->name + "\" cannot name a socket";
            return false;
        }
        Publications& publications = ThePublications();
        if (publications.Has(hwnd))
            return true;
        const std::string folder = PublishedWindowFolder(true, problem);
        if (folder.empty())
            return false;
        auto publication = std::make_unique<Publication>();
        publication->hwnd = hwnd;
        publication->queue = w->queue;
        publication->path = folder + "/" + name;
        publication->listenFd = BindSocket(publication->path, problem);
        if (publication->listenFd < 0)
            return false;
        struct stat info { };
        int stop[2] { -1, -1 };
        // The inode is read now so that Stop can later tell this socket from one that has replaced
        // it under the same path. The backlog of 16 holds connections that arrive while another is
        // being served.
        if (lstat(publication->path.c_str(), &info) != 0 || listen(publication->listenFd, 16) != 0
            || pipe2(stop, O_CLOEXEC) != 0) {
            problem = publication->path + ": " + std::strerror(errno);
            unlink(publication->path.c_str());
            close(publication->listenFd);
            return false;
        }
        publication->socketInode = info.st_ino;
        publication->stopRead = stop[0];
        publication->stopWrite = stop[1];
        // Comes last, as Add starts the listener thread, which reads the descriptors set above.
        publications.Add(std::move(publication));
        return true;
    });
}

HWND FindPublishedWindow(const char* className)
{
    const std::string name = className ? SocketNameOfClass(className) : std::string();
    std::string problem;
    const std::string folder = name.empty() ? std::string() : PublishedWindowFolder(false, problem);
    if (folder.empty())
        return nullptr;
    const int probe = ConnectTo(folder + "/" + name);
    if (probe < 0)
        return nullptr; // nothing listens: a socket left behind names no window
    close(probe);
    static std::mutex mutex;
    static std::map<std::string, DWORD> handles;
    std::lock_guard lock(mutex);
    // One handle is kept per socket name, so finding "editor" and then "EDITOR" gives the same
    // HWND. A new entry starts at 0, meaning no handle has been made.
    DWORD& value = handles[name];
    if (value == 0)
        value = RemoteTable().Add(std::make_unique<RemoteWindow>(RemoteWindow { name }));
    return kernel::MakeHandle<HWND>(value);
}

// Tells only that the handle came from FindPublishedWindow, not that the publisher is still
// running.
bool IsRemoteWindow(HWND hwnd)
{
    return RemoteTable().Find(HandleToULong(hwnd)) != nullptr;
}

// Sends one message over a connection of its own. An accepted post gives 0 and a send gives the
// procedure's result; nullopt means that no acceptance, or no complete result, arrived.
std::optional<LRESULT> DeliverToRemoteWindow(HWND hwnd, WireKind kind, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const RemoteWindow* remote = RemoteTable().Find(HandleToULong(hwnd));
    // The wire carries 32 bits for each parameter, so larger values are refused rather than cut. A
    // 64-bit wParam of -1 does not fit, while an lParam of -1 does.
    const bool fits = wParam <= std::numeric_limits<uint32_t>::max()
        && lParam >= std::numeric_limits<int32_t>::min() && lParam <= std::numeric_limits<int32_t>::max();
    if (!remote || !MayCrossPrograms(msg) || !fits)
        return std::nullopt;
    std::string problem;
    const std::string folder = PublishedWindowFolder(false, problem);
    const int fd = folder.empty() ? -1 : ConnectTo(folder + "/" + remote->socketName);
    if (fd < 0)
        return std::nullopt;
    const auto frame
        = EncodeWireMessage({ kind, msg, static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam) });
    uint8_t status = kWireRefused;
    uint32_t result = 0;
    // The extra second covers the time the publisher may spend reading: 6000 ms for a send and
    // 3000 ms for a post. A publisher that gives up after 5000 ms can thus still deliver its
    // refusal.
    const int timeoutMs = (kind == WireKind::Send ? kSendAnswerMs : kPostAnswerMs) + kReadTimeoutMs;
    const bool answered = SendAll(fd, frame.data(), frame.size()) && ReceiveExactly(fd, &status, 1, timeoutMs)
        && status == kWireAccepted
        && (kind == WireKind::Post || ReceiveExactly(fd, &result, sizeof result, timeoutMs));
    close(fd);
    if (!answered)
        return std::nullopt;
    return static_cast<LRESULT>(static_cast<int32_t>(result));
}

// Fulfils the promises that Serve waits on. The window is looked up for each message, since an
// earlier one may have destroyed it, and a missing window answers 0. If the procedure throws,
// set_value is not reached and the promise is dropped with the send, which Serve answers as
// refused.
void AnswerIncomingSends(MessageQueue& queue)
{
    while (std::optional<IncomingSend> send = queue.TakeIncomingSend()) {
        Window* w = FindWindowObject(send->msg.hwnd);
        send->reply->set_value(w ? CallProc(*w, send->msg.message, send->msg.wParam, send->msg.lParam) : 0);
    }
}

} // namespace user
