// Writing dictionary files so that a failed write or a killed process leaves the old file or
// the new one at the dictionary's name, never a mix: the new contents go whole to a temporary
// file beside it, which then takes the name in one rename.
#pragma once

#include "Dictionary.h"

#include <span>
#include <string>

namespace spell {

// Writable dictionaries are opened sharing deletion only: no other handle may read or write
// them, but their own replacement may rename over them while they are open.
constexpr DWORD kWritableShare = FILE_SHARE_DELETE;

enum class Durability {
    Synced, // on disk before the rename, so a power cut also leaves the old or the new file
    Unsynced, // still all or nothing for a killed process
};

// Makes a new dictionary file at name holding bytes; returns its open handle (read and write,
// kWritableShare), or INVALID_HANDLE_VALUE with nothing left at name when the name is taken or
// a step fails. The last error then says why.
HANDLE CreateDictionaryFile(const std::string& name, std::span<const uint8_t> bytes);

// Replaces the whole file of an open writable dictionary by bytes, which begin with header; the
// context takes the header and reads the new file from then on. False with the file and the
// context as they were, the last error saying why.
bool ReplaceDictionaryFile(
    Dictionary& dict, const DictHeader& header, std::span<const uint8_t> bytes, Durability durability);

} // namespace spell
