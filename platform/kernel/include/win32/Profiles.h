// INI profile files: private profiles named by the caller and the user profile win.ini.
//
// A file name without a folder names a file in the Windows folder (GetWindowsDirectoryA); any
// other path is resolved as the file functions resolve it. Section and key names compare
// without regard to ASCII case; blanks around keys and values are dropped, and a value wrapped
// in matching single or double quotes loses them when read. Lines starting with ';' are comments.
// A write rewrites the whole file under a temporary name and renames it into place, keeping
// every other line and comment; a failed write leaves the old file as it was.
#pragma once

#include <win32/WinTypes.h>

// The value of lpKeyName in section lpAppName, or lpDefault (trailing blanks dropped) when the
// file, section or key is missing. A null lpAppName lists the section names, a null lpKeyName
// the keys of the section: each name zero-terminated, the list ended by a second zero.
// Returns the characters copied without the final zero; when the buffer is too small the text
// is cut and the result is nSize - 1 (nSize - 2 for lists).
PLATFORM_API DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
    LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
// The leading decimal digits of the value (an optional sign first), 0 when there are none,
// nDefault when the key is missing.
PLATFORM_API UINT WINAPI GetPrivateProfileIntA(
    LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
// Every "key=value" line of the section as written, zero-separated, ended by a second zero.
PLATFORM_API DWORD WINAPI GetPrivateProfileSectionA(
    LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
// Sets lpKeyName to lpString, creating the file and section when missing; a null lpString
// deletes the key, a null lpKeyName the whole section. Names and values that would change the
// file's structure (line breaks, '=' in a key, ']' in a section name) fail with
// ERROR_INVALID_PARAMETER.
PLATFORM_API BOOL WINAPI WritePrivateProfileStringA(
    LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

// The same over the user profile, win.ini in the Windows folder.
PLATFORM_API UINT WINAPI GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);
PLATFORM_API DWORD WINAPI GetProfileStringA(
    LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, DWORD nSize);
PLATFORM_API BOOL WINAPI WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetProfileInt GetProfileIntA
#define GetProfileString GetProfileStringA
#define WriteProfileString WriteProfileStringA
