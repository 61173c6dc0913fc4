// Writing dictionary files so that a failed write or a killed process leaves the old file or
// the new one at the dictionary's name, never a mix: the new contents go whole to a temporary
// file beside it, which then takes the name in one rename. Writers in several processes take
// turns through a lock on the file.
#pragma once

#include "Dictionary.h"

#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/FileUpdateLock.h>

#include <memory>
#include <span>
#include <string>

namespace spell {

// Writable dictionaries are opened sharing deletion only: no other handle may read or write
// them, but their own replacement may rename over them while they are open.
constexpr DWORD kWritableShare = FILE_SHARE_DELETE;

using kernel::Durability;

// Makes a new dictionary file at name holding bytes; returns its open handle (read and write,
// kWritableShare), or INVALID_HANDLE_VALUE with nothing left at name when the name is taken or
// a step fails. The last error then says why.
HANDLE CreateDictionaryFile(const std::string& name, std::span<const uint8_t> bytes);

// Replaces the whole file of an open writable dictionary by bytes, which begin with header; the
// context takes the header and reads the new file from then on. False with the file and the
// context as they were, the last error saying why. True with the last error ERROR_SUCCESS, or
// the folder sync's error when the new file is in place but its folder could not be synced (the
// rename may not survive a power cut).
bool ReplaceDictionaryFile(
    Dictionary& dict, const DictHeader& header, std::span<const uint8_t> bytes, Durability durability);

// Takes the lock of a writable dictionary for one read-modify-replace, first waiting for every
// other writer, and reopens the dictionary when another process has replaced its file since it
// was read. Null with the last error set when the file cannot be locked or reopened.
std::unique_ptr<kernel::FileUpdateLock> LockForUpdate(Dictionary& dict);

// Opens the file now at the dictionary's name in place of the one the context holds, and reads
// its header anew (defined with Open). False with the context as it was and the last error set.
bool Reopen(Dictionary& dict);

} // namespace spell
