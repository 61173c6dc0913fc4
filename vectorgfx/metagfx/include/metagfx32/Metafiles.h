// Metafile files and blocks, descriptions of Windows metafiles, and metafiles as bitmaps. Plain
// exports that hold no state; handles and blocks they return belong to the caller.
#pragma once

#include <metagfx32/Export.h>

#include <chunkio32/DRIFF.h>
#include <win32/Gdi.h>

// Kind flags of ReadCDMF.
#define CDMF_ENHANCED 1 // the file held an enhanced metafile, converted
#define CDMF_WINDOWS 2 // a Windows metafile
#define CDMF_PLACEABLE 4 // a placeable header came first (with CDMF_WINDOWS)

// Peculiarity flags of GetWMFPeculiarities.
#define WMFP_EXTTEXTOUT 0x02
#define WMFP_REGIONS 0x04
#define WMFP_BITMAPS 0x10
#define WMFP_TEXTOUT 0x40
#define WMFP_UNREADABLE 0x8000

// A Windows metafile read at the file's position: a placeable header may come first, and an
// enhanced metafile is converted. The aspect (width / height, positive; 0 when unknown) and the
// kind flags are written when asked for. After a success the file lies behind the metafile.
METAGFX32_API HMETAFILE ReadCDMF(HFILE file, double* aspect, int* kind);
// The enhanced metafile's bytes at the file's position; FALSE when it has none, memory runs out
// or a write fails.
METAGFX32_API BOOL WriteEMF(HFILE file, HENHMETAFILE emf);
// A placeable header of the box (in 1/2540 inch) when one is given, then the metafile's bytes.
// The header holds the box at 2,540 units per inch where it fits, else at fewer, down to the
// units of the metafile's window (FormatPlaceableHeader); a box that none holds writes nothing
// and fails with ERROR_ARITHMETIC_OVERFLOW. TRUE only when every write succeeded.
METAGFX32_API BOOL WriteWMF(HFILE file, HMETAFILE wmf, RECT* box);

// The enhanced metafile of block "MF00" at the current level, or null; the level is left as found.
METAGFX32_API HENHMETAFILE OpenMF(DRIFF& riff);
// Writes the metafile's bytes as block "MF00". 0 for a null handle, or when its bytes cannot be
// buffered or the block cannot be made; 1 without writing for a metafile that has no bytes.
METAGFX32_API BOOL SaveMF(DRIFF& riff, HENHMETAFILE emf);
// The Windows metafile of the older block "Mf00" as an enhanced metafile, or null.
METAGFX32_API HENHMETAFILE OpenOldMF(DRIFF& riff);

// The window its origin and extent records give, its map mode, the bytes of its records, its
// object count and its largest record's bytes. TRUE when both an origin and an extent were seen.
METAGFX32_API BOOL GetMetafileInfo(
    HMETAFILE wmf, RECT* window, int* mapMode, DWORD* recordBytes, WORD* objects, DWORD* maxRecordBytes);
// The index-th comment's bytes (at most bufferSize of them) copied into the buffer: its byte
// count, or −bufferSize when it is longer than the buffer; 0 when there is no such comment.
METAGFX32_API int GetMetafileComment(HMETAFILE wmf, void* buffer, DWORD bufferSize, int index);
// The peculiarity flags of the metafile's records.
METAGFX32_API int GetWMFPeculiarities(HMETAFILE wmf);

// A packed DIB of width × height pixels, 1 bit deep when mono, else 4, with the metafile drawn
// into it (fitted to the aspect when it is not 0); null when the metafile has no window.
METAGFX32_API HGLOBAL DIBFromMF(HMETAFILE wmf, double aspect, int width, int height, BOOL mono);
// Draws the packed DIB into (x, y, x + width, y + height) of a raster printer or plotter DC,
// mirrored when the rectangle is; 0 for any other kind of DC.
METAGFX32_API BOOL PrintMfDIB(
    HDC dc, BITMAPINFO* dib, int x, int y, int width, int height, int mode, DWORD rop);

// Options of DrawMetafile.
#define DMF_GRAY 0x01 // colours to gray
#define DMF_MONO 0x02 // black pens, white brushes
#define DMF_FILLCOLOR 0x04 // every brush takes crFillColor
#define DMF_HLS 0x08 // every colour shifted by dwHLSShift (as ChangeHLS takes it)
#define DMF_TEXTPOLY 0x10 // text drawn as glyph polygons
#define DMF_PEN 0x20 // every pen takes nPenWidth and crPen
#define DMF_OUTLINE 0x40 // black pens, hollow brushes, no fills

// The recolouring and text options of DrawMetafile, passed as a pointer in its `options`.
struct DrawMetafileOptions {
    DWORD dwFlags;
    int nPenWidth;
    COLORREF crPen;
    COLORREF crFillColor;
    DWORD dwHLSShift;
};

// Called every 10 records with the target DC and 0; answering 0 stops the replay.
typedef int(CALLBACK* DrawMetafileProc)(HDC dc, int reserved);

// Replays the Windows metafile into (x, y, x + width, y + height) of the DC, its window mapped
// onto that rectangle and every point of its lines, polygons and text positions warped through
// the envelope (a DShape, or null for none); a negative width or height mirrors the picture.
// `options` is a DrawMetafileOptions pointer or 0; `outline` adds DMF_OUTLINE to given options.
// Non-zero when every record was handled; 0 for a null metafile, one without a window origin
// and extent, a viewport record, or a cancel (what was drawn stays).
METAGFX32_API int DrawMetafile(HDC dc, HMETAFILE wmf, int x, int y, int width, int height, void* envelope,
    long options, BOOL outline, DrawMetafileProc progress);

// Flags of ImportWMF, and the result of TransformMF.
#define IMF_AGAIN 0x01 // text became polygons: import the result once more (TransformMF: refused)
#define IMF_TEXT 0x02 // text records were converted
#define IMF_CLIPPING 0x04 // clipping or region records were met and left out
#define IMF_SMALL 0x08 // the picture is small for its output: the subdivision step is 1
#define IMF_BITMAPS 0x10 // bitmap or pattern records were met and copied unchanged
// TransformMF's policy that asks the user.
#define TMF_ASK 0x8000

// A new metafile in memory recording the source with rectangles, ellipses, arcs, pies, chords
// and rounded rectangles as polygons and polylines, long straight edges cut into steps that
// follow the quality (10 to 40) and the output size (the screen's when null), and text as glyph
// polygons. The flags are written when asked for. Null when the source is null or cannot be
// recorded; the caller deletes the result.
METAGFX32_API HMETAFILE ImportWMF(HMETAFILE source, SIZE* outputSize, int* flags, int quality);
// Imports the metafile whose handle `metafile` points at, until no text is left, and replaces
// the caller's handle by the result, deleting the old one. Peculiarities found are put to the
// user (policy TMF_ASK) or refused when the policy names them. Answers 1 for a null handle,
// else the flags of the first import without IMF_AGAIN, with IMF_AGAIN when refused or when the
// import failed; the caller's handle is then unchanged.
METAGFX32_API int TransformMF(void** metafile, int policy, int quality, SIZE* outputSize);
