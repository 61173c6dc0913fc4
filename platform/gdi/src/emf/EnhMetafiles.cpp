// Enhanced metafile objects: the bytes of a metafile behind a typed handle, read from files and
// played back.
#include <win32/GdiEnhMetafiles.h>

#include "DeviceContext.h"
#include "EmfPaths.h"
#include "EmfPlacement.h"
#include "EmfPlayer.h"
#include "EmfRecorder.h"
#include "MetafileFiles.h"
#include "RasterDevice.h"

#include <win32/Files.h>
#include <win32/GdiDC.h>
#include <win32/GdiObjects.h>
#include <win32/WinError.h>

#include <platform/HandleTable.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

using gdi::DeviceContext;

namespace {

namespace emf = gdi::emf;

struct EnhMetafile {
    std::vector<BYTE> bytes;
    ENHMETAHEADER header;
};

kernel::HandleTable<EnhMetafile>& Table()
{
    static kernel::HandleTable<EnhMetafile> table(kernel::HandleKind::EnhMetafile);
    return table;
}

HENHMETAFILE Add(std::vector<BYTE> bytes)
{
    const std::optional<ENHMETAHEADER> header = emf::ReadHeader(bytes);
    if (!header || !emf::CheckRecords(bytes)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const DWORD value = Table().Add(std::make_unique<EnhMetafile>(EnhMetafile { std::move(bytes), *header }));
    if (!value)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return kernel::MakeHandle<HENHMETAFILE>(value);
}

const EnhMetafile* Find(HENHMETAFILE hemf)
{
    const EnhMetafile* metafile = Table().Find(HandleToULong(hemf));
    if (!metafile)
        SetLastError(ERROR_INVALID_HANDLE);
    return metafile;
}

// Maps the picture's frame (0.01 mm of the reference device) onto `rect` through the target's
// mapping: the frame in the reference device's pixels is the window, the rectangle the viewport.
// For targets that cannot take a world transform (Windows metafile DCs), where records that set
// the mapping replace this placement.
void PlaceByMapping(HDC hdc, const ENHMETAHEADER& h, const RECT& rect)
{
    const RECT frame = emf::FrameInPixels(h);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, frame.left, frame.top, nullptr);
    SetWindowExtEx(hdc, std::max<LONG>(gdi::Width(frame), 1), std::max<LONG>(gdi::Height(frame), 1), nullptr);
    SetViewportOrgEx(hdc, rect.left, rect.top, nullptr);
    SetViewportExtEx(hdc, std::max<LONG>(gdi::Width(rect), 1), std::max<LONG>(gdi::Height(rect), 1), nullptr);
}

// Plays a metafile with the target's state saved around it (restored counting back from the top
// of the save stack, as for Windows metafiles) and the objects it made deleted.
template <class Each>
BOOL PlayWhole(HDC hdc, const EnhMetafile& metafile, const RECT* rect, Each&& each)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return FALSE;
    std::vector<HGDIOBJ> table(std::max<size_t>(metafile.header.nHandles, 1), nullptr);
    const gdi::HeldDrawing held(hdc);
    const int level = SaveDC(hdc);
    const int outerFloor = dc->PlaybackFloor();
    dc->SetPlaybackFloor(level);
    // World transform records apply in the advanced mode; the save above restores the mode.
    SetGraphicsMode(hdc, GM_ADVANCED);
    std::unique_ptr<emf::Placement> placement;
    if (rect) {
        if (auto placed = emf::Placement::Begin(hdc, metafile.header, *rect))
            placement = std::make_unique<emf::Placement>(std::move(*placed));
        else
            PlaceByMapping(hdc, metafile.header, *rect);
    }
    std::unique_ptr<emf::Placement> outerPlacement = dc->SwapMetafilePlacement(std::move(placement));
    dc->MetafilePath() = emf::Path {};
    bool sound = true;
    emf::ForEachRecord(
        metafile.bytes, [&](std::span<const uint8_t> record) { return each(table, record, sound); });
    // A callback may have deleted the DC meanwhile: look it up again.
    dc = DeviceContext::FromHandle(hdc);
    if (dc) {
        dc->SetPlaybackFloor(outerFloor);
        dc->SwapMetafilePlacement(std::move(outerPlacement));
        dc->MetafilePath() = emf::Path {};
        if (level > 0 && dc->SavedDepth() >= level)
            RestoreDC(hdc, level - 1 - dc->SavedDepth());
    }
    for (HGDIOBJ object : table) {
        if (object)
            DeleteObject(object);
    }
    return sound ? TRUE : FALSE;
}

} // namespace

HENHMETAFILE WINAPI SetEnhMetaFileBits(UINT nSize, const BYTE* pb)
{
    return kernel::ExportBoundary(static_cast<HENHMETAFILE>(nullptr), [&]() -> HENHMETAFILE {
        if (!pb) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        return Add(std::vector<BYTE>(pb, pb + nSize));
    });
}

UINT WINAPI GetEnhMetaFileBits(HENHMETAFILE hEMF, UINT nSize, LPBYTE lpData)
{
    const EnhMetafile* metafile = Find(hEMF);
    if (!metafile)
        return 0;
    return gdi::CopyMetafileBytes(metafile->bytes, nSize, lpData);
}

UINT WINAPI GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader)
{
    const EnhMetafile* metafile = Find(hemf);
    if (!metafile)
        return 0;
    if (!lpEnhMetaHeader)
        return sizeof(ENHMETAHEADER);
    const UINT copied = std::min<UINT>(nSize, sizeof(ENHMETAHEADER));
    std::memcpy(lpEnhMetaHeader, &metafile->header, copied);
    return copied;
}

HENHMETAFILE WINAPI GetEnhMetaFileA(LPCSTR lpName)
{
    return kernel::ExportBoundary(static_cast<HENHMETAFILE>(nullptr), [&]() -> HENHMETAFILE {
        if (!lpName)
            return nullptr;
        std::vector<BYTE> bytes;
        if (!gdi::ReadFileWhole(lpName, bytes))
            return nullptr;
        return Add(std::move(bytes));
    });
}

HENHMETAFILE WINAPI CopyEnhMetaFileA(HENHMETAFILE hEnh, LPCSTR lpFileName)
{
    return kernel::ExportBoundary(static_cast<HENHMETAFILE>(nullptr), [&]() -> HENHMETAFILE {
        const EnhMetafile* source = Find(hEnh);
        if (!source)
            return nullptr;
        if (lpFileName && !gdi::WriteFileWhole(lpFileName, source->bytes))
            return nullptr;
        return Add(source->bytes);
    });
}

BOOL WINAPI DeleteEnhMetaFile(HENHMETAFILE hmf)
{
    if (!Table().Remove(HandleToULong(hmf))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect)
{
    return kernel::ExportBoundary(FALSE, [&] {
        const EnhMetafile* metafile = Find(hmf);
        if (!metafile)
            return FALSE;
        return PlayWhole(hdc, *metafile, lprect,
            [&](std::span<HGDIOBJ> table, std::span<const uint8_t> record, bool& sound) {
                sound = emf::PlayRecord(hdc, table, record) && sound;
                return true;
            });
    });
}

BOOL WINAPI PlayEnhMetaFileRecord(HDC hdc, LPHANDLETABLE pht, const ENHMETARECORD* pmr, UINT cht)
{
    return kernel::ExportBoundary(FALSE, [&] {
        if (!pmr || (cht && !pht))
            return FALSE;
        const std::span record(reinterpret_cast<const uint8_t*>(pmr), pmr->nSize);
        const std::span table(cht ? pht->objectHandle : nullptr, cht);
        return emf::PlayRecord(hdc, table, record) ? TRUE : FALSE;
    });
}

BOOL WINAPI EnumEnhMetaFile(HDC hdc, HENHMETAFILE hmf, ENHMFENUMPROC proc, LPVOID param, const RECT* lpRect)
{
    return kernel::ExportBoundary(FALSE, [&] {
        const EnhMetafile* metafile = Find(hmf);
        if (!metafile || !proc)
            return FALSE;
        // Each record is handed over in memory of its own, aligned as an ENHMETARECORD.
        std::vector<uint32_t> copy;
        bool finished = true;
        const BOOL played = PlayWhole(
            hdc, *metafile, lpRect, [&](std::span<HGDIOBJ> table, std::span<const uint8_t> record, bool&) {
                copy.assign(record.size() / 4, 0);
                std::memcpy(copy.data(), record.data(), record.size());
                auto* handles = reinterpret_cast<HANDLETABLE*>(table.data());
                finished = proc(hdc, handles, reinterpret_cast<const ENHMETARECORD*>(copy.data()),
                               static_cast<int>(table.size()), reinterpret_cast<LPARAM>(param))
                    != 0;
                return finished;
            });
        return played && finished ? TRUE : FALSE;
    });
}

HDC WINAPI CreateEnhMetaFileA(HDC hdcRef, LPCSTR lpFilename, const RECT* lprc, LPCSTR lpDesc)
{
    return kernel::ExportBoundary(static_cast<HDC>(nullptr), [&]() -> HDC {
        // The reference device is the screen whichever DC is named; a named one must exist.
        if (hdcRef && !DeviceContext::FromHandle(hdcRef)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        std::optional<RECT> frame;
        if (lprc)
            frame = *lprc;
        // The description is two strings, each ending with a null, and a null after them.
        std::u16string description;
        if (lpDesc) {
            size_t length = std::strlen(lpDesc);
            length += std::strlen(lpDesc + length + 1) + 2;
            for (size_t i = 0; i < length; ++i)
                description.push_back(static_cast<unsigned char>(lpDesc[i]));
            description.push_back(0);
        }
        auto device = std::make_unique<gdi::EmfRecorder>(lpFilename ? lpFilename : "", frame, description);
        return gdi::CreateDeviceContext(gdi::DCKind::EnhMetafile, std::move(device));
    });
}

HENHMETAFILE WINAPI CloseEnhMetaFile(HDC hdc)
{
    return kernel::ExportBoundary(static_cast<HENHMETAFILE>(nullptr), [&]() -> HENHMETAFILE {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        auto* recorder = dc ? dynamic_cast<gdi::EmfRecorder*>(&dc->GetDevice()) : nullptr;
        if (!recorder) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        std::unique_ptr<DeviceContext> owned = DeviceContext::Unregister(hdc);
        std::vector<BYTE> bytes = recorder->Finish();
        if (!recorder->FileName().empty() && !gdi::WriteFileWhole(recorder->FileName().c_str(), bytes))
            return nullptr;
        return Add(std::move(bytes));
    });
}
