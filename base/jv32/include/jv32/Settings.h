// Typed settings in the registry under a caller's key or a per-dialog key, and the screen
// position of dialogs. Every function answers 1 on success and 0 on failure; a failed read
// leaves its destination unchanged.
//
// Roots are 32-bit values: the predefined registry roots 0x80000000 to 0x80000006 used as they
// are, or the product key "Software\Quendrel\Pravane\98" under the local machine or the current
// user. Reads through HKEY_PRODUCT_USER fall back to HKEY_PRODUCT_MACHINE when the user's value
// cannot be read; writes never fall back. Dialog functions use the sub-key "Dialogs\<dialog>".
#pragma once

#include <jv32/Export.h>
#include <win32/WinTypes.h>

#define HKEY_PRODUCT_MACHINE ((ULONG)0x80000007u)
#define HKEY_PRODUCT_USER ((ULONG)0x80000008u)

// Reads. A string comes back zero-terminated within `size` bytes and a multi-string ends with
// an empty string (two zeros) within `size` bytes; a value that cannot fit so fails.
JV32_API int ReadKey(ULONG root, const char* key, const char* value, char* buffer, ULONG size); // REG_SZ
JV32_API int ReadKey(ULONG root, const char* key, const char* value, char* buffer, ULONG size,
    int unused); // REG_MULTI_SZ
// REG_BINARY of any size up to `size`; `unchanged` is not written.
JV32_API int ReadKey(
    ULONG root, const char* key, const char* value, void* buffer, ULONG size, ULONG& unchanged);
JV32_API int ReadKey(ULONG root, const char* key, const char* value, RECT& rect); // REG_BINARY, 16 bytes
JV32_API int ReadKey(ULONG root, const char* key, const char* value, POINT& point); // REG_BINARY, 8 bytes
JV32_API int ReadKey(ULONG root, const char* key, const char* value, double& number); // REG_BINARY, 8 bytes
JV32_API int ReadKey(ULONG root, const char* key, const char* value, float& number); // REG_BINARY, 4 bytes
JV32_API int ReadKey(ULONG root, const char* key, const char* value, int& number); // REG_DWORD
JV32_API int ReadKey(ULONG root, const char* key, const char* value, ULONG& number); // REG_DWORD

// Writes.
JV32_API int WriteKey(ULONG root, const char* key, const char* value, void* data, ULONG size); // REG_BINARY
JV32_API int WriteKey(ULONG root, const char* key, const char* value, ULONG number); // REG_DWORD
JV32_API int WriteKey(ULONG root, const char* key, const char* value, int number); // REG_DWORD
JV32_API int WriteKey(ULONG root, const char* key, const char* value, float number); // REG_BINARY, 4
JV32_API int WriteKey(ULONG root, const char* key, const char* value, double number); // REG_BINARY, 8
JV32_API int WriteKey(ULONG root, const char* key, const char* value, const char* text); // REG_SZ
JV32_API int WriteKey(ULONG root, const char* key, const char* value, const char* buffer,
    int length); // REG_MULTI_SZ, `length` bytes
JV32_API int WriteKey(ULONG root, const char* key, const char* value, RECT rect); // REG_BINARY, 16
JV32_API int WriteKey(ULONG root, const char* key, const char* value, POINT point); // REG_BINARY, 8

// The same under "Dialogs\<dialog>"; the root comes last. A dialog name longer than 503
// characters fails.
JV32_API int WriteDialogKey(const char* dialog, const char* value, void* data, ULONG size, ULONG root);
JV32_API int WriteDialogKey(const char* dialog, const char* value, ULONG number, ULONG root);
JV32_API int WriteDialogKey(const char* dialog, const char* value, int number, ULONG root);
JV32_API int WriteDialogKey(const char* dialog, const char* value, float number, ULONG root);
JV32_API int WriteDialogKey(const char* dialog, const char* value, double number, ULONG root);
JV32_API int WriteDialogKey(const char* dialog, const char* value, const char* text, ULONG root);
JV32_API int WriteDialogKey(
    const char* dialog, const char* value, const char* buffer, int length, ULONG root);
JV32_API int WriteDialogKey(const char* dialog, const char* value, RECT rect, ULONG root);
JV32_API int WriteDialogKey(const char* dialog, const char* value, POINT point, ULONG root);

JV32_API int ReadDialogKey(const char* dialog, const char* value, char* buffer, ULONG size, ULONG root);
JV32_API int ReadDialogKey(
    const char* dialog, const char* value, char* buffer, ULONG size, int unused, ULONG root);
JV32_API int ReadDialogKey(
    const char* dialog, const char* value, void* buffer, ULONG size, ULONG& unchanged, ULONG root);
JV32_API int ReadDialogKey(const char* dialog, const char* value, POINT& point, ULONG root);
JV32_API int ReadDialogKey(const char* dialog, const char* value, double& number, ULONG root);
JV32_API int ReadDialogKey(const char* dialog, const char* value, float& number, ULONG root);
JV32_API int ReadDialogKey(const char* dialog, const char* value, int& number, ULONG root);
JV32_API int ReadDialogKey(const char* dialog, const char* value, ULONG& number, ULONG root);

// Deletes the value under the dialog's key; 0 when it did not exist.
JV32_API int DeleteDialogKey(const char* dialog, const char* value, ULONG root);

// The window's top-left corner on the screen as the POINT value "Position" of the dialog's key
// under HKEY_PRODUCT_USER.
JV32_API int SaveDialogPosition(const char* dialog, HWND window);
// Moves the window's top-left corner to the saved position, kept on the screen, without
// changing its size or z-order; 0 and the window left alone when nothing usable is saved.
JV32_API int RestoreDialogPosition(const char* dialog, HWND window);
