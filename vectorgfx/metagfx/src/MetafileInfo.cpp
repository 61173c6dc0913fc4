// Descriptions of a Windows metafile from its records: its window, its comments, and the kinds
// of records that need care when it is transformed.
#include <metagfx32/MetafileBytes.h>
#include <metagfx32/Metafiles.h>

#include "MetafileBits.h"

#include <pravane/gdi/MetafileRecords.h>

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

int PeculiarityOf(uint16_t function)
{
    switch (function) {
    case META_EXTTEXTOUT:
        return WMFP_EXTTEXTOUT;
    case META_CREATEREGION:
    case META_FILLREGION:
    case META_FRAMEREGION:
    case META_INVERTREGION:
    case META_PAINTREGION:
        return WMFP_REGIONS;
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_BITBLT:
    case META_DIBBITBLT:
    case META_STRETCHBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV:
    case META_PATBLT:
        return WMFP_BITMAPS;
    case META_TEXTOUT:
        return WMFP_TEXTOUT;
    default:
        return 0;
    }
}

} // namespace

BOOL GetMetafileInfo(
    HMETAFILE wmf, RECT* window, int* mapMode, DWORD* recordBytes, WORD* objects, DWORD* maxRecordBytes)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        RECT box {};
        int mode = 0;
        bool sawOrigin = false, sawExtent = false;
        std::optional<metagfx::MetaHeader> header;
        const metagfx::MetafileBits bits = metagfx::MetafileBits::OfWindows(wmf);
        if (bits.IsReady()) {
            header = metagfx::ReadMetaHeader(bits.Bytes());
            metagfx::WalkMetaRecords(bits.Bytes(), [&](const metagfx::MetaRecord& record) {
                const gdi::WmfParams p(record.params); // a word past the record reads 0
                switch (record.function) {
                case META_SETMAPMODE:
                    mode = p.IntAt(0);
                    break;
                case META_SETWINDOWORG: // y, then x
                    box.top = p.IntAt(0);
                    box.left = p.IntAt(1);
                    box.bottom += box.top;
                    box.right += box.left;
                    sawOrigin = true;
                    break;
                case META_SETWINDOWEXT:
                    box.bottom = box.top + p.IntAt(0);
                    box.right = box.left + p.IntAt(1);
                    sawExtent = true;
                    break;
                }
                return true;
            });
        }
        const bool seen = sawOrigin && sawExtent;
        if (window)
            *window = seen ? box : RECT {};
        if (mapMode)
            *mapMode = mode;
        if (recordBytes)
            *recordBytes = header
                ? (header->sizeWords - std::min<DWORD>(header->sizeWords, header->headerWords)) * 2
                : 0;
        if (objects)
            *objects = header ? header->objects : 0;
        if (maxRecordBytes)
            *maxRecordBytes = header ? header->maxRecordWords * 2 : 0;
        return seen;
    });
}

int GetMetafileComment(HMETAFILE wmf, void* buffer, DWORD bufferSize, int index)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        if (!buffer || bufferSize == 0 || index < 0)
            return 0;
        const metagfx::MetafileBits bits = metagfx::MetafileBits::OfWindows(wmf);
        if (!bits.IsReady())
            return 0;
        int result = 0;
        int seen = 0;
        metagfx::WalkMetaRecords(bits.Bytes(), [&](const metagfx::MetaRecord& record) -> bool {
            gdi::WmfParams p(record.params);
            uint16_t escape = 0, count = 0;
            if (record.function != META_ESCAPE || !p.Unsigned(escape) || escape != MFCOMMENT
                || !p.Unsigned(count))
                return true;
            if (seen++ < index)
                return true;
            std::span<const std::byte> data;
            if (!p.Reader().ReadBytes(count, data))
                return kernel::Corrupt("comment runs past its record");
            const size_t copied = std::min<size_t>(count, bufferSize);
            std::memcpy(buffer, data.data(), copied);
            result = count > bufferSize ? -static_cast<int>(std::min<DWORD>(bufferSize, INT_MAX)) : count;
            return false;
        });
        return result;
    });
}

int GetWMFPeculiarities(HMETAFILE wmf)
{
    return kernel::ExportBoundary(WMFP_UNREADABLE, [&]() -> int {
        const metagfx::MetafileBits bits = metagfx::MetafileBits::OfWindows(wmf);
        if (!bits.IsReady())
            return WMFP_UNREADABLE;
        int flags = 0;
        const bool sound = metagfx::WalkMetaRecords(bits.Bytes(), [&](const metagfx::MetaRecord& record) {
            flags |= PeculiarityOf(record.function);
            return true;
        });
        return sound ? flags : flags | WMFP_UNREADABLE;
    });
}
