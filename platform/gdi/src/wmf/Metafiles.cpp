// Windows metafile objects: the bytes of a metafile behind a typed handle, recording DCs that
// make them, files that hold them, and playing them back.
#include <win32/GdiMetafiles.h>

#include "DeviceContext.h"
#include "MetafileFiles.h"
#include "RasterDevice.h"
#include "WmfFormat.h"
#include "WmfPlayer.h"
#include "WmfRecorder.h"

#include <win32/Files.h>
#include <win32/GdiDC.h>
#include <win32/GdiObjects.h>
#include <win32/WinError.h>

#include <platform/HandleTable.h>
#include <pravane/gdi/MetafileFile.h>
#include <pravane/kernel/ExportBoundary.h>

#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <vector>

using gdi::DeviceContext;

namespace {

namespace wmf = gdi::wmf;
using gdi::ReadFileWhole;
using gdi::WriteFileWhole;

struct Metafile {
    std::vector<BYTE> bytes;
};

kernel::HandleTable<Metafile>& Table()
{
    static kernel::HandleTable<Metafile> table(kernel::HandleKind::Metafile);
    return table;
}

// A metafile is taken when its header is one and every record lies within its bytes.
bool IsSoundMetafile(std::span<const BYTE> bytes)
{
    return wmf::ReadHeader(bytes) && wmf::CheckRecords(bytes);
}

HMETAFILE Add(std::vector<BYTE> bytes)
{
    const DWORD value = Table().Add(std::make_unique<Metafile>(Metafile { std::move(bytes) }));
    if (!value)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return kernel::MakeHandle<HMETAFILE>(value);
}

const Metafile* Find(HMETAFILE hmf)
{
    const Metafile* metafile = Table().Find(HandleToULong(hmf));
    if (!metafile)
        SetLastError(ERROR_INVALID_HANDLE);
    return metafile;
}

// Plays a metafile onto a DC with its state saved around the records, whatever saves and
// restores they leave unbalanced; the restore counts back from the top, so that a recording
// DC writes it down in a form that holds wherever it is played. `each` plays one record.
template <class Each>
BOOL PlayWhole(HDC hdc, const Metafile& metafile, Each&& each)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    const std::optional<wmf::Header> header = wmf::ReadHeader(metafile.bytes);
    if (!dc || !header)
        return FALSE;
    const gdi::HeldDrawing held(hdc);
    std::vector<HGDIOBJ> table(std::max<size_t>(header->objects, 1), nullptr);
    const int level = SaveDC(hdc);
    const int outerFloor = dc->PlaybackFloor();
    dc->SetPlaybackFloor(level);
    bool sound = true;
    wmf::ForEachRecord(metafile.bytes, [&](std::span<const uint8_t> record) {
        return each(std::span(table.data(), header->objects), record, sound);
    });
    // A callback may have deleted the DC meanwhile: look it up again.
    dc = DeviceContext::FromHandle(hdc);
    if (dc) {
        dc->SetPlaybackFloor(outerFloor);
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

HDC WINAPI CreateMetaFileA(LPCSTR pszFile)
{
    return kernel::ExportBoundary(static_cast<HDC>(nullptr), [&] {
        auto device = std::make_unique<gdi::WmfRecorder>(pszFile ? pszFile : "");
        return gdi::CreateDeviceContext(gdi::DCKind::Metafile, std::move(device));
    });
}

HMETAFILE WINAPI CloseMetaFile(HDC hdc)
{
    return kernel::ExportBoundary(static_cast<HMETAFILE>(nullptr), [&]() -> HMETAFILE {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || dc->Kind() != gdi::DCKind::Metafile)
            return nullptr;
        std::unique_ptr<DeviceContext> owned = DeviceContext::Unregister(hdc);
        auto& recorder = static_cast<gdi::WmfRecorder&>(owned->GetDevice());
        const bool toFile = !recorder.FileName().empty();
        std::vector<BYTE> bytes = recorder.Finish(toFile ? wmf::kDiskType : wmf::kMemoryType);
        if (toFile && !WriteFileWhole(recorder.FileName().c_str(), bytes))
            return nullptr;
        return Add(std::move(bytes));
    });
}

HMETAFILE WINAPI GetMetaFileA(LPCSTR lpName)
{
    return kernel::ExportBoundary(static_cast<HMETAFILE>(nullptr), [&]() -> HMETAFILE {
        std::vector<BYTE> file;
        if (!lpName || !ReadFileWhole(lpName, file))
            return nullptr;
        std::optional<std::vector<BYTE>> bytes = gdi::WmfOfFile(std::as_bytes(std::span(file)));
        if (!bytes || !IsSoundMetafile(*bytes)) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        return Add(std::move(*bytes));
    });
}

HMETAFILE WINAPI SetMetaFileBitsEx(UINT cbBuffer, const BYTE* lpData)
{
    return kernel::ExportBoundary(static_cast<HMETAFILE>(nullptr), [&]() -> HMETAFILE {
        if (!lpData || !IsSoundMetafile({ lpData, cbBuffer })) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        return Add(std::vector<BYTE>(lpData, lpData + cbBuffer));
    });
}

UINT WINAPI GetMetaFileBitsEx(HMETAFILE hmf, UINT cbBuffer, LPVOID lpData)
{
    const Metafile* metafile = Find(hmf);
    if (!metafile)
        return 0;
    return gdi::CopyMetafileBytes(metafile->bytes, cbBuffer, lpData);
}

HMETAFILE WINAPI CopyMetaFileA(HMETAFILE hmfSrc, LPCSTR lpszFile)
{
    return kernel::ExportBoundary(static_cast<HMETAFILE>(nullptr), [&]() -> HMETAFILE {
        const Metafile* source = Find(hmfSrc);
        if (!source || (lpszFile && !WriteFileWhole(lpszFile, source->bytes)))
            return nullptr;
        return Add(source->bytes);
    });
}

BOOL WINAPI DeleteMetaFile(HMETAFILE hmf)
{
    if (!Table().Remove(HandleToULong(hmf))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE hmf)
{
    return kernel::ExportBoundary(FALSE, [&] {
        const Metafile* metafile = Find(hmf);
        if (!metafile)
            return FALSE;
        return PlayWhole(
            hdc, *metafile, [&](std::span<HGDIOBJ> table, std::span<const uint8_t> record, bool& sound) {
                sound = wmf::PlayRecord(hdc, table, record) && sound;
                return true;
            });
    });
}

BOOL WINAPI PlayMetaFileRecord(HDC hdc, LPHANDLETABLE lpHandleTable, LPMETARECORD lpMR, UINT noObjs)
{
    return kernel::ExportBoundary(FALSE, [&] {
        if (!lpMR || (noObjs && !lpHandleTable))
            return FALSE;
        DWORD words = 0;
        std::memcpy(&words, lpMR, sizeof words);
        const std::span record(reinterpret_cast<const uint8_t*>(lpMR), static_cast<size_t>(words) * 2);
        const std::span table(noObjs ? lpHandleTable->objectHandle : nullptr, noObjs);
        return wmf::PlayRecord(hdc, table, record) ? TRUE : FALSE;
    });
}

BOOL WINAPI EnumMetaFile(HDC hdc, HMETAFILE hmf, MFENUMPROC proc, LPARAM param)
{
    return kernel::ExportBoundary(FALSE, [&] {
        const Metafile* metafile = Find(hmf);
        if (!metafile || !proc)
            return FALSE;
        // Each record is handed over in memory of its own, aligned as a METARECORD.
        std::vector<uint32_t> copy;
        bool finished = true;
        const BOOL played = PlayWhole(
            hdc, *metafile, [&](std::span<HGDIOBJ> table, std::span<const uint8_t> record, bool&) {
                copy.assign((record.size() + 3) / 4, 0);
                std::memcpy(copy.data(), record.data(), record.size());
                auto* handles = reinterpret_cast<HANDLETABLE*>(table.data());
                finished = proc(hdc, handles, reinterpret_cast<METARECORD*>(copy.data()),
                               static_cast<int>(table.size()), param)
                    != 0;
                return finished;
            });
        return played && finished ? TRUE : FALSE;
    });
}
