// Little-endian loads and stores of fixed-width fields: the one place the byte order of stored
// and exchanged data is spelled out. ByteReader and ByteWriter use them; so may a codec that
// has checked a whole row's length once and then walks it. Header-only, for tools that link
// nothing of the layer.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace kernel {

// The value of the sizeof(T) bytes at `bytes`, least significant first. The caller has checked
// that they are there.
template <std::unsigned_integral T>
constexpr T LoadLE(const uint8_t* bytes)
{
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value | static_cast<T>(static_cast<T>(bytes[i]) << (8 * i)));
    return value;
}

template <std::unsigned_integral T>
T LoadLE(const std::byte* bytes)
{
    return LoadLE<T>(reinterpret_cast<const uint8_t*>(bytes));
}

// Writes `value` into the sizeof(T) bytes at `bytes`, least significant first.
template <std::unsigned_integral T>
constexpr void StoreLE(uint8_t* bytes, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// True when `count` records of `recordSize` bytes fit in `available` bytes. Checked by division,
// so a count read from hostile input cannot overflow the product.
constexpr bool FitsRecords(uint64_t count, size_t recordSize, size_t available)
{
    return recordSize == 0 || count <= available / recordSize;
}

} // namespace kernel
