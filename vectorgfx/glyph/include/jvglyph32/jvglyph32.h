// The glyph-outline text library's three plain exports: text drawn and measured as filled
// TrueType glyph outlines, flattened into polygons in the caller's logical coordinates, so that
// text on any DC, a metafile DC included, can be warped, mirrored, outlined and filled like any
// other shape; and the polygons of one character handed out in a global memory block.
#pragma once

#include <windows.h>

#define JVGLYPH32_API extern "C" __attribute__((visibility("default")))

// How PolyTextOutA draws. Every colour is a COLORREF, or (COLORREF)-1 for none.
struct DPolyTextOpt {
    int nPenWidth; // width of the outline pen
    COLORREF crPen; // outline colour; -1 draws no outline
    COLORREF crFill; // fill colour of the glyphs; -1 fills nothing
    COLORREF crBack; // colour of a box behind the text; -1 draws no box
    UINT nAlign; // TA_* flags as for SetTextAlign; -1 takes the DC's alignment
};

// The polygon buffer GetPolyChar hands out: a movable, zero-initialised global memory block of
// little-endian 32-bit fields at these byte offsets. The block holds at least POLYBUF_SIZE
// bytes; a glyph whose points need more gets a block just large enough.
enum : DWORD {
    POLYBUF_SIZE = 64000,
    POLYBUF_POINT_OFFSET = 0, // where the points start, from the block's start: POLYBUF_POINTS
    POLYBUF_CELL_LEFT = 4, // logical x of the cell's left: the pen position
    POLYBUF_CELL_TOP = 8, // logical y of the cell's top: the pen y
    POLYBUF_CELL_WIDTH = 12, // negative when mirrored in x
    POLYBUF_CELL_HEIGHT = 16, // negative when mirrored in y
    POLYBUF_BLACK_TOP = 20, // top of the glyph's black box, from the cell's top
    POLYBUF_BLACK_HEIGHT = 24, // height of the black box
    POLYBUF_ORIGIN_X = 28, // the glyph origin's offset in x
    POLYBUF_BLACK_WIDTH = 32, // width of the black box
    POLYBUF_ADVANCE = 36, // how far the pen moves after the glyph
    POLYBUF_CONTOURS = 40, // number of contours
    POLYBUF_TOTAL_POINTS = 44, // number of points of all contours
    POLYBUF_CONTOUR_POINTS = 48, // POLYBUF_MAX_CONTOURS counts: the points of each contour
    POLYBUF_POINTS = 212, // the points, contour after contour, each x then y
    POLYBUF_MAX_CONTOURS = 41,
};

// Draws the text with the top of its character cell at (x, y), unless the alignment says
// otherwise, as glyph polygons in the options' colours (the DC's text colours without options).
// mirrorX and mirrorY draw the text mirrored, running left or up from (x, y); windowExt and
// viewportExt, when given, stand for the target's mapping (a metafile DC has none to read).
// quality is the flattening tolerance: 1 to 3 device pixels, 5 to 7 for 1 to 3 millimetres, or
// 15 for the coarsest. Non-zero when every polygon was drawn.
JVGLYPH32_API BOOL PolyTextOutA(HDC dc, int x, int y, LPCSTR text, int length, LOGFONTA* font,
    DPolyTextOpt* options, int quality, BOOL mirrorX, BOOL mirrorY, SIZE* windowExt, SIZE* viewportExt);

// Measures the text as PolyTextOutA draws it: cx the sum of the advances, cy the cell height,
// each negative on a mirrored axis. 0 for a null text, size or font, and when nothing measurable
// was found (the size is still written).
JVGLYPH32_API BOOL GetPolyTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size, LOGFONTA* font,
    BOOL mirrorX, BOOL mirrorY, SIZE* windowExt, SIZE* viewportExt);

// The polygon buffer of the text's first character with its cell's top-left at (x, y), or null
// for a space or control character, a glyph that cannot be converted (40 contours or more) or a
// font that cannot be made. With rawCurves each quadratic segment is handed out as its start
// point twice, its control point and its end point, bit 31 set in x and y of the middle two.
// The caller frees the block with GlobalFree.
JVGLYPH32_API HGLOBAL GetPolyChar(HDC dc, int x, int y, LPCSTR text, LOGFONTA* font, int quality,
    BOOL mirrorX, BOOL mirrorY, SIZE* windowExt, SIZE* viewportExt, BOOL rawCurves);
