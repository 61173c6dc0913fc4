// Compound files opened from arbitrary bytes: every storage walked, every stream read. A file
// that opens is written whole again (Commit), opens again and holds the same tree; a file that
// does not open is left as it was. The same bytes as a file on disk, whose large streams stay
// there, open or fail alike and hold the same tree.
#include <win32/Memory.h>
#include <win32/Storage.h>

#include <pravane/ole/StorageIds.h>
#include <pravane/ole/StorageOnDisk.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr DWORD kOpenMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// Everything a storage holds, in element order: names, kinds, class ids and stream bytes.
void Describe(IStorage* storage, std::string& out)
{
    STATSTG self;
    if (storage->Stat(&self, STATFLAG_NONAME) != S_OK)
        std::abort();
    out.append(reinterpret_cast<const char*>(&self.clsid), sizeof self.clsid);
    out += '{';
    ole::ComPtr<IEnumSTATSTG> elements;
    if (storage->EnumElements(0, nullptr, 0, &elements) != S_OK)
        std::abort();
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        out.append(reinterpret_cast<const char*>(stat.pwcsName),
            std::char_traits<char16_t>::length(stat.pwcsName) * 2);
        out += '=';
        if (stat.type == STGTY_STORAGE) {
            ole::ComPtr<IStorage> child;
            if (storage->OpenStorage(stat.pwcsName, nullptr, kOpenMode, nullptr, 0, &child) != S_OK)
                std::abort();
            Describe(child.Get(), out);
        } else {
            ole::ComPtr<IStream> stream;
            if (storage->OpenStream(stat.pwcsName, nullptr, kOpenMode, 0, &stream) != S_OK)
                std::abort();
            std::string data(stat.cbSize.QuadPart, '\0');
            ULONG read = 0;
            if (stream->Read(data.data(), static_cast<ULONG>(data.size()), &read) != S_OK
                || read != data.size())
                std::abort();
            out += data;
        }
        out += ';';
        CoTaskMemFree(stat.pwcsName);
    }
    out += '}';
}

std::vector<uint8_t> BytesOf(ILockBytes* lockBytes)
{
    HGLOBAL block = nullptr;
    if (GetHGlobalFromILockBytes(lockBytes, &block) != S_OK)
        std::abort();
    std::vector<uint8_t> bytes(GlobalSize(block));
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
        GlobalUnlock(block);
    }
    return bytes;
}

// The tree of the bytes opened as a file on disk, or "" when they do not open.
std::string DescribeOnDisk(const uint8_t* data, size_t size)
{
    const int fd = memfd_create("fuzz_compound_file", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size))
        std::abort();
    std::string tree;
    {
        ole::ComPtr<IStorage> root;
        const HRESULT opened
            = ole::OpenCompoundFileOnDisk("/proc/self/fd/" + std::to_string(fd), kOpenMode, &root);
        if (opened == S_OK)
            Describe(root.Get(), tree);
        else if (opened != STG_E_DOCFILECORRUPT)
            std::abort();
    }
    close(fd);
    return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ole::ComPtr<ILockBytes> bytes;
    if (CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes) != S_OK)
        return 0;
    ULARGE_INTEGER start {};
    if (bytes->WriteAt(start, data, static_cast<ULONG>(size), nullptr) != S_OK)
        return 0;
    ole::ComPtr<IStorage> root;
    const HRESULT opened = StgOpenStorageOnILockBytes(bytes.Get(), nullptr, kOpenMode, nullptr, 0, &root);
    if (opened != S_OK) {
        const std::vector<uint8_t> after = BytesOf(bytes.Get());
        if (opened != STG_E_DOCFILECORRUPT || after.size() != size
            || (size && std::memcmp(after.data(), data, size) != 0) || !DescribeOnDisk(data, size).empty())
            std::abort();
        return 0;
    }
    std::string before;
    Describe(root.Get(), before);
    if (DescribeOnDisk(data, size) != before)
        std::abort();
    if (root->Commit(STGC_DEFAULT) != S_OK)
        std::abort();
    ole::ComPtr<IStorage> again;
    if (StgOpenStorageOnILockBytes(bytes.Get(), nullptr, kOpenMode, nullptr, 0, &again) != S_OK)
        std::abort();
    std::string after;
    Describe(again.Get(), after);
    if (after != before)
        std::abort();
    return 0;
}
