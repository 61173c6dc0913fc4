// Settings keys by root value, and checked reads and writes of single values.
#include "RegistryAccess.h"

#include <jv32/Settings.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>
#include <win32/Registry.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using jv32::Termination;
using jv32::ValueShape;
using kernel::RegKey;

constexpr char kProductKey[] = "Software\\Quendrel\\Pravane\\98";
constexpr ULONG kFirstPredefinedRoot = 0x80000000u;
constexpr ULONG kLastPredefinedRoot = 0x80000006u;

enum class KeyUse { Read, Write };

// The predefined key a root value stands for and the path of `subKey` below it.
bool ResolveRoot(ULONG root, const char* subKey, HKEY& base, std::string& path)
{
    std::string_view sub = subKey ? subKey : "";
    if (root == HKEY_PRODUCT_USER || root == HKEY_PRODUCT_MACHINE) {
        base = root == HKEY_PRODUCT_USER ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        path = kProductKey;
        if (!sub.empty()) {
            path += '\\';
            path += sub;
        }
        return true;
    }
    if (root < kFirstPredefinedRoot || root > kLastPredefinedRoot)
        return false;
    base = static_cast<HKEY>(ULongToHandle(root));
    path = sub;
    return true;
}

// Opens the key with full access, creating what is missing, as every settings call always has
// (callers may rely on reads leaving their key behind). A read that cannot create or open the
// key for writing opens it for reading instead.
bool OpenKey(ULONG root, const char* subKey, KeyUse use, RegKey& key)
{
    HKEY base = nullptr;
    std::string path;
    if (!ResolveRoot(root, subKey, base, path))
        return false;
    if (RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
            key.Receive(), nullptr)
        == ERROR_SUCCESS)
        return true;
    return use == KeyUse::Read
        && RegOpenKeyExA(base, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

// The zeros to append so that text ends where its reader stops: one zero after a string, an
// empty string after the last string of a multi-string.
size_t MissingTerminators(const std::vector<BYTE>& data, Termination termination)
{
    size_t n = data.size();
    switch (termination) {
    case Termination::None:
        return 0;
    case Termination::String:
        return n == 0 || data[n - 1] != 0 ? 1 : 0;
    case Termination::MultiString:
        if (n == 0)
            return 1;
        if (data[n - 1] != 0)
            return 2;
        return n == 1 || data[n - 2] == 0 ? 0 : 1;
    }
    return 0;
}

// Queries one value under one root: type and size first, then the data, then the terminators
// that text needs. Fails unless the result fits `capacity` bytes.
bool QueryValue(ULONG root, const char* subKey, const char* value, const ValueShape& shape, size_t capacity,
    std::vector<BYTE>& data)
{
    RegKey key;
    if (!OpenKey(root, subKey, KeyUse::Read, key))
        return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || type != shape.type)
        return false;
    if (shape.exactSize != 0 ? size != shape.exactSize : size > capacity)
        return false;
    data.assign(size, 0);
    DWORD got = size;
    if (RegQueryValueExA(key.Get(), value, nullptr, &type, data.data(), &got) != ERROR_SUCCESS || got != size
        || type != shape.type)
        return false;
    data.resize(data.size() + MissingTerminators(data, shape.termination), 0);
    return data.size() <= capacity;
}

} // namespace

bool jv32::ReadValue(
    ULONG root, const char* subKey, const char* value, const ValueShape& shape, std::span<BYTE> destination)
{
    return kernel::ExportBoundary(false, [&]() -> bool {
        if (!destination.data() && !destination.empty())
            return false;
        std::vector<BYTE> data;
        bool read = QueryValue(root, subKey, value, shape, destination.size(), data);
        if (!read && root == HKEY_PRODUCT_USER)
            read = QueryValue(HKEY_PRODUCT_MACHINE, subKey, value, shape, destination.size(), data);
        if (read)
            std::copy(data.begin(), data.end(), destination.begin());
        return read;
    });
}

bool jv32::WriteValue(
    ULONG root, const char* subKey, const char* value, DWORD type, std::span<const BYTE> data)
{
    return kernel::ExportBoundary(false, [&]() -> bool {
        if (!data.data() && !data.empty())
            return false;
        RegKey key;
        if (!OpenKey(root, subKey, KeyUse::Write, key))
            return false;
        return RegSetValueExA(key.Get(), value, 0, type, data.data(), static_cast<DWORD>(data.size()))
            == ERROR_SUCCESS;
    });
}

bool jv32::DeleteValue(ULONG root, const char* subKey, const char* value)
{
    return kernel::ExportBoundary(false, [&]() -> bool {
        HKEY base = nullptr;
        std::string path;
        if (!ResolveRoot(root, subKey, base, path))
            return false;
        // Deleting needs no key that is not there already.
        RegKey key;
        if (RegOpenKeyExA(base, path.c_str(), 0, KEY_SET_VALUE, key.Receive()) != ERROR_SUCCESS)
            return false;
        return RegDeleteValueA(key.Get(), value) == ERROR_SUCCESS;
    });
}

bool jv32::MakeDialogKey(const char* dialog, char (&out)[kDialogKeyBufferSize])
{
    constexpr std::string_view kPrefix = "Dialogs\\";
    if (!dialog)
        return false;
    size_t length = std::strlen(dialog);
    if (length >= kDialogKeyBufferSize - kPrefix.size())
        return false;
    std::memcpy(out, kPrefix.data(), kPrefix.size());
    std::memcpy(out + kPrefix.size(), dialog, length + 1);
    return true;
}
