// The byte form of a message between programs, and the socket folder of published windows.
#include <platform/WindowMessageWire.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/user/PublishedWindows.h>
#include <win32/Messages.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace user {

namespace {

constexpr uint32_t kWireTag = 0x4D575650; // "PVWM" read as little-endian bytes

// The folder is usable only when it is a real folder (not a link) of this user that no one
// else may enter or change.
bool IsPrivateFolder(const std::string& path, std::string& problem)
{
    struct stat info { };
    if (lstat(path.c_str(), &info) != 0) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        problem = path + ": not a folder; the published windows' sockets are not kept there";
        return false;
    }
    if (info.st_uid != geteuid()) {
        problem = path + ": belongs to another user; the published windows' sockets are not kept there";
        return false;
    }
    if ((info.st_mode & 077) != 0) {
        problem = path + ": open to other users; the published windows' sockets are not kept there";
        return false;
    }
    return true;
}

bool MakePrivateFolder(const std::string& path, bool create, std::string& problem)
{
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = path + ": cannot be made: " + std::strerror(errno);
        return false;
    }
    return IsPrivateFolder(path, problem);
}

} // namespace

bool MayCrossPrograms(UINT message)
{
    return message == WM_NULL || message == WM_CLOSE || (message >= WM_USER && message <= 0xBFFF);
}

std::array<uint8_t, kWireMessageSize> EncodeWireMessage(const WireMessage& message)
{
    kernel::ByteWriter writer;
    writer.WriteU32LE(kWireTag);
    writer.WriteU32LE(static_cast<uint32_t>(message.kind));
    writer.WriteU32LE(message.message);
    writer.WriteU32LE(message.wParam);
    writer.WriteU32LE(static_cast<uint32_t>(message.lParam));
    std::array<uint8_t, kWireMessageSize> bytes {};
    std::copy_n(writer.Bytes().begin(), bytes.size(), bytes.begin());
    return bytes;
}

std::optional<WireMessage> DecodeWireMessage(std::span<const uint8_t> bytes)
{
    kernel::ByteReader reader(bytes);
    uint32_t tag = 0, kind = 0, message = 0, wParam = 0, lParam = 0;
    if (!reader.ReadU32LE(tag) || !reader.ReadU32LE(kind) || !reader.ReadU32LE(message)
        || !reader.ReadU32LE(wParam) || !reader.ReadU32LE(lParam) || tag != kWireTag)
        return std::nullopt;
    if (kind != static_cast<uint32_t>(WireKind::Post) && kind != static_cast<uint32_t>(WireKind::Send))
        return std::nullopt;
    if (!MayCrossPrograms(message))
        return std::nullopt;
    return WireMessage { static_cast<WireKind>(kind), message, wParam, static_cast<int32_t>(lParam) };
}

bool ReceiveExactly(int fd, void* data, size_t size, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto* bytes = static_cast<uint8_t*>(data);
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready { fd, POLLIN, 0 };
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        const ssize_t got = recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

std::optional<WireMessage> ReadWireMessage(int fd, int timeoutMs)
{
    std::array<uint8_t, kWireMessageSize> bytes {};
    if (!ReceiveExactly(fd, bytes.data(), bytes.size(), timeoutMs))
        return std::nullopt;
    return DecodeWireMessage(bytes);
}

bool PeerIsSameUser(int fd)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
        && peer.uid == geteuid();
}

std::string PublishedWindowFolder(bool create, std::string& problem)
{
    std::string base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        base = runtime;
        if (!IsPrivateFolder(base, problem))
            return {};
        base += "/pravane";
    } else {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error) {
            problem = "no temporary folder for the published windows' sockets";
            return {};
        }
        base = (temporary / ("pravane-" + std::to_string(geteuid()))).string();
    }
    const std::string folder = base + "/wnd";
    if (!MakePrivateFolder(base, create, problem) || !MakePrivateFolder(folder, create, problem))
        return {};
    return folder;
}

} // namespace user
