// Settings of a module in an INI file named after it: window positions, a working folder,
// strings, integers and yes/no values, over the private-profile functions.
//
// The INI file is the module's path with its extension replaced by "INI"; with flag 0x100 the
// same file name in the Windows folder. A mode's low byte chooses 1 read, 2 write (and, for
// ChangeCurDir only, 4 go to the module's folder); its bit 0x100 is passed on as that flag.
// Without a section name the window's title up to its first blank or punctuation is used.
#pragma once

#include <jv32/Export.h>
#include <win32/WinTypes.h>

// Fills the buffer with the INI path (empty when it does not fit); 1 when that file exists.
JV32_API int IniFileName(HINSTANCE module, char* buffer, int size, int flags);
// Read places the window from "POSITION" (kept on the screen); write stores left, top, width
// and height. 1 when done.
JV32_API int IniWindowPos(HINSTANCE module, HWND window, const char* section, int mode);
// Read: the buffer's capacity is the 16-bit value its first two bytes hold on entry; returns
// the length read. Write: the platform's result.
JV32_API int IniString(HINSTANCE module, const char* section, const char* key, char* buffer, int mode);
// Read: the stored integer or `value`. Write: `value`, or -1 when the write failed.
JV32_API int IniInt(HINSTANCE module, const char* section, const char* key, int value, int mode);
// Read: 1 when the stored text is "YES" in any case (default from `value`). Write: "YES"/"NO".
JV32_API int IniBool(HINSTANCE module, const char* section, const char* key, int value, int mode);
// Mode 1 stores the current folder as "WORK DIR" and goes to the module's folder, mode 2 goes
// back to the stored folder (which must exist), mode 4 goes to the module's folder.
JV32_API int ChangeCurDir(HINSTANCE module, HWND window, const char* section, int mode);
JV32_API int IsFileExist(const char* path);
// The module's folder with its trailing backslash; 0 when it cannot be had or does not fit.
JV32_API int GetModulePath(HINSTANCE module, char* buffer, int size);
