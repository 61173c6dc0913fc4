// A file's bytes for tests that read one whole or damage a field of one on purpose.
#pragma once

#include <pravane/kernel/ByteOrder.h>

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testkit {

// The whole file at `path` in a container of single bytes (std::string, std::vector<uint8_t>,
// std::vector<std::byte>, ...); empty when it cannot be read.
template <class Bytes = std::string>
Bytes ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string whole { std::istreambuf_iterator<char>(in), {} };
    if constexpr (std::same_as<Bytes, std::string>) {
        return whole;
    } else {
        static_assert(sizeof(typename Bytes::value_type) == 1);
        const auto* first = reinterpret_cast<const typename Bytes::value_type*>(whole.data());
        return Bytes(first, first + whole.size());
    }
}

// Writes `value` least significant byte first at `at` in `bytes` (PatchLE<uint16_t>(file, 4, 7)).
// A field past the end fails the test and changes nothing.
template <std::unsigned_integral T, class Bytes>
void PatchLE(Bytes& bytes, size_t at, T value)
{
    static_assert(sizeof(typename Bytes::value_type) == 1);
    if (at + sizeof(T) > bytes.size()) {
        ADD_FAILURE() << "no field of " << sizeof(T) << " bytes at " << at;
        return;
    }
    kernel::StoreLE(reinterpret_cast<uint8_t*>(bytes.data()) + at, value);
}

} // namespace testkit
