// Windows metafile objects held in memory: made from their bytes, copied, read back and deleted.
// Recording into a metafile device context and playing back come with the metafile layer.
#pragma once

#include <win32/GdiTypes.h>

// The clipboard's metafile picture. In stored and clipboard bytes it is 16 bytes: four 32-bit
// fields, the handle as its 32-bit value.
struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};
typedef METAFILEPICT* LPMETAFILEPICT;

PLATFORM_API HMETAFILE WINAPI SetMetaFileBitsEx(UINT cbBuffer, const BYTE* lpData);
PLATFORM_API UINT WINAPI GetMetaFileBitsEx(HMETAFILE hmf, UINT cbBuffer, LPVOID lpData);
// With a null file name the copy is a new metafile in memory; otherwise its bytes are written to
// that file and the copy is returned.
PLATFORM_API HMETAFILE WINAPI CopyMetaFileA(HMETAFILE hmfSrc, LPCSTR lpszFile);
PLATFORM_API BOOL WINAPI DeleteMetaFile(HMETAFILE hmf);

#define CopyMetaFile CopyMetaFileA
