// The registry functions: predefined roots and key handles over the two hives, access checks,
// and the caller's buffers filled as the platform fills them.
#include <win32/Registry.h>

#include "RegistryStore.h"

#include <platform/HandleTable.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kernel::HiveKind;
using kernel::RegistryHive;
using kernel::RegistryKeyId;

// The longest name of one key level.
constexpr size_t kMaxKeyNameLength = 255;

struct PredefinedRoot {
    DWORD value;
    HiveKind hive;
    const char* name; // the top key's name in its hive
};

constexpr PredefinedRoot kRoots[] = {
    { 0x80000000u, HiveKind::Machine, "HKEY_CLASSES_ROOT" },
    { 0x80000001u, HiveKind::User, "HKEY_CURRENT_USER" },
    { 0x80000002u, HiveKind::Machine, "HKEY_LOCAL_MACHINE" },
    { 0x80000003u, HiveKind::Machine, "HKEY_USERS" },
    { 0x80000005u, HiveKind::Machine, "HKEY_CURRENT_CONFIG" },
};

// What a key handle stands for: a key of a hive and the rights it was opened with.
struct OpenKey {
    std::shared_ptr<RegistryHive> hive;
    RegistryKeyId id = 0;
    REGSAM access = 0;
};

kernel::HandleTable<OpenKey>& KeyHandles()
{
    static kernel::HandleTable<OpenKey> table(kernel::HandleKind::RegistryKey);
    return table;
}

bool IsPredefined(HKEY hKey)
{
    return (HandleToULong(hKey) & 0x80000000u) != 0;
}

// A copy of what hKey stands for; predefined roots carry every right.
LONG Resolve(HKEY hKey, OpenKey& key)
{
    DWORD value = HandleToULong(hKey);
    if (IsPredefined(hKey)) {
        auto root = std::find_if(std::begin(kRoots), std::end(kRoots),
            [value](const PredefinedRoot& r) { return r.value == value; });
        if (root == std::end(kRoots))
            return ERROR_INVALID_HANDLE;
        if (LONG result = RegistryHive::Get(root->hive, key.hive); result != ERROR_SUCCESS)
            return result;
        key.access = KEY_ALL_ACCESS;
        return key.hive->RootKey(root->name, key.id);
    }
    if (kernel::KindOfHandle(value) != kernel::HandleKind::RegistryKey)
        return ERROR_INVALID_HANDLE;
    const OpenKey* found = KeyHandles().Find(value);
    if (!found)
        return ERROR_INVALID_HANDLE;
    key = *found;
    return ERROR_SUCCESS;
}

// The key rights a requested access stands for, generic rights mapped as for every key.
REGSAM KeyRights(REGSAM requested)
{
    constexpr REGSAM kGeneric
        = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED;
    REGSAM rights = requested & ~kGeneric;
    if (requested & (GENERIC_ALL | MAXIMUM_ALLOWED))
        rights |= KEY_ALL_ACCESS;
    if (requested & GENERIC_READ)
        rights |= KEY_READ;
    if (requested & GENERIC_WRITE)
        rights |= KEY_WRITE;
    if (requested & GENERIC_EXECUTE)
        rights |= KEY_EXECUTE;
    return rights;
}

LONG ResolveWithAccess(HKEY hKey, REGSAM needed, OpenKey& key)
{
    if (LONG result = Resolve(hKey, key); result != ERROR_SUCCESS)
        return result;
    return (key.access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Splits a sub-key path on '\' into its levels. A trailing '\' is allowed; an empty level or an
// over-long name is not.
LONG SplitSubKey(LPCSTR lpSubKey, std::vector<std::string_view>& levels)
{
    levels.clear();
    std::string_view rest = lpSubKey ? std::string_view(lpSubKey) : std::string_view();
    if (!rest.empty() && rest.back() == '\\')
        rest.remove_suffix(1);
    if (rest.empty())
        return ERROR_SUCCESS;
    for (;;) {
        size_t cut = rest.find('\\');
        std::string_view name = rest.substr(0, cut);
        if (name.empty())
            return ERROR_BAD_PATHNAME;
        if (name.size() > kMaxKeyNameLength)
            return ERROR_INVALID_PARAMETER;
        levels.push_back(name);
        if (cut == std::string_view::npos)
            return ERROR_SUCCESS;
        rest.remove_prefix(cut + 1);
    }
}

LONG AddHandle(const OpenKey& key, PHKEY phkResult)
{
    DWORD value = KeyHandles().Add(std::make_unique<OpenKey>(key));
    if (value == 0)
        return ERROR_NOT_ENOUGH_MEMORY;
    *phkResult = kernel::MakeHandle<HKEY>(value);
    return ERROR_SUCCESS;
}

std::string_view ValueName(LPCSTR lpValueName)
{
    return lpValueName ? lpValueName : "";
}

bool IsStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Copies a value into the caller's buffer as RegQueryValueExA does (see Registry.h).
LONG CopyValueOut(const kernel::RegistryValue& value, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    DWORD size = static_cast<DWORD>(value.data.size());
    if (lpType)
        *lpType = value.type;
    if (lpData) {
        if (size > *lpcbData) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        std::copy(value.data.begin(), value.data.end(), lpData);
        if (IsStringType(value.type) && size < *lpcbData && (size == 0 || value.data.back() != 0))
            lpData[size] = 0;
    }
    if (lpcbData)
        *lpcbData = size;
    return ERROR_SUCCESS;
}

// Writes a name into a buffer of *lpcchName characters, zero included; ERROR_MORE_DATA when it
// does not fit. On success *lpcchName is the name's length.
LONG CopyNameOut(const std::string& name, LPSTR lpName, LPDWORD lpcchName)
{
    if (name.size() >= *lpcchName)
        return ERROR_MORE_DATA;
    std::memcpy(lpName, name.c_str(), name.size() + 1);
    *lpcchName = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

void ToFileTime(uint64_t value, FILETIME& ft)
{
    ft.dwLowDateTime = static_cast<DWORD>(value);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
}

} // namespace

LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
    LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        if (!lpSubKey || !phkResult)
            return ERROR_INVALID_PARAMETER;
        std::vector<std::string_view> levels;
        if (LONG result = SplitSubKey(lpSubKey, levels); result != ERROR_SUCCESS)
            return result;
        OpenKey parent;
        LONG result
            = levels.empty() ? Resolve(hKey, parent) : ResolveWithAccess(hKey, KEY_CREATE_SUB_KEY, parent);
        if (result != ERROR_SUCCESS)
            return result;
        OpenKey key { parent.hive, 0, KeyRights(samDesired) };
        bool created = false;
        if (result = key.hive->CreateKey(parent.id, levels, key.id, created); result != ERROR_SUCCESS)
            return result;
        if (result = AddHandle(key, phkResult); result != ERROR_SUCCESS)
            return result;
        if (lpdwDisposition)
            *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

LSTATUS WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegCreateKeyExA(hKey, lpSubKey ? lpSubKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE,
        KEY_ALL_ACCESS, nullptr, phkResult, nullptr);
}

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        if (!phkResult)
            return ERROR_INVALID_PARAMETER;
        std::vector<std::string_view> levels;
        if (LONG result = SplitSubKey(lpSubKey, levels); result != ERROR_SUCCESS)
            return result;
        OpenKey parent;
        if (LONG result = Resolve(hKey, parent); result != ERROR_SUCCESS)
            return result;
        OpenKey key { parent.hive, 0, KeyRights(samDesired) };
        if (LONG result = key.hive->OpenKey(parent.id, levels, key.id); result != ERROR_SUCCESS)
            return result;
        return AddHandle(key, phkResult);
    });
}

LSTATUS WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    if (phkResult && (!lpSubKey || !*lpSubKey)) {
        OpenKey key;
        if (LONG result = Resolve(hKey, key); result != ERROR_SUCCESS)
            return result;
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    return RegOpenKeyExA(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey)
{
    if (IsPredefined(hKey))
        return ERROR_SUCCESS;
    DWORD value = HandleToULong(hKey);
    if (kernel::KindOfHandle(value) != kernel::HandleKind::RegistryKey || !KeyHandles().Remove(value))
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegFlushKey(HKEY hKey)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        OpenKey key;
        return Resolve(hKey, key);
    });
}

LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        if (!lpSubKey)
            return ERROR_INVALID_PARAMETER;
        std::vector<std::string_view> levels;
        if (LONG result = SplitSubKey(lpSubKey, levels); result != ERROR_SUCCESS)
            return result;
        OpenKey parent;
        if (LONG result = Resolve(hKey, parent); result != ERROR_SUCCESS)
            return result;
        RegistryKeyId target = 0;
        if (LONG result = parent.hive->OpenKey(parent.id, levels, target); result != ERROR_SUCCESS)
            return result;
        return parent.hive->DeleteKey(target);
    });
}

LSTATUS WINAPI RegQueryValueExA(
    HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        if (lpReserved || (lpData && !lpcbData))
            return ERROR_INVALID_PARAMETER;
        OpenKey key;
        if (LONG result = ResolveWithAccess(hKey, KEY_QUERY_VALUE, key); result != ERROR_SUCCESS)
            return result;
        kernel::RegistryValue value;
        if (LONG result = key.hive->QueryValue(key.id, ValueName(lpValueName), value);
            result != ERROR_SUCCESS)
            return result;
        return CopyValueOut(value, lpType, lpData, lpcbData);
    });
}

LSTATUS WINAPI RegSetValueExA(
    HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        if (!lpData && cbData != 0)
            return ERROR_NOACCESS;
        OpenKey key;
        if (LONG result = ResolveWithAccess(hKey, KEY_SET_VALUE, key); result != ERROR_SUCCESS)
            return result;
        std::span<const BYTE> data = lpData ? std::span<const BYTE>(lpData, cbData) : std::span<const BYTE>();
        return key.hive->SetValue(key.id, ValueName(lpValueName), dwType, data);
    });
}

LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        OpenKey key;
        if (LONG result = ResolveWithAccess(hKey, KEY_SET_VALUE, key); result != ERROR_SUCCESS)
            return result;
        return key.hive->DeleteValue(key.id, ValueName(lpValueName));
    });
}

LSTATUS WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
    LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass))
            return ERROR_INVALID_PARAMETER;
        OpenKey key;
        if (LONG result = ResolveWithAccess(hKey, KEY_ENUMERATE_SUB_KEYS, key); result != ERROR_SUCCESS)
            return result;
        std::string name;
        uint64_t modified = 0;
        if (LONG result = key.hive->EnumKey(key.id, dwIndex, name, modified); result != ERROR_SUCCESS)
            return result;
        if (LONG result = CopyNameOut(name, lpName, lpcchName); result != ERROR_SUCCESS)
            return result;
        // Keys carry no class; report an empty one.
        if (lpClass) {
            if (*lpcchClass == 0)
                return ERROR_MORE_DATA;
            lpClass[0] = 0;
        }
        if (lpcchClass)
            *lpcchClass = 0;
        if (lpftLastWriteTime)
            ToFileTime(modified, *lpftLastWriteTime);
        return ERROR_SUCCESS;
    });
}

LSTATUS WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
    LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return kernel::ExportBoundary(static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
            return ERROR_INVALID_PARAMETER;
        OpenKey key;
        if (LONG result = ResolveWithAccess(hKey, KEY_QUERY_VALUE, key); result != ERROR_SUCCESS)
            return result;
        std::string name;
        kernel::RegistryValue value;
        if (LONG result = key.hive->EnumValue(key.id, dwIndex, name, value); result != ERROR_SUCCESS)
            return result;
        if (LONG result = CopyNameOut(name, lpValueName, lpcchValueName); result != ERROR_SUCCESS)
            return result;
        return CopyValueOut(value, lpType, lpData, lpcbData);
    });
}
