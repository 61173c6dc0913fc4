// Blocks of 32-bit little-endian integers, as the host's pieces store their attributes.
#pragma once

#include <chunkio32/DRIFF.h>

#include <cstddef>
#include <initializer_list>

namespace wordhost {

// Writes one block of the values; 0 on success, as DRIFF::MakeBlock answers.
DWORD WriteInts(DRIFF& riff, const char* name, std::initializer_list<int> values);
// Reads a block of exactly `count` values; false (values untouched) otherwise.
bool ReadInts(DRIFF& riff, const char* name, int* values, size_t count);

} // namespace wordhost
