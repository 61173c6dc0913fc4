// Windows metafiles: recording DCs, metafile objects held in memory (made from their bytes or a
// file, copied, read back, deleted) and playing them back onto any DC, whole or record by record.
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

// The functions of metafile records.
#define META_EOF 0x0000
#define META_SAVEDC 0x001E
#define META_REALIZEPALETTE 0x0035
#define META_SETPALENTRIES 0x0037
#define META_CREATEPALETTE 0x00F7
#define META_SETBKMODE 0x0102
#define META_SETMAPMODE 0x0103
#define META_SETROP2 0x0104
#define META_SETRELABS 0x0105
#define META_SETPOLYFILLMODE 0x0106
#define META_SETSTRETCHBLTMODE 0x0107
#define META_SETTEXTCHAREXTRA 0x0108
#define META_RESTOREDC 0x0127
#define META_INVERTREGION 0x012A
#define META_PAINTREGION 0x012B
#define META_SELECTCLIPREGION 0x012C
#define META_SELECTOBJECT 0x012D
#define META_SETTEXTALIGN 0x012E
#define META_RESIZEPALETTE 0x0139
#define META_DIBCREATEPATTERNBRUSH 0x0142
#define META_DELETEOBJECT 0x01F0
#define META_CREATEPATTERNBRUSH 0x01F9
#define META_SETBKCOLOR 0x0201
#define META_SETTEXTCOLOR 0x0209
#define META_SETTEXTJUSTIFICATION 0x020A
#define META_SETWINDOWORG 0x020B
#define META_SETWINDOWEXT 0x020C
#define META_SETVIEWPORTORG 0x020D
#define META_SETVIEWPORTEXT 0x020E
#define META_OFFSETWINDOWORG 0x020F
#define META_OFFSETVIEWPORTORG 0x0211
#define META_LINETO 0x0213
#define META_MOVETO 0x0214
#define META_OFFSETCLIPRGN 0x0220
#define META_FILLREGION 0x0228
#define META_SETMAPPERFLAGS 0x0231
#define META_SELECTPALETTE 0x0234
#define META_CREATEPENINDIRECT 0x02FA
#define META_CREATEFONTINDIRECT 0x02FB
#define META_CREATEBRUSHINDIRECT 0x02FC
#define META_POLYGON 0x0324
#define META_POLYLINE 0x0325
#define META_SCALEWINDOWEXT 0x0410
#define META_SCALEVIEWPORTEXT 0x0412
#define META_EXCLUDECLIPRECT 0x0415
#define META_INTERSECTCLIPRECT 0x0416
#define META_ELLIPSE 0x0418
#define META_FLOODFILL 0x0419
#define META_RECTANGLE 0x041B
#define META_SETPIXEL 0x041F
#define META_FRAMEREGION 0x0429
#define META_ANIMATEPALETTE 0x0436
#define META_TEXTOUT 0x0521
#define META_POLYPOLYGON 0x0538
#define META_EXTFLOODFILL 0x0548
#define META_ROUNDRECT 0x061C
#define META_PATBLT 0x061D
#define META_ESCAPE 0x0626
#define META_CREATEREGION 0x06FF
#define META_ARC 0x0817
#define META_PIE 0x081A
#define META_CHORD 0x0830
#define META_BITBLT 0x0922
#define META_DIBBITBLT 0x0940
#define META_EXTTEXTOUT 0x0A32
#define META_STRETCHBLT 0x0B23
#define META_DIBSTRETCHBLT 0x0B41
#define META_SETDIBTODEV 0x0D33
#define META_STRETCHDIB 0x0F43

// The escape of a comment record (META_ESCAPE).
#define MFCOMMENT 15

// The objects a metafile's records have created, by slot, while it plays. This and the record
// structs are exported so that the enumeration procedures built on them have one type identity
// in every library.
struct PLATFORM_API HANDLETABLE {
    HGDIOBJ objectHandle[1];
};
typedef HANDLETABLE* LPHANDLETABLE;

// One record as it lies in the metafile's bytes: its size in 16-bit words, its function, its
// parameters.
struct PLATFORM_API METARECORD {
    DWORD rdSize;
    WORD rdFunction;
    WORD rdParm[1];
};
typedef METARECORD* LPMETARECORD;

typedef int(CALLBACK* MFENUMPROC)(HDC hdc, HANDLETABLE* lpht, METARECORD* lpMR, int nObj, LPARAM param);

// A recording DC; with a file name the metafile is also written there when closed.
PLATFORM_API HDC WINAPI CreateMetaFileA(LPCSTR pszFile);
PLATFORM_API HMETAFILE WINAPI CloseMetaFile(HDC hdc);
// Reads a metafile file, with or without the placeable header in front.
PLATFORM_API HMETAFILE WINAPI GetMetaFileA(LPCSTR lpName);
// Plays every record onto the DC, whose state is saved before and restored after; objects the
// records created are deleted. FALSE when a record is damaged (the rest still play).
PLATFORM_API BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE hmf);
PLATFORM_API BOOL WINAPI PlayMetaFileRecord(
    HDC hdc, LPHANDLETABLE lpHandleTable, LPMETARECORD lpMR, UINT noObjs);
// Hands each record and the object table to `proc`, which usually plays it; stops when `proc`
// answers 0. The DC's state is saved and restored as for PlayMetaFile.
PLATFORM_API BOOL WINAPI EnumMetaFile(HDC hdc, HMETAFILE hmf, MFENUMPROC proc, LPARAM param);

PLATFORM_API HMETAFILE WINAPI SetMetaFileBitsEx(UINT cbBuffer, const BYTE* lpData);
PLATFORM_API UINT WINAPI GetMetaFileBitsEx(HMETAFILE hmf, UINT cbBuffer, LPVOID lpData);
// With a null file name the copy is a new metafile in memory; otherwise its bytes are written to
// that file and the copy is returned.
PLATFORM_API HMETAFILE WINAPI CopyMetaFileA(HMETAFILE hmfSrc, LPCSTR lpszFile);
PLATFORM_API BOOL WINAPI DeleteMetaFile(HMETAFILE hmf);

#define CopyMetaFile CopyMetaFileA
#define CreateMetaFile CreateMetaFileA
#define GetMetaFile GetMetaFileA
