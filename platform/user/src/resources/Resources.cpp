// Resources per module: the registry the compiled resource tables join, FindResource and
// friends, and LoadString over the binary string tables.
#include <win32/Resources.h>

#include <platform/HandleTable.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Modules.h>
#include <pravane/user/ResourceRegistry.h>
#include <win32/CodePages.h>
#include <win32/Modules.h>
#include <win32/WinError.h>

#include "resources/ResourceText.h"
#include "windows/Atoms.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using user::ResourceEntry;

struct Table {
    const ResourceEntry* entries;
    size_t count;
    HMODULE module = nullptr; // found from the table's address on first use
};

std::mutex g_mutex;

std::vector<Table>& Tables()
{
    static std::vector<Table> tables;
    return tables;
}

// One handle per entry, made on first lookup; entries live as long as their module.
struct ResourceRef {
    const ResourceEntry* entry;
};

kernel::HandleTable<ResourceRef>& Handles()
{
    static kernel::HandleTable<ResourceRef> handles(kernel::HandleKind::Resource);
    return handles;
}

std::map<const ResourceEntry*, DWORD>& HandleOfEntry()
{
    static std::map<const ResourceEntry*, DWORD> map;
    return map;
}

// A type or name as the caller gives it: an id (MAKEINTRESOURCE or "#123") or a name.
struct Key {
    WORD id = 0;
    std::string name;
};

Key KeyOf(LPCSTR value)
{
    if (IS_INTRESOURCE(value))
        return { LOWORD(reinterpret_cast<ULONG_PTR>(value)), {} };
    if (value[0] == '#') {
        char* end = nullptr;
        const unsigned long number = std::strtoul(value + 1, &end, 10);
        if (end && *end == '\0' && number <= 0xFFFF)
            return { static_cast<WORD>(number), {} };
    }
    return { 0, user::UpperAscii(value) };
}

bool Matches(const Key& key, const char* name, WORD id)
{
    return key.name.empty() ? (!name && id == key.id) : (name && key.name == name);
}

const ResourceEntry* Find(HMODULE module, const Key& name, const Key& type)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    std::lock_guard lock(g_mutex);
    for (Table& table : Tables()) {
        if (!table.module)
            table.module = kernel::ModuleFromAddress(table.entries);
        if (table.module != module)
            continue;
        for (size_t i = 0; i < table.count; ++i) {
            const ResourceEntry& e = table.entries[i];
            if (Matches(type, e.typeName, e.typeId) && Matches(name, e.name, e.nameId))
                return &e;
        }
    }
    return nullptr;
}

const ResourceEntry* EntryOf(const void* handle)
{
    const ResourceRef* ref = Handles().Find(HandleToULong(handle));
    return ref ? ref->entry : nullptr;
}

// The string at `index` of a string-table block: sixteen counted UTF-16 strings.
std::optional<std::u16string> StringInBlock(const ResourceEntry& block, UINT index)
{
    kernel::ByteReader in(std::span(block.data, block.size));
    std::u16string text;
    for (UINT slot = 0; slot <= index; ++slot) {
        WORD units = 0;
        if (!in.ReadU16LE(units) || !in.ReadUtf16(units, text))
            return kernel::Corrupt("string runs past its block");
    }
    return text;
}

} // namespace

namespace user {

bool RegisterModuleResources(const ResourceEntry* entries, size_t count)
{
    std::lock_guard lock(g_mutex);
    Tables().push_back({ entries, count });
    return true;
}

} // namespace user

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    return kernel::ExportBoundary(static_cast<HRSRC>(nullptr), [&]() -> HRSRC {
        if (!lpName || !lpType) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const ResourceEntry* entry = Find(hModule, KeyOf(lpName), KeyOf(lpType));
        if (!entry) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        std::lock_guard lock(g_mutex);
        DWORD& value = HandleOfEntry()[entry];
        if (!value)
            value = Handles().Add(std::make_unique<ResourceRef>(ResourceRef { entry }));
        return kernel::MakeHandle<HRSRC>(value);
    });
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo)
{
    return EntryOf(hResInfo) ? hResInfo : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
    const ResourceEntry* entry = EntryOf(hResData);
    return entry ? const_cast<unsigned char*>(entry->data) : nullptr;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo)
{
    const ResourceEntry* entry = EntryOf(hResInfo);
    return entry ? entry->size : 0;
}

BOOL WINAPI FreeResource(HGLOBAL)
{
    return FALSE;
}

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        if (!lpBuffer || cchBufferMax <= 0 || uID > 0xFFFF)
            return 0;
        lpBuffer[0] = '\0';
        const ResourceEntry* block
            = Find(hInstance, Key { static_cast<WORD>(uID / 16 + 1), {} }, Key { 6, {} });
        if (!block)
            return 0;
        const std::optional<std::u16string> text = StringInBlock(*block, uID % 16);
        if (!text || text->empty())
            return 0;
        const std::optional<std::string> converted = user::AnsiFromUtf16(*text);
        if (!converted || converted->empty())
            return 0;
        const std::string& ansi = *converted;
        // Cut at a character boundary: a double-byte character is never split.
        const size_t room = static_cast<size_t>(cchBufferMax) - 1;
        size_t n = 0;
        while (n < ansi.size()) {
            const size_t width = IsDBCSLeadByte(static_cast<BYTE>(ansi[n])) && n + 1 < ansi.size() ? 2 : 1;
            if (n + width > room)
                break;
            n += width;
        }
        std::copy_n(ansi.data(), n, lpBuffer);
        lpBuffer[n] = '\0';
        return static_cast<int>(n);
    });
}
