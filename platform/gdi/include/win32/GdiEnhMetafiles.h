// Enhanced metafiles: objects made from their bytes or a file, read back, described by their
// header, and played onto any DC, whole or record by record.
#pragma once

#include <win32/GdiMetafiles.h>

// The header record that starts every enhanced metafile (with both of its extensions).
struct ENHMETAHEADER {
    DWORD iType; // EMR_HEADER
    DWORD nSize; // of this record, in bytes
    RECTL rclBounds; // inclusive, in device units of the reference device
    RECTL rclFrame; // inclusive, in 0.01 mm
    DWORD dSignature; // ENHMETA_SIGNATURE
    DWORD nVersion;
    DWORD nBytes; // the whole metafile
    DWORD nRecords;
    WORD nHandles; // slots of the object table, slot 0 included
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice; // the reference device in pixels
    SIZEL szlMillimeters; // and in millimetres
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
};
static_assert(sizeof(ENHMETAHEADER) == 108);
typedef ENHMETAHEADER* LPENHMETAHEADER;

struct PLATFORM_API ENHMETARECORD {
    DWORD iType;
    DWORD nSize; // bytes, a multiple of 4
    DWORD dParm[1];
};
typedef ENHMETARECORD* LPENHMETARECORD;

typedef int(CALLBACK* ENHMFENUMPROC)(
    HDC hdc, HANDLETABLE* lpht, const ENHMETARECORD* lpmr, int nHandles, LPARAM data);

#define ENHMETA_SIGNATURE 0x464D4520
#define ENHMETA_STOCK_OBJECT 0x80000000

// The record types the player knows.
#define EMR_HEADER 1
#define EMR_POLYBEZIER 2
#define EMR_POLYGON 3
#define EMR_POLYLINE 4
#define EMR_POLYBEZIERTO 5
#define EMR_POLYLINETO 6
#define EMR_POLYPOLYLINE 7
#define EMR_POLYPOLYGON 8
#define EMR_SETWINDOWEXTEX 9
#define EMR_SETWINDOWORGEX 10
#define EMR_SETVIEWPORTEXTEX 11
#define EMR_SETVIEWPORTORGEX 12
#define EMR_SETBRUSHORGEX 13
#define EMR_EOF 14
#define EMR_SETPIXELV 15
#define EMR_SETMAPPERFLAGS 16
#define EMR_SETMAPMODE 17
#define EMR_SETBKMODE 18
#define EMR_SETPOLYFILLMODE 19
#define EMR_SETROP2 20
#define EMR_SETSTRETCHBLTMODE 21
#define EMR_SETTEXTALIGN 22
#define EMR_SETTEXTCOLOR 24
#define EMR_SETBKCOLOR 25
#define EMR_OFFSETCLIPRGN 26
#define EMR_MOVETOEX 27
#define EMR_EXCLUDECLIPRECT 29
#define EMR_INTERSECTCLIPRECT 30
#define EMR_SCALEVIEWPORTEXTEX 31
#define EMR_SCALEWINDOWEXTEX 32
#define EMR_SAVEDC 33
#define EMR_RESTOREDC 34
#define EMR_SETWORLDTRANSFORM 35
#define EMR_MODIFYWORLDTRANSFORM 36
#define EMR_SELECTOBJECT 37
#define EMR_CREATEPEN 38
#define EMR_CREATEBRUSHINDIRECT 39
#define EMR_DELETEOBJECT 40
#define EMR_ELLIPSE 42
#define EMR_RECTANGLE 43
#define EMR_ROUNDRECT 44
#define EMR_ARC 45
#define EMR_CHORD 46
#define EMR_PIE 47
#define EMR_SELECTPALETTE 48
#define EMR_CREATEPALETTE 49
#define EMR_REALIZEPALETTE 52
#define EMR_EXTFLOODFILL 53
#define EMR_LINETO 54
#define EMR_SETARCDIRECTION 57
#define EMR_BEGINPATH 59
#define EMR_ENDPATH 60
#define EMR_CLOSEFIGURE 61
#define EMR_FILLPATH 62
#define EMR_STROKEANDFILLPATH 63
#define EMR_STROKEPATH 64
#define EMR_FLATTENPATH 65
#define EMR_WIDENPATH 66
#define EMR_SELECTCLIPPATH 67
#define EMR_ABORTPATH 68
#define EMR_GDICOMMENT 70
#define EMR_FILLRGN 71
#define EMR_FRAMERGN 72
#define EMR_INVERTRGN 73
#define EMR_PAINTRGN 74
#define EMR_EXTSELECTCLIPRGN 75
#define EMR_BITBLT 76
#define EMR_STRETCHBLT 77
#define EMR_MASKBLT 78
#define EMR_SETDIBITSTODEVICE 80
#define EMR_STRETCHDIBITS 81
#define EMR_EXTCREATEFONTINDIRECTW 82
#define EMR_EXTTEXTOUTA 83
#define EMR_EXTTEXTOUTW 84
#define EMR_POLYBEZIER16 85
#define EMR_POLYGON16 86
#define EMR_POLYLINE16 87
#define EMR_POLYBEZIERTO16 88
#define EMR_POLYLINETO16 89
#define EMR_POLYPOLYLINE16 90
#define EMR_POLYPOLYGON16 91
#define EMR_CREATEMONOBRUSH 93
#define EMR_CREATEDIBPATTERNBRUSHPT 94
#define EMR_EXTCREATEPEN 95

// A DC that records what is drawn on it. The reference device is the screen; lprc is the
// picture's frame in 0.01 mm (null: the bounds of what is drawn); lpDesc two strings, each
// ending with a null (the application, the picture), or null. With a file name the metafile is
// written there when closed, and the close fails when it cannot be.
PLATFORM_API HDC WINAPI CreateEnhMetaFileA(HDC hdcRef, LPCSTR lpFilename, const RECT* lprc, LPCSTR lpDesc);
PLATFORM_API HENHMETAFILE WINAPI CloseEnhMetaFile(HDC hdc);
// Takes a copy of the bytes when they are an enhanced metafile whose records all lie within them.
PLATFORM_API HENHMETAFILE WINAPI SetEnhMetaFileBits(UINT nSize, const BYTE* pb);
// The bytes; with a null buffer, their size. 0 when the buffer is too small.
PLATFORM_API UINT WINAPI GetEnhMetaFileBits(HENHMETAFILE hEMF, UINT nSize, LPBYTE lpData);
// Copies at most nSize bytes of the header; with a null buffer answers the header's size.
PLATFORM_API UINT WINAPI GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader);
PLATFORM_API HENHMETAFILE WINAPI GetEnhMetaFileA(LPCSTR lpName);
PLATFORM_API HENHMETAFILE WINAPI CopyEnhMetaFileA(HENHMETAFILE hEnh, LPCSTR lpFileName);
PLATFORM_API BOOL WINAPI DeleteEnhMetaFile(HENHMETAFILE hmf);
// Plays the records with the picture's frame mapped onto lprect (logical units of the DC); the
// DC's state is saved before and restored after, and the objects made are deleted. FALSE when a
// record is damaged (the rest still play).
PLATFORM_API BOOL WINAPI PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect);
PLATFORM_API BOOL WINAPI EnumEnhMetaFile(
    HDC hdc, HENHMETAFILE hmf, ENHMFENUMPROC proc, LPVOID param, const RECT* lpRect);
PLATFORM_API BOOL WINAPI PlayEnhMetaFileRecord(
    HDC hdc, LPHANDLETABLE pht, const ENHMETARECORD* pmr, UINT cht);

#define CreateEnhMetaFile CreateEnhMetaFileA
#define GetEnhMetaFile GetEnhMetaFileA
#define CopyEnhMetaFile CopyEnhMetaFileA

// Enhanced to Windows metafile bytes. A metafile made by SetWinMetaFileBits gives back the bytes
// it was made from; others are played into a Windows metafile whose first records set
// iMapMode and, for the scalable modes, the window to the picture's frame in the reference
// device's pixels. With a null buffer answers the size; 0 when the buffer is too small.
PLATFORM_API UINT WINAPI GetWinMetaFileBits(
    HENHMETAFILE hemf, UINT cbData16, LPBYTE pData16, INT iMapMode, HDC hdcRef);
// Windows to enhanced metafile: the records played into an enhanced recording, which also
// carries the original bytes in a comment. lpMFP, when given with a scalable mode and a positive
// size, gives the frame in 0.01 mm; otherwise the frame is what is drawn.
PLATFORM_API HENHMETAFILE WINAPI SetWinMetaFileBits(
    UINT nSize, const BYTE* lpMeta16Data, HDC hdcRef, const METAFILEPICT* lpMFP);
