// Feeds an enhanced metafile to the player: taken as bytes, played onto a small bitmap as it
// is and into a rectangle, enumerated record by record, and made a Windows metafile.
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

int CALLBACK PlayEach(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM)
{
    PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(size), data);
    if (!hemf)
        return 0;
    ENHMETAHEADER header {};
    GetEnhMetaFileHeader(hemf, sizeof header, &header);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 48, 48);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PlayEnhMetaFile(dc, hemf, nullptr);
    const RECT box { 4, 4, 40, 30 };
    EnumEnhMetaFile(dc, hemf, PlayEach, nullptr, &box);

    // Made a Windows metafile (its embedded one, or the records converted into a mapping mode the
    // input's size picks) and played.
    const INT mode = MM_TEXT + static_cast<INT>(size % MM_ANISOTROPIC);
    std::vector<BYTE> wmf(GetWinMetaFileBits(hemf, 0, nullptr, mode, nullptr));
    if (!wmf.empty() && GetWinMetaFileBits(hemf, static_cast<UINT>(wmf.size()), wmf.data(), mode, nullptr)) {
        if (HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(wmf.size()), wmf.data())) {
            PlayMetaFile(dc, hmf);
            DeleteMetaFile(hmf);
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteEnhMetaFile(hemf);
    return 0;
}
