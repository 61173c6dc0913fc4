// Opening settings keys by root value and reading or writing one checked value: the common
// ground of every registry settings function.
#pragma once

#include <win32/WinTypes.h>

#include <span>

namespace jv32 {

// What a stored value must look like to be read, and how text is terminated in the caller's
// buffer.
enum class Termination { None, String, MultiString };
struct ValueShape {
    DWORD type;
    DWORD exactSize; // 0: any size that fits the destination
    Termination termination;
};

// Reads one value into `destination` (fallback from the user's to the machine-wide product key
// included); the destination is untouched unless the whole read succeeds.
bool ReadValue(
    ULONG root, const char* subKey, const char* value, const ValueShape& shape, std::span<BYTE> destination);

// Stores `data` under the root's key, creating keys as needed.
bool WriteValue(ULONG root, const char* subKey, const char* value, DWORD type, std::span<const BYTE> data);

// Deletes a value; false when it or its key is missing.
bool DeleteValue(ULONG root, const char* subKey, const char* value);

// Writes "Dialogs\<dialog>" into `out`; false when the dialog name is null or does not fit the
// 512-byte key buffer that stored settings were always named within.
constexpr size_t kDialogKeyBufferSize = 512;
bool MakeDialogKey(const char* dialog, char (&out)[kDialogKeyBufferSize]);

} // namespace jv32
