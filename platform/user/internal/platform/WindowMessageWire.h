// Messages between programs: how one crosses a published window's socket, and what the window
// reads from a connection. A connection carries one message; the window answers with a status
// byte (accepted or refused) and, for a send, the 32-bit result.
#pragma once

#include <win32/WinTypes.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace user {

enum class WireKind : uint32_t {
    Post = 1,
    Send = 2,
};

struct WireMessage {
    WireKind kind = WireKind::Post;
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

inline constexpr size_t kWireMessageSize = 20; // tag, kind, message, wParam, lParam
inline constexpr uint8_t kWireAccepted = 1;
inline constexpr uint8_t kWireRefused = 0;

// Messages whose parameters are plain values everywhere: the null message, WM_CLOSE and the
// private and application ranges (WM_USER to 0xBFFF). System messages carry pointers or
// handles of the sender's process, and registered ids are numbered per process.
PLATFORM_API bool MayCrossPrograms(UINT message);

PLATFORM_API std::array<uint8_t, kWireMessageSize> EncodeWireMessage(const WireMessage& message);
// The message in the bytes, or none when they are short, carry another tag or kind, or a
// message that may not cross.
PLATFORM_API std::optional<WireMessage> DecodeWireMessage(std::span<const uint8_t> bytes);

// Reads exactly `size` bytes from a connection unless the peer stops first or `timeoutMs` pass
// in all, however the peer trickles its bytes.
PLATFORM_API bool ReceiveExactly(int fd, void* data, size_t size, int timeoutMs);

// Reads one message from a connection, giving up after `timeoutMs` in all however the peer
// trickles its bytes; none when the peer sent less, or something that does not decode.
PLATFORM_API std::optional<WireMessage> ReadWireMessage(int fd, int timeoutMs);

// True when the peer of a connected socket runs as this process's effective user.
PLATFORM_API bool PeerIsSameUser(int fd);

// A handle of the window another program published under the class, or null when none
// listens there now; the same class gives the same handle. FindWindowA asks here when no window
// of this program matches.
PLATFORM_API HWND FindPublishedWindow(const char* className);

} // namespace user
