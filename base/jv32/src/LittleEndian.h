// Little-endian encoding of the fixed-width values that jv32 stores in the registry and in
// files: 32-bit integers, IEEE floats and doubles, points and rectangles, field by field.
#pragma once

#include <win32/WinTypes.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace jv32 {

template <size_t N>
using Bytes = std::array<BYTE, N>;

template <class U>
void PutLE(BYTE* out, U value)
{
    for (size_t i = 0; i < sizeof(U); ++i)
        out[i] = static_cast<BYTE>(static_cast<uint64_t>(value) >> (8 * i));
}

template <class U>
U GetLE(const BYTE* in)
{
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return static_cast<U>(value);
}

inline Bytes<4> Encode(uint32_t value)
{
    Bytes<4> out;
    PutLE(out.data(), value);
    return out;
}
inline Bytes<4> Encode(int32_t value)
{
    return Encode(static_cast<uint32_t>(value));
}
inline Bytes<4> Encode(float value)
{
    return Encode(std::bit_cast<uint32_t>(value));
}
inline Bytes<8> Encode(double value)
{
    Bytes<8> out;
    PutLE(out.data(), std::bit_cast<uint64_t>(value));
    return out;
}
inline Bytes<8> Encode(POINT point)
{
    Bytes<8> out;
    PutLE(out.data(), static_cast<uint32_t>(point.x));
    PutLE(out.data() + 4, static_cast<uint32_t>(point.y));
    return out;
}
inline Bytes<16> Encode(RECT rect)
{
    Bytes<16> out;
    PutLE(out.data(), static_cast<uint32_t>(rect.left));
    PutLE(out.data() + 4, static_cast<uint32_t>(rect.top));
    PutLE(out.data() + 8, static_cast<uint32_t>(rect.right));
    PutLE(out.data() + 12, static_cast<uint32_t>(rect.bottom));
    return out;
}

inline void Decode(const Bytes<4>& in, uint32_t& value)
{
    value = GetLE<uint32_t>(in.data());
}
inline void Decode(const Bytes<4>& in, int32_t& value)
{
    value = static_cast<int32_t>(GetLE<uint32_t>(in.data()));
}
inline void Decode(const Bytes<4>& in, float& value)
{
    value = std::bit_cast<float>(GetLE<uint32_t>(in.data()));
}
inline void Decode(const Bytes<8>& in, double& value)
{
    value = std::bit_cast<double>(GetLE<uint64_t>(in.data()));
}
inline void Decode(const Bytes<8>& in, POINT& point)
{
    point.x = static_cast<LONG>(GetLE<uint32_t>(in.data()));
    point.y = static_cast<LONG>(GetLE<uint32_t>(in.data() + 4));
}
inline void Decode(const Bytes<16>& in, RECT& rect)
{
    rect.left = static_cast<LONG>(GetLE<uint32_t>(in.data()));
    rect.top = static_cast<LONG>(GetLE<uint32_t>(in.data() + 4));
    rect.right = static_cast<LONG>(GetLE<uint32_t>(in.data() + 8));
    rect.bottom = static_cast<LONG>(GetLE<uint32_t>(in.data() + 12));
}

} // namespace jv32
