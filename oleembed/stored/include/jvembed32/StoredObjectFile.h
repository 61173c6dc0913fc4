// The stored forms of a new object, for programs that make objects from contents they hold (a
// metafile, a text) rather than through the Insert Object dialog: the compound file a document
// keeps (the object of the class in Pravane_01 with its "CONTENTS"), and its archive form, which
// OleDataSerialize restores.
#pragma once

#include <pravane/kernel/ByteOrder.h>
#include <pravane/ole/ComPtr.h>

#include <win32/Memory.h>
#include <win32/Storage.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace jvembed {

// The compound file of a document whose Pravane_01 holds an object of `clsid` with `contents`;
// nothing when it cannot be made.
inline std::optional<std::vector<uint8_t>> StoredObjectFile(
    const CLSID& clsid, const std::vector<uint8_t>& contents)
{
    constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
    ole::ComPtr<ILockBytes> lockBytes;
    ole::ComPtr<IStorage> root;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes))
        || FAILED(StgCreateDocfileOnILockBytes(lockBytes.Get(), kCreateMode, 0, &root)))
        return std::nullopt;
    {
        ole::ComPtr<IStorage> site;
        ole::ComPtr<IStream> stream;
        ULONG written = 0;
        if (FAILED(root->CreateStorage(u"Pravane_01", kCreateMode, 0, 0, &site))
            || FAILED(WriteClassStg(site.Get(), clsid))
            || FAILED(site->CreateStream(u"CONTENTS", kCreateMode, 0, 0, &stream))
            || FAILED(stream->Write(contents.data(), static_cast<ULONG>(contents.size()), &written))
            || written != contents.size())
            return std::nullopt;
    }
    if (FAILED(root->Commit(STGC_DEFAULT)))
        return std::nullopt;
    root.Reset();
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromILockBytes(lockBytes.Get(), &memory)))
        return std::nullopt;
    std::vector<uint8_t> file(GlobalSize(memory));
    if (!file.empty()) {
        std::memcpy(file.data(), GlobalLock(memory), file.size());
        GlobalUnlock(memory);
    }
    return file;
}

// GCC 12 takes the move of the first 20 bytes into the storage insert grows for reads and copies
// past their end (a false alarm).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// The archive form: the class id (16 bytes, little-endian fields), the file's size (u32) and
// the file.
inline std::vector<uint8_t> ArchiveForm(const CLSID& clsid, const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> archive(20);
    kernel::StoreLE<uint32_t>(archive.data(), clsid.Data1);
    kernel::StoreLE<uint16_t>(archive.data() + 4, clsid.Data2);
    kernel::StoreLE<uint16_t>(archive.data() + 6, clsid.Data3);
    std::copy(std::begin(clsid.Data4), std::end(clsid.Data4), archive.begin() + 8);
    kernel::StoreLE<uint32_t>(archive.data() + 16, static_cast<uint32_t>(file.size()));
    archive.insert(archive.end(), file.begin(), file.end());
    return archive;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace jvembed
