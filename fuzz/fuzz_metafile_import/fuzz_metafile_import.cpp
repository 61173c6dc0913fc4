// Imports a Windows metafile with its shapes and text as polygons, at a quality and output size
// taken from the input's last bytes, imports the result again and plays it onto a small bitmap.
#include <metagfx32/Metafiles.h>

#include "FuzzInput.h"

#include <win32/Gdi.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const int quality = input.TakeByte();
    SIZE output { static_cast<int16_t>(input.TakeU32() & 0xFFFF),
        static_cast<int16_t>(input.TakeU32() & 0xFFFF) };
    const std::span<const uint8_t> bits = input.Rest();
    HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
    if (!hmf)
        return 0;
    int flags = 0;
    if (HMETAFILE once = ImportWMF(hmf, &output, &flags, quality)) {
        if (HMETAFILE twice = ImportWMF(once, &output, &flags, quality)) {
            HDC dc = CreateCompatibleDC(nullptr);
            HBITMAP bitmap = CreateCompatibleBitmap(dc, 48, 48);
            HGDIOBJ old = SelectObject(dc, bitmap);
            PlayMetaFile(dc, twice);
            SelectObject(dc, old);
            DeleteObject(bitmap);
            DeleteDC(dc);
            DeleteMetaFile(twice);
        }
        DeleteMetaFile(once);
    }
    DeleteMetaFile(hmf);
    return 0;
}
