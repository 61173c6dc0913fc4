// Walking, reading and writing compound files through the platform's storages.
#include "CompoundTree.h"

#include <win32/Memory.h>
#include <win32/OleAuto.h>

#include <cstring>

namespace embedtool {

namespace {

constexpr DWORD kOpenMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr uint8_t kSignature[] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };

std::string Narrow(const OLECHAR* name)
{
    std::string text;
    for (; name && *name; ++name)
        text += *name < 0x80 ? static_cast<char>(*name) : '?';
    return text;
}

std::u16string Wide(const std::string& name)
{
    return std::u16string(name.begin(), name.end());
}

std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        if (slash > from)
            parts.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    return parts;
}

void ListStorage(IStorage* storage, const std::string& prefix, std::vector<std::string>& lines)
{
    ole::ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return;
    STATSTG stat {};
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        const std::string path = prefix + Narrow(stat.pwcsName);
        if (stat.type == STGTY_STORAGE) {
            lines.push_back(path + "\tstorage\t" + ClassText(stat.clsid));
            ole::ComPtr<IStorage> child;
            if (SUCCEEDED(storage->OpenStorage(stat.pwcsName, nullptr, kOpenMode, nullptr, 0, &child)))
                ListStorage(child.Get(), path + "/", lines);
        } else {
            lines.push_back(path + "\tstream\t" + std::to_string(stat.cbSize.QuadPart));
        }
        CoTaskMemFree(stat.pwcsName);
    }
}

} // namespace

bool IsCompoundFile(const Bytes& bytes)
{
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

ole::ComPtr<IStorage> OpenCompoundFile(const Bytes& bytes, std::string& problem)
{
    ole::ComPtr<ILockBytes> lockBytes;
    ole::ComPtr<IStorage> root;
    ULONG written = 0;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes))
        || FAILED(lockBytes->WriteAt({}, bytes.data(), static_cast<ULONG>(bytes.size()), &written))) {
        problem = "not enough memory";
        return nullptr;
    }
    if (FAILED(StgOpenStorageOnILockBytes(lockBytes.Get(), nullptr, kOpenMode, nullptr, 0, &root)))
        problem = "not a sound compound file";
    return root;
}

std::vector<std::string> ListTree(IStorage* root)
{
    STATSTG stat {};
    std::vector<std::string> lines;
    if (SUCCEEDED(root->Stat(&stat, STATFLAG_NONAME)))
        lines.push_back("/\tstorage\t" + ClassText(stat.clsid));
    ListStorage(root, "", lines);
    return lines;
}

std::optional<Bytes> ReadStreamAt(IStorage* root, const std::string& path, std::string& problem)
{
    const std::vector<std::string> parts = Split(path);
    if (parts.empty()) {
        problem = "no stream named";
        return std::nullopt;
    }
    ole::ComPtr<IStorage> storage(root);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        ole::ComPtr<IStorage> child;
        if (FAILED(storage->OpenStorage(Wide(parts[i]).c_str(), nullptr, kOpenMode, nullptr, 0, &child))) {
            problem = "no storage " + parts[i];
            return std::nullopt;
        }
        storage = child;
    }
    ole::ComPtr<IStream> stream;
    STATSTG stat {};
    if (FAILED(storage->OpenStream(Wide(parts.back()).c_str(), nullptr, kOpenMode, 0, &stream))
        || FAILED(stream->Stat(&stat, STATFLAG_NONAME))) {
        problem = "no stream " + path;
        return std::nullopt;
    }
    Bytes data(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    if (FAILED(stream->Read(data.data(), static_cast<ULONG>(data.size()), &read)) || read != data.size()) {
        problem = "cannot read " + path;
        return std::nullopt;
    }
    return data;
}

std::optional<Bytes> PackStream(const std::string& path, const Bytes& data, std::string& problem)
{
    const std::vector<std::string> parts = Split(path);
    ole::ComPtr<ILockBytes> lockBytes;
    ole::ComPtr<IStorage> root;
    if (parts.empty() || FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes))
        || FAILED(StgCreateDocfileOnILockBytes(lockBytes.Get(), kCreateMode, 0, &root))) {
        problem = parts.empty() ? "no stream named" : "not enough memory";
        return std::nullopt;
    }
    {
        std::vector<ole::ComPtr<IStorage>> storages { root };
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            ole::ComPtr<IStorage> child;
            if (FAILED(storages.back()->CreateStorage(Wide(parts[i]).c_str(), kCreateMode, 0, 0, &child))) {
                problem = "cannot make storage " + parts[i];
                return std::nullopt;
            }
            storages.push_back(child);
        }
        ole::ComPtr<IStream> stream;
        ULONG written = 0;
        if (FAILED(storages.back()->CreateStream(Wide(parts.back()).c_str(), kCreateMode, 0, 0, &stream))
            || FAILED(stream->Write(data.data(), static_cast<ULONG>(data.size()), &written))
            || written != data.size()) {
            problem = "cannot write stream " + path + " (names are 1 to 31 characters without / \\ : !)";
            return std::nullopt;
        }
    }
    if (FAILED(root->Commit(STGC_DEFAULT))) {
        problem = "cannot write the compound file";
        return std::nullopt;
    }
    root.Reset();
    HGLOBAL memory = nullptr;
    GetHGlobalFromILockBytes(lockBytes.Get(), &memory);
    Bytes file(GlobalSize(memory));
    if (!file.empty()) {
        std::memcpy(file.data(), GlobalLock(memory), file.size());
        GlobalUnlock(memory);
    }
    return file;
}

std::string ClassText(const CLSID& clsid)
{
    OLECHAR text[40] = {};
    StringFromGUID2(clsid, text, 40);
    return Narrow(text);
}

} // namespace embedtool
