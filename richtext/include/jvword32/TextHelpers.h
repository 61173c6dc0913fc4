// The engine's small shared services: two numeric helpers, the character counting and copying
// of double-byte text, strings and message boxes from the engine's own module, and a wait
// cursor.
#pragma once

#include <jvword32/Export.h>

#include <win32/WinTypes.h>

#include <string>

// -1 for a negative value, else 1 (0 included).
JVWORD32_API int Sign(int value);
// 1 when the point lies in the rectangle, both edges included, whichever way round its sides
// are given; 0 otherwise (also for a null argument).
JVWORD32_API int PtInRect(RECT* rect, POINT* point);

// Copy `length` characters (the whole text when negative) and a terminating zero; return the
// length passed, or the measured one. Plain copies: the engine's text is already ANSI.
JVWORD32_API int CharToAnsi(const char* source, char* target, int length);
JVWORD32_API int AnsiToChar(const char* source, char* target, int length);
// Characters, not bytes, in the first `bytes` bytes of the text (the whole text when negative),
// a double-byte character of the user's ANSI code page counting once; stops at the zero.
JVWORD32_API int GetCharsNumber(const char* text, int bytes);

namespace richtext {

// The engine's own module, where its strings, cursors and dialogs live.
JVWORD32_API HINSTANCE EngineModule();

// A string of the engine's string table, at most `size` - 1 bytes; empty when missing.
JVWORD32_API std::string LoadEngineString(UINT id, int size = 256);

// A message box whose text (up to 256 characters) and caption (up to 128) are strings of the
// engine's module; answers the message box's result.
JVWORD32_API int EngineMessageBox(HWND owner, UINT textId, UINT captionId, UINT style);

// Shows the wait cursor for its lifetime and puts back the cursor it replaced.
class JVWORD32_API WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

} // namespace richtext
