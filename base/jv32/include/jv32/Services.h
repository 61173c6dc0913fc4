// Small services: the program title and version, message boxes captioned with the title,
// keyed integer stacks, window and menu helpers, the font character set of the system code
// page, string-table and working-folder helpers, and small values and zero-ended strings in
// files opened with the 16-bit file functions.
#pragma once

#include <jv32/Export.h>
#include <win32/WinTypes.h>

// 4.42.
JV32_API double GetProgramVersion();
// Loads the program title (string 7 of jv32's own table) into the buffer; its length.
JV32_API int GetProgramName(char* buffer, int size);
// A message box captioned with the program title, owned by `owner` or, when null, by the
// top-level ancestor of the active window.
JV32_API int JVMessageBox(const char* text, unsigned style, HWND owner);

// Keyed stacks of ints, ten at most (the table is process-wide). A key above 0xFFFF names one
// stack: operation -2 pushes `value` and returns the new top index; -1 pops the top value; n >= 0
// returns element n and removes it with everything above it; -3 frees the stack and returns -3.
// With a key of 1 to 0xFFFF, -3 frees every stack whose key has that low word; with key 0, all
// stacks. Failures return 0x8000, which a stored 0x8000 cannot be told from.
JV32_API int Stack(ULONG key, int value, int operation);

// Fills the window and/or client rectangle (each when not null); 0 when the handle is not a
// window.
JV32_API int WindowSize(HWND window, RECT* windowRect, RECT* clientRect);
// The topmost window of the parent chain.
JV32_API HWND GetMainWindow(HWND window);
// Position of the first item whose text (with its '&' markers) equals `text`; -1 when none.
JV32_API int GetMenuItemIndex(HMENU menu, const char* text);
// The size the combo box's drop-down list needs to show `count` items (all for count <= 1);
// returns the control's height.
JV32_API int GetComboSize(HWND combo, SIZE* out, int count);
// The font character set of the system ANSI code page.
JV32_API int GetDefaultCharset();
// The string, or an empty text when it is missing; valid until the next call.
JV32_API const char* GetResourceString(HINSTANCE module, unsigned id);
// The current folder with a trailing backslash; 0 when it cannot be had or does not fit.
JV32_API int GetCurrentPath(char* buffer, int size);

// Zero-ended strings in files. S_ReadString: count < 0 reads exactly -count bytes (skipped for
// a null buffer) and returns -count; count > 0 reads up to a zero byte (kept and counted) or
// count bytes; count 0 is without limit and is only accepted with a null buffer, which skips
// the string. -1 when a read fails.
JV32_API int S_ReadString(HFILE file, char* buffer, int count);
// Little-endian values; the bytes read or written (4, 2, 1) or -1.
JV32_API int S_ReadLong(HFILE file, LONG* value);
JV32_API int S_ReadWord(HFILE file, WORD* value);
JV32_API int S_ReadByte(HFILE file, char* value);
JV32_API int S_PutLong(HFILE file, LONG value);
JV32_API int S_PutWord(HFILE file, WORD value);
JV32_API int S_PutByte(HFILE file, char value);
// bytes 0 or more than the text: the text with its zero; negative: a field of -bytes bytes,
// the text's bytes and zeros after them; otherwise the first `bytes` bytes without a zero.
// The platform write's result.
JV32_API int S_PutString(HFILE file, const char* text, int bytes);
// Length of the zero-ended string at the file's position, its zero included; the position is
// kept. 0 for an invalid file or an unreadable position.
JV32_API int FileStringLength(HFILE file);
