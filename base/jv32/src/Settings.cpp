// ReadKey and WriteKey: one overload per value type over the checked single-value access.
#include <jv32/Settings.h>

#include "LittleEndian.h"
#include "RegistryAccess.h"

#include <win32/Registry.h>

#include <cstring>

using namespace jv32;

namespace {

constexpr ValueShape kStringShape { REG_SZ, 0, Termination::String };
constexpr ValueShape kMultiStringShape { REG_MULTI_SZ, 0, Termination::MultiString };
constexpr ValueShape kBinaryShape { REG_BINARY, 0, Termination::None };

// Reads a fixed-size value of `type` and decodes it into `out` only when the read succeeded.
template <class T>
bool ReadFixed(ULONG root, const char* key, const char* value, DWORD type, T& out)
{
    decltype(Encode(out)) bytes {};
    if (!ReadValue(root, key, value, { type, static_cast<DWORD>(bytes.size()), Termination::None }, bytes))
        return false;
    Decode(bytes, out);
    return true;
}

template <class T>
bool WriteFixed(ULONG root, const char* key, const char* value, DWORD type, T number)
{
    auto bytes = Encode(number);
    return WriteValue(root, key, value, type, bytes);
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
