// Compound files in global memory for the storage tests: making one, taking its bytes out,
// opening bytes again, and reading and writing whole streams.
#pragma once

#include <win32/Memory.h>
#include <win32/Storage.h>

#include <pravane/ole/StorageIds.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace stgtest {

using Bytes = std::vector<uint8_t>;

constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE; // 0x1012
constexpr DWORD kOpenMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE; // 0x12
constexpr DWORD kReadMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
constexpr DWORD kTransactedMode = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE; // 0x10012

// `size` bytes that differ from any shifted copy of themselves.
inline Bytes Pattern(size_t size, uint32_t seed = 1)
{
    Bytes bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; i += 4) {
        x = x * 1103515245u + 12345u;
        const uint8_t word[4] = { static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x >> 16),
            static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 12) };
        std::memcpy(bytes.data() + i, word, std::min<size_t>(4, size - i));
    }
    return bytes;
}

inline ole::ComPtr<ILockBytes> NewLockBytes()
{
    ole::ComPtr<ILockBytes> bytes;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    return bytes;
}

// A byte array holding `file`.
inline ole::ComPtr<ILockBytes> LockBytesWith(const Bytes& file)
{
    ole::ComPtr<ILockBytes> bytes = NewLockBytes();
    ULARGE_INTEGER at {};
    ULONG written = 0;
    EXPECT_EQ(bytes->WriteAt(at, file.data(), static_cast<ULONG>(file.size()), &written), S_OK);
    return bytes;
}

inline Bytes BytesOf(ILockBytes* lockBytes)
{
    HGLOBAL block = nullptr;
    EXPECT_EQ(GetHGlobalFromILockBytes(lockBytes, &block), S_OK);
    Bytes bytes(GlobalSize(block));
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
        GlobalUnlock(block);
    }
    return bytes;
}

inline void WriteStream(IStorage* storage, const OLECHAR* name, const Bytes& data)
{
    ole::ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, kCreateMode & ~STGM_CREATE, 0, 0, &stream), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(data.data(), static_cast<ULONG>(data.size()), &written), S_OK);
    ASSERT_EQ(written, data.size());
}

// The whole stream, or nothing when it cannot be opened.
inline std::optional<Bytes> ReadStream(IStorage* storage, const OLECHAR* name)
{
    ole::ComPtr<IStream> stream;
    if (storage->OpenStream(name, nullptr, kReadMode, 0, &stream) != S_OK)
        return std::nullopt;
    STATSTG stat;
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    Bytes data(stat.cbSize.QuadPart);
    ULONG read = 0;
    EXPECT_EQ(stream->Read(data.data(), static_cast<ULONG>(data.size()), &read), S_OK);
    EXPECT_EQ(read, data.size());
    return data;
}

// The root of the compound file `file`; *result tells why when it is null.
inline ole::ComPtr<IStorage> OpenFile(const Bytes& file, HRESULT* result = nullptr, DWORD mode = kOpenMode)
{
    ole::ComPtr<IStorage> root;
    const HRESULT hr
        = StgOpenStorageOnILockBytes(LockBytesWith(file).Get(), nullptr, mode, nullptr, 0, &root);
    if (result)
        *result = hr;
    return root;
}

// The file a new document holds once `fill` has written its root and the root is released.
template <class Fill>
Bytes MakeFile(Fill fill)
{
    ole::ComPtr<ILockBytes> bytes = NewLockBytes();
    {
        ole::ComPtr<IStorage> root;
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), kCreateMode, 0, &root), S_OK);
        fill(root.Get());
    }
    return BytesOf(bytes.Get());
}

} // namespace stgtest
