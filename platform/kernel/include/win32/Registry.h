// The registry: predefined roots, access rights, value types and the key and value functions.
// Keys live in two SQLite hives, user.db (per user) and machine.db (machine-wide), in
// $PRAVANE_REGISTRY_DIR, default $XDG_CONFIG_HOME/pravane, else ~/.config/pravane; both are
// created on first use.
//
// Roots and hives: HKEY_CURRENT_USER lives in the user hive; HKEY_LOCAL_MACHINE,
// HKEY_CLASSES_ROOT, HKEY_USERS and HKEY_CURRENT_CONFIG each have their own tree in the machine
// hive. HKEY_PERFORMANCE_DATA and HKEY_DYN_DATA hold no stored keys, and any other predefined
// value (the product roots included) is not a key: they fail with ERROR_INVALID_HANDLE.
//
// Key and value names compare without regard to ASCII case and keep their first spelling.
// Enumeration is sorted by name without regard to case. Every change is one transaction.
#pragma once

#include <win32/Files.h>
#include <win32/WinTypes.h>

typedef LONG LSTATUS;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
typedef FILETIME* PFILETIME;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003u)
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)0x80000004u)
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)0x80000005u)
#define HKEY_DYN_DATA ((HKEY)(ULONG_PTR)0x80000006u)

// Standard access rights, shared with other securable objects.
#ifndef DELETE
#define DELETE 0x00010000L
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000L
#endif
#ifndef WRITE_DAC
#define WRITE_DAC 0x00040000L
#endif
#ifndef WRITE_OWNER
#define WRITE_OWNER 0x00080000L
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000L
#endif
#ifndef STANDARD_RIGHTS_READ
#define STANDARD_RIGHTS_READ READ_CONTROL
#endif
#ifndef STANDARD_RIGHTS_WRITE
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#endif
#ifndef STANDARD_RIGHTS_ALL
#define STANDARD_RIGHTS_ALL 0x001F0000L
#endif
#ifndef MAXIMUM_ALLOWED
#define MAXIMUM_ALLOWED 0x02000000L
#endif
#ifndef GENERIC_EXECUTE
#define GENERIC_EXECUTE 0x20000000u
#endif
#ifndef GENERIC_ALL
#define GENERIC_ALL 0x10000000u
#endif

// Key access rights, recorded on the handle: a handle without a right fails the calls that need
// it with ERROR_ACCESS_DENIED. Generic rights stand for KEY_READ, KEY_WRITE, KEY_EXECUTE and
// KEY_ALL_ACCESS; MAXIMUM_ALLOWED for KEY_ALL_ACCESS.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ                                                                                             \
    ((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & ~SYNCHRONIZE)
#define KEY_WRITE ((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE)
#define KEY_EXECUTE (KEY_READ & ~SYNCHRONIZE)
#define KEY_ALL_ACCESS                                                                                       \
    ((STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS    \
         | KEY_NOTIFY | KEY_CREATE_LINK)                                                                     \
        & ~SYNCHRONIZE)

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

// RegCreateKeyExA options and dispositions. Every key is stored; REG_OPTION_VOLATILE keys too.
#define REG_OPTION_RESERVED 0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

// Creates every missing level of lpSubKey under hKey (KEY_CREATE_SUB_KEY on hKey) in one
// transaction and opens the last with samDesired. An empty lpSubKey opens hKey anew.
PLATFORM_API LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
    DWORD dwOptions, REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
    LPDWORD lpdwDisposition);
PLATFORM_API LSTATUS WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// Opens an existing key; ERROR_FILE_NOT_FOUND when a level is missing. A null or empty
// lpSubKey opens hKey anew (RegOpenKeyA hands hKey itself back).
PLATFORM_API LSTATUS WINAPI RegOpenKeyExA(
    HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
PLATFORM_API LSTATUS WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
PLATFORM_API LSTATUS WINAPI RegCloseKey(HKEY hKey);
// Every change is committed when it returns, so there is nothing left to flush.
PLATFORM_API LSTATUS WINAPI RegFlushKey(HKEY hKey);

// Deletes a key that has no sub-keys, with its values; ERROR_ACCESS_DENIED when it has some.
// An empty lpSubKey deletes hKey's own key. The rights of hKey do not matter.
PLATFORM_API LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);

// With lpData null, reports the type and size only. A value larger than *lpcbData gives
// ERROR_MORE_DATA with the size needed in *lpcbData and leaves lpData untouched. Strings come
// as stored (writers include the terminating zero); a string stored without one is terminated
// in the caller's buffer when a byte is free after it, without counting that byte.
PLATFORM_API LSTATUS WINAPI RegQueryValueExA(
    HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Stores cbData bytes as given, under the type given; a null or empty name is the key's
// default value.
PLATFORM_API LSTATUS WINAPI RegSetValueExA(
    HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
PLATFORM_API LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);

// The sub-key or value at dwIndex in name order; ERROR_NO_MORE_ITEMS past the last. Name
// buffers count characters with the terminating zero on entry and without it on return.
PLATFORM_API LSTATUS WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
    LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
PLATFORM_API LSTATUS WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
    LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

#define RegCreateKeyEx RegCreateKeyExA
#define RegCreateKey RegCreateKeyA
#define RegOpenKeyEx RegOpenKeyExA
#define RegOpenKey RegOpenKeyA
#define RegDeleteKey RegDeleteKeyA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValueEx RegSetValueExA
#define RegDeleteValue RegDeleteValueA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumValue RegEnumValueA
