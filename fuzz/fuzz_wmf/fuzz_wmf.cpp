// Feeds a Windows metafile to the player: taken as bytes, played onto a small bitmap, played
// into a recording DC and the re-recorded metafile played again, enumerated record by record,
// and made an enhanced metafile and back. The input is also read as a metafile file, with a
// placeable header and a stated size past its end.
#include <pravane/gdi/MetafileFile.h>
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <cstdint>
#include <vector>
#include <cstddef>

namespace {

int CALLBACK PlayEach(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM)
{
    PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto metafile = gdi::WmfOfFile({ reinterpret_cast<const std::byte*>(data), size }))
        DeleteMetaFile(SetMetaFileBitsEx(static_cast<UINT>(metafile->size()), metafile->data()));
    HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(size), data);
    if (!hmf)
        return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 48, 48);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PlayMetaFile(dc, hmf);
    EnumMetaFile(dc, hmf, PlayEach, 0);

    HDC meta = CreateMetaFileA(nullptr);
    PlayMetaFile(meta, hmf);
    if (HMETAFILE again = CloseMetaFile(meta)) {
        PlayMetaFile(dc, again);
        DeleteMetaFile(again);
    }
    // Made enhanced, played, and made a Windows metafile again.
    if (HENHMETAFILE hemf = SetWinMetaFileBits(static_cast<UINT>(size), data, nullptr, nullptr)) {
        PlayEnhMetaFile(dc, hemf, nullptr);
        std::vector<BYTE> back(GetWinMetaFileBits(hemf, 0, nullptr, MM_ANISOTROPIC, nullptr));
        GetWinMetaFileBits(hemf, static_cast<UINT>(back.size()), back.data(), MM_ANISOTROPIC, nullptr);
        DeleteEnhMetaFile(hemf);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteMetaFile(hmf);
    return 0;
}
