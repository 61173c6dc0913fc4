// ReadKey and WriteKey: one overload per value type over the checked single-value access.
#include <jv32/Settings.h>

#include "RegistryAccess.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <win32/Registry.h>

#include <array>
#include <bit>
#include <cstring>
#include <span>

using namespace jv32;

namespace {

constexpr ValueShape kStringShape { REG_SZ, 0, Termination::String };
constexpr ValueShape kMultiStringShape { REG_MULTI_SZ, 0, Termination::MultiString };
constexpr ValueShape kBinaryShape { REG_BINARY, 0, Termination::None };

// The stored forms of fixed-size values: little-endian fields, a point as x then y, a rectangle
// as left, top, right, bottom; each as long as the value itself.
static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16);

void Encode(kernel::ByteWriter& out, uint32_t value)
{
    out.WriteU32LE(value);
}
void Encode(kernel::ByteWriter& out, int32_t value)
{
    out.WriteU32LE(static_cast<uint32_t>(value));
}
void Encode(kernel::ByteWriter& out, float value)
{
    out.WriteU32LE(std::bit_cast<uint32_t>(value));
}
void Encode(kernel::ByteWriter& out, double value)
{
    out.WriteU64LE(std::bit_cast<uint64_t>(value));
}
void Encode(kernel::ByteWriter& out, POINT point)
{
    Encode(out, point.x);
    Encode(out, point.y);
}
void Encode(kernel::ByteWriter& out, RECT rect)
{
    for (LONG side : { rect.left, rect.top, rect.right, rect.bottom })
        Encode(out, side);
}

bool Decode(kernel::ByteReader& in, uint32_t& value)
{
    return in.ReadU32LE(value);
}
bool Decode(kernel::ByteReader& in, int32_t& value)
{
    return in.ReadS32LE(value);
}
bool Decode(kernel::ByteReader& in, float& value)
{
    uint32_t bits = 0;
    if (!in.ReadU32LE(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}
bool Decode(kernel::ByteReader& in, double& value)
{
    uint64_t bits = 0;
    if (!in.ReadU64LE(bits))
        return false;
    value = std::bit_cast<double>(bits);
    return true;
}
bool Decode(kernel::ByteReader& in, POINT& point)
{
    return Decode(in, point.x) && Decode(in, point.y);
}
bool Decode(kernel::ByteReader& in, RECT& rect)
{
    return Decode(in, rect.left) && Decode(in, rect.top) && Decode(in, rect.right) && Decode(in, rect.bottom);
}

// Reads a fixed-size value of `type` and decodes it into `out` only when the read succeeded.
template <class T>
bool ReadFixed(ULONG root, const char* key, const char* value, DWORD type, T& out)
{
    std::array<BYTE, sizeof(T)> bytes {};
    if (!ReadValue(root, key, value, { type, static_cast<DWORD>(bytes.size()), Termination::None }, bytes))
        return false;
    kernel::ByteReader in { std::span<const BYTE>(bytes) };
    return Decode(in, out);
}

template <class T>
bool WriteFixed(ULONG root, const char* key, const char* value, DWORD type, T number)
{
    kernel::ByteWriter bytes;
    Encode(bytes, number);
    return WriteValue(root, key, value, type, bytes.Bytes());
}

std::span<BYTE> BufferOf(void* buffer, ULONG size)
{
    return { static_cast<BYTE*>(buffer), size };
}

std::span<const BYTE> TextOf(const char* text, size_t size)
{
    return { reinterpret_cast<const BYTE*>(text), size };
}

} // namespace

int ReadKey(ULONG root, const char* key, const char* value, char* buffer, ULONG size)
{
    return ReadValue(root, key, value, kStringShape, BufferOf(buffer, size));
}

int ReadKey(ULONG root, const char* key, const char* value, char* buffer, ULONG size, int)
{
    return ReadValue(root, key, value, kMultiStringShape, BufferOf(buffer, size));
}

int ReadKey(ULONG root, const char* key, const char* value, void* buffer, ULONG size, ULONG&)
{
    return ReadValue(root, key, value, kBinaryShape, BufferOf(buffer, size));
}

int ReadKey(ULONG root, const char* key, const char* value, RECT& rect)
{
    return ReadFixed(root, key, value, REG_BINARY, rect);
}

int ReadKey(ULONG root, const char* key, const char* value, POINT& point)
{
    return ReadFixed(root, key, value, REG_BINARY, point);
}

int ReadKey(ULONG root, const char* key, const char* value, double& number)
{
    return ReadFixed(root, key, value, REG_BINARY, number);
}

int ReadKey(ULONG root, const char* key, const char* value, float& number)
{
    return ReadFixed(root, key, value, REG_BINARY, number);
}

int ReadKey(ULONG root, const char* key, const char* value, int& number)
{
    return ReadFixed(root, key, value, REG_DWORD, number);
}

int ReadKey(ULONG root, const char* key, const char* value, ULONG& number)
{
    return ReadFixed(root, key, value, REG_DWORD, number);
}

int WriteKey(ULONG root, const char* key, const char* value, void* data, ULONG size)
{
    return WriteValue(root, key, value, REG_BINARY, { static_cast<const BYTE*>(data), size });
}

int WriteKey(ULONG root, const char* key, const char* value, ULONG number)
{
    return WriteFixed(root, key, value, REG_DWORD, number);
}

int WriteKey(ULONG root, const char* key, const char* value, int number)
{
    return WriteFixed(root, key, value, REG_DWORD, static_cast<uint32_t>(number));
}

int WriteKey(ULONG root, const char* key, const char* value, float number)
{
    return WriteFixed(root, key, value, REG_BINARY, number);
}

int WriteKey(ULONG root, const char* key, const char* value, double number)
{
    return WriteFixed(root, key, value, REG_BINARY, number);
}

int WriteKey(ULONG root, const char* key, const char* value, const char* text)
{
    return text && WriteValue(root, key, value, REG_SZ, TextOf(text, std::strlen(text) + 1));
}

int WriteKey(ULONG root, const char* key, const char* value, const char* buffer, int length)
{
    return length >= 0
        && WriteValue(root, key, value, REG_MULTI_SZ, TextOf(buffer, static_cast<size_t>(length)));
}

int WriteKey(ULONG root, const char* key, const char* value, RECT rect)
{
    return WriteFixed(root, key, value, REG_BINARY, rect);
}

int WriteKey(ULONG root, const char* key, const char* value, POINT point)
{
    return WriteFixed(root, key, value, REG_BINARY, point);
}
