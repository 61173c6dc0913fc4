// DIBs from module resources, bitmap files and blocks, and back.
#include <dib/BmpFile.h>
#include <dib/Dib.h>

#include "DibBlock.h"

#include <classlib/File.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Resources.h>

namespace {

constexpr char kImageBlock[] = "DIBi";
constexpr char kMaskBlock[] = "DIBm";

// The sound DIB of a block at the current level, or null; the level is left as found.
HGLOBAL ReadDibBlock(DRIFF& riff, const char* name)
{
    DWORD size = 0;
    HGLOBAL result = nullptr;
    if (riff.FindBlock(name, &size) == BIO_DATA && size > 0) {
        kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
        kernel::GlobalLockGuard lock(block.Get());
        if (lock && riff.ReadBlock(lock.Get(), size) == 0
            && dib::PackedDibSize({ static_cast<const std::byte*>(lock.Get()), size }))
            result = block.Detach();
    }
    riff.ExitFromBlock();
    return result;
}

// The packed DIB of the bitmap file at `start` laid out as `layout`, read straight into a new
// block: the header, then the pixels past any gap. Null when the file ends early or the DIB is
// not sound.
HGLOBAL ReadPackedDibAt(CFile& file, DWORD start, const dib::BmpLayout& layout)
{
    const auto headerSize = static_cast<UINT>(layout.headerSize);
    const auto imageSize = static_cast<UINT>(layout.imageSize);
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(layout.PackedSize())));
    kernel::GlobalLockGuard lock(block.Get());
    if (!lock)
        return nullptr;
    auto* bytes = static_cast<std::byte*>(lock.Get());
    file.Seek(static_cast<LONG>(start + dib::kFileHeaderSize), CFile::begin);
    if (file.Read(bytes, headerSize) != headerSize)
        return nullptr;
    file.Seek(static_cast<LONG>(start + layout.bitsOffset), CFile::begin);
    if (file.Read(bytes + headerSize, imageSize) != imageSize)
        return nullptr;
    if (!gdi::ReadPackedDib({ bytes, static_cast<size_t>(layout.PackedSize()) }, gdi::DibColors::Rgb))
        return nullptr;
    return block.Detach();
}

bool WriteDibBlock(DRIFF& riff, const char* name, HGLOBAL hDib)
{
    const dib::LockedDib dib(hDib);
    if (!dib)
        return false;
    const auto packed = dib.Packed();
    return riff.MakeBlock(name, packed.data(), static_cast<DWORD>(packed.size())) == 0;
}

} // namespace

HGLOBAL LoadDIB(HINSTANCE hInst, LPCSTR lpName)
{
    return kernel::ExportBoundary(HGLOBAL(nullptr), [&]() -> HGLOBAL {
        const HRSRC resource = FindResourceA(hInst, lpName, RT_BITMAP);
        const HGLOBAL loaded = resource ? LoadResource(hInst, resource) : nullptr;
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes)
            return nullptr;
        const std::span<const std::byte> resourceBytes(
            static_cast<const std::byte*>(bytes), SizeofResource(hInst, resource));
        const std::optional<size_t> size = dib::PackedDibSize(resourceBytes);
        return size ? dib::NewDibBlock(resourceBytes.first(*size)) : nullptr;
    });
}

HGLOBAL ReadDIB(CFile* pFile)
{
    return kernel::ExportBoundary(HGLOBAL(nullptr), [&]() -> HGLOBAL {
        if (!pFile)
            return nullptr;
        const DWORD start = pFile->GetPosition();
        const DWORD length = pFile->GetLength();
        const uint64_t available = length > start ? length - start : 0;
        std::vector<std::byte> prefix(
            static_cast<size_t>(std::min<uint64_t>(available, dib::BmpPrefixSize())));
        prefix.resize(pFile->Read(prefix.data(), static_cast<UINT>(prefix.size())));
        const std::optional<dib::BmpLayout> layout = dib::ReadBmpLayout(prefix);
        HGLOBAL result = nullptr;
        if (layout && layout->FileLength() <= available)
            result = ReadPackedDibAt(*pFile, start, *layout);
        pFile->Seek(static_cast<LONG>(result ? start + layout->FileLength() : start), CFile::begin);
        return result;
    });
}

BOOL WriteDIB(CFile* pFile, HGLOBAL hDib)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!pFile)
            return FALSE;
        std::optional<std::vector<std::byte>> file;
        {
            const dib::LockedDib dib(hDib);
            if (dib)
                file = dib::FormatBmpFile(dib.Packed());
        }
        if (!file)
            return FALSE;
        pFile->Write(file->data(), static_cast<UINT>(file->size()));
        return TRUE;
    });
}

HGLOBAL OpenDIB(DRIFF& riff, HGLOBAL* phMask)
{
    return kernel::ExportBoundary(HGLOBAL(nullptr), [&]() -> HGLOBAL {
        if (phMask)
            *phMask = nullptr;
        kernel::GlobalMemory image(ReadDibBlock(riff, kImageBlock));
        if (image && phMask)
            *phMask = ReadDibBlock(riff, kMaskBlock);
        return image.Detach();
    });
}

BOOL SaveDIB(DRIFF& riff, HGLOBAL hDib, HGLOBAL hMask)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        return WriteDibBlock(riff, kImageBlock, hDib) && (!hMask || WriteDibBlock(riff, kMaskBlock, hMask));
    });
}
