// Turns to write a hive: a ticket counter in a file beside the hive, and one lock byte per
// ticket. A writer takes the next ticket and locks its byte in one step, then waits for the byte
// of the ticket before it, which that writer holds until its write is done. The kernel lets a
// dead process's locks go, so a crashed writer holds nobody up. The queue only orders writers;
// SQLite's lock still keeps their transactions apart.
#include "RegistryWriters.h"

#include <pravane/kernel/ByteOrder.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace kernel {

namespace {

// The next ticket, 8 bytes little-endian; its bytes are locked while a ticket is taken. A damaged
// counter only changes which bytes the tickets use.
constexpr off_t kCounterOffset = 0;
constexpr off_t kCounterSize = 8;
// Ticket t locks byte kFirstPlace + t % kPlaces: far more places than processes can wait at once.
// Locks beyond the end of a file need no bytes there, so the file stays 8 bytes long.
constexpr off_t kFirstPlace = off_t { 1 } << 20;
constexpr uint64_t kPlaces = uint64_t { 1 } << 20;

enum class Wait { Yes, No };

// Locks or unlocks bytes for this opening of the file (not for the process: other hives'
// openings and forked children hold locks of their own).
bool SetLock(int fd, off_t start, off_t length, short type, Wait wait)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    int command = wait == Wait::Yes ? F_OFD_SETLKW : F_OFD_SETLK;
    for (;;) {
        if (fcntl(fd, command, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

off_t PlaceOf(uint64_t ticket)
{
    return kFirstPlace + static_cast<off_t>(ticket % kPlaces);
}

std::optional<uint64_t> ReadCounter(int fd)
{
    // Bytes past a short file's end stay 0: a new, empty file starts at ticket 0.
    std::array<uint8_t, kCounterSize> bytes {};
    if (pread(fd, bytes.data(), bytes.size(), kCounterOffset) < 0)
        return std::nullopt;
    return LoadLE<uint64_t>(bytes.data());
}

bool WriteCounter(int fd, uint64_t ticket)
{
    std::array<uint8_t, kCounterSize> bytes;
    StoreLE(bytes.data(), ticket);
    return pwrite(fd, bytes.data(), bytes.size(), kCounterOffset) == static_cast<ssize_t>(bytes.size());
}

} // namespace

RegistryWriters::RegistryWriters(const std::string& hivePath)
    : m_fd(open((hivePath + "-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
{
}

RegistryWriters::~RegistryWriters()
{
    if (m_fd != -1)
        close(m_fd);
}

void RegistryWriters::Enter()
{
    if (m_fd == -1 || !SetLock(m_fd, kCounterOffset, kCounterSize, F_WRLCK, Wait::Yes))
        return;
    std::optional<uint64_t> ticket = ReadCounter(m_fd);
    // The place is locked before the counter moves on, so the next writer always finds it held.
    bool queued = ticket && SetLock(m_fd, PlaceOf(*ticket), 1, F_WRLCK, Wait::No);
    if (queued && !WriteCounter(m_fd, *ticket + 1)) {
        SetLock(m_fd, PlaceOf(*ticket), 1, F_UNLCK, Wait::No);
        queued = false;
    }
    SetLock(m_fd, kCounterOffset, kCounterSize, F_UNLCK, Wait::No);
    if (!queued)
        return; // SQLite's lock alone, as without a lock file
    m_place = PlaceOf(*ticket);
    off_t before = PlaceOf(*ticket + kPlaces - 1);
    if (SetLock(m_fd, before, 1, F_WRLCK, Wait::Yes))
        SetLock(m_fd, before, 1, F_UNLCK, Wait::No);
}

void RegistryWriters::Leave()
{
    if (m_place)
        SetLock(m_fd, *m_place, 1, F_UNLCK, Wait::No);
    m_place.reset();
}

} // namespace kernel
