// Pictures on the clipboard: metafile pictures and packed DIBs, put and taken as copies.
#include <jv32/Drawing.h>

#include <jv32/Geometry.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/Guards.h>
#include <windows.h>

#include <cstring>
#include <span>

namespace {

constexpr LONG kAnisotropic = 8; // MM_ANISOTROPIC, the only mapping whose extents give an aspect

// The clipboard's metafile-picture record in its published 16-byte form: mapping mode, x and y
// extents, and the metafile handle as a 32-bit value, each little-endian.
struct MetafilePicture {
    LONG mapMode = 0;
    LONG xExt = 0;
    LONG yExt = 0;
    HMETAFILE metafile = nullptr;
};

// A metafile handle is an object of its own, not a memory block: it is duplicated as one.
HMETAFILE CopyMetafile(HMETAFILE metafile)
{
    return CopyMetaFileA(metafile, nullptr);
}

void FreeMetafileCopy(HMETAFILE metafile)
{
    DeleteMetaFile(metafile);
}

HGLOBAL NewMetafilePicture(const MetafilePicture& picture)
{
    kernel::ByteWriter record;
    record.WriteU32LE(static_cast<uint32_t>(picture.mapMode));
    record.WriteU32LE(static_cast<uint32_t>(picture.xExt));
    record.WriteU32LE(static_cast<uint32_t>(picture.yExt));
    record.WriteU32LE(HandleToULong(picture.metafile));
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, record.Size()));
    const kernel::GlobalLockGuard lock(block.Get());
    BYTE* bytes = lock.As<BYTE>();
    if (!bytes)
        return nullptr;
    std::memcpy(bytes, record.Bytes().data(), record.Size());
    return block.Detach();
}

// Reads a record from clipboard data, which is checked like any outside input.
bool ReadMetafilePicture(HGLOBAL block, MetafilePicture& picture)
{
    const kernel::GlobalLockGuard lock(block);
    const BYTE* bytes = lock.As<const BYTE>();
    if (!bytes)
        return false;
    kernel::ByteReader in(std::span(bytes, GlobalSize(block)));
    DWORD metafile = 0;
    if (!in.ReadS32LE(picture.mapMode) || !in.ReadS32LE(picture.xExt) || !in.ReadS32LE(picture.yExt)
        || !in.ReadU32LE(metafile))
        return kernel::Corrupt("metafile picture cut short");
    picture.metafile = static_cast<HMETAFILE>(ULongToHandle(metafile));
    return true;
}

// Gives the clipboard a block it then owns; the block is freed when the clipboard does not take it.
bool Hand(UINT format, kernel::GlobalMemory block)
{
    if (!block || !SetClipboardData(format, block.Get()))
        return false;
    block.Detach();
    return true;
}

// Opens the clipboard for a window and closes it on leaving.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND window)
        : m_open(OpenClipboard(window) != FALSE)
    {
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard()
    {
        if (m_open)
            CloseClipboard();
    }
    explicit operator bool() const { return m_open; }

private:
    bool m_open;
};

} // namespace

int CopyToClipboard(HWND window, unsigned format, HGLOBAL data, double aspect)
{
    OpenedClipboard clipboard(window);
    if (!clipboard)
        return 0;
    if (GetClipboardOwner() != window || IsClipboardFormatAvailable(format))
        EmptyClipboard();
    if (format == CF_METAFILEPICT) {
        RECT rc {};
        GetClientRect(window, &rc);
        if (aspect != 0)
            SetRectFloatAspect(&rc, aspect, 0x20);
        MetafilePicture picture { kAnisotropic, gdi::Width(rc), gdi::Height(rc),
            data ? CopyMetafile(static_cast<HMETAFILE>(data)) : nullptr };
        if (!Hand(CF_METAFILEPICT, kernel::GlobalMemory(NewMetafilePicture(picture)))) {
            FreeMetafileCopy(picture.metafile);
            return 0;
        }
        return 1;
    }
    if (format == CF_DIB)
        return Hand(CF_DIB, kernel::GlobalMemory(CopyHandle32(data, 0))) ? 1 : 0;
    return 0;
}

HGLOBAL CopyFromClipboard(HWND window, unsigned format, double* aspect)
{
    OpenedClipboard clipboard(window);
    if (!clipboard)
        return nullptr;
    if (format == CF_METAFILEPICT) {
        MetafilePicture picture;
        if (!ReadMetafilePicture(GetClipboardData(CF_METAFILEPICT), picture)
            || picture.mapMode != kAnisotropic)
            return nullptr;
        if (aspect && picture.xExt != 0 && picture.yExt != 0)
            *aspect = static_cast<double>(picture.xExt) / picture.yExt;
        return CopyMetafile(picture.metafile);
    }
    if (format == CF_DIB)
        return CopyHandle32(GetClipboardData(CF_DIB), 0);
    return nullptr;
}

int ClearClipboard(HWND window)
{
    OpenedClipboard clipboard(window);
    if (!clipboard)
        return 0;
    return EmptyClipboard() ? 1 : 0;
}
